#!/usr/bin/env python3
"""Draws the playable characters' animation frames from one small rig, so every frame and every
character shares the same proportions: the hero (assets/art/player/*.svg) and the two characters
the shop sells (assets/art/character2/, character3/), each in its own colours and headgear, with
every pose the hero has. Characters face right; the game mirrors them by a negative horizontal
scale. Box: 64 x 96 px (1 x 1.5 units), feet on the bottom edge. Also writes each shop
character's animation controller (assets/anim/characterN.json), the hero's with its own pictures
(their attack poses come from tools/art/make_combat.py).

Run: python3 tools/art/make_player.py
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from style import *  # noqa: E402,F403

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))

# Each character's look: suit, far limbs (a step darker), trim and soles, headgear and its colour.
LOOKS = {
    "player": dict(suit=INDIGO, far=NIGHT, trim=SLATE, gear="band", gear_colour=EMBER),
    # The ranger: a green suit under a wide straw hat, no streaming tails.
    "character2": dict(suit=LEAF, far=MOSS, trim=UMBER, gear="hat", gear_colour=GOLD),
    # The monk: a plum robe with a gold sash, a top knot and a long dark ponytail.
    "character3": dict(suit=PLUM, far=NIGHT, trim=GOLD, gear="knot", gear_colour=INK),
}

W, H = 64, 96
FLOOR = H - OUTLINE / 2   # the outline of the soles touches the box's bottom edge
HIP = (32, 71)
SHOULDER = (33, 57)
THIGH = SHIN = 11
UPPER_ARM = FORE_ARM = 8
LEG_W, ARM_W = 10, 8
HEAD_R = 21


def rot(p, centre, deg):
    a = math.radians(deg)
    x, y = p[0] - centre[0], p[1] - centre[1]
    return (centre[0] + x * math.cos(a) - y * math.sin(a), centre[1] + x * math.sin(a) + y * math.cos(a))


def limb_points(root, angle, bend, upper, lower):
    """Angles in degrees from straight down, positive swinging forward (towards +x)."""
    a1 = math.radians(angle)
    knee = (root[0] + upper * math.sin(a1), root[1] + upper * math.cos(a1))
    a2 = math.radians(angle - bend)
    end = (knee[0] + lower * math.sin(a2), knee[1] + lower * math.cos(a2))
    return [root, knee, end], angle - bend


def capsule(pts, width, colour):
    """An outlined limb: a wide ink stroke under a narrower coloured one."""
    return [line(pts, width + 2 * OUTLINE, INK), line(pts, width, colour)]


def foot(ankle, shin_angle, colour):
    # The sole stays roughly level: it turns only a third as much as the shin.
    d = math.radians(90 - shin_angle / 3)
    toe = (ankle[0] + 6 * math.sin(d), ankle[1] + 6 * math.cos(d))
    return capsule([ankle, toe], 8, colour), toe


def head_band_points(cx, cy, r, y0, y1, steps=16):
    """The part of the head circle between two heights: the headband's outline."""
    def x_at(y):
        return math.sqrt(max(r * r - (y - cy) ** 2, 0))
    right = [(cx + x_at(y0 + (y1 - y0) * i / steps), y0 + (y1 - y0) * i / steps) for i in range(steps + 1)]
    left = [(cx - x_at(y1 - (y1 - y0) * i / steps), y1 - (y1 - y0) * i / steps) for i in range(steps + 1)]
    return right + left


def tails(knot, angle, wave, colour=EMBER, strands=((20, -10, 6), (15, 14, 5))):
    """Tails streaming from the knot (headband or ponytail); angle 180 points straight back."""
    items = []
    for length, spread, width in strands:
        a = math.radians(angle + spread)
        mid = (knot[0] + length * 0.5 * math.cos(a), knot[1] + length * 0.5 * math.sin(a) + wave)
        end = (knot[0] + length * math.cos(a), knot[1] + length * math.sin(a) - wave * 0.5)
        items += capsule([knot, mid, end], width, colour)
    return items


def figure(pose, look=LOOKS["player"]):
    suit, far, trim, gear, gear_colour = (look[k] for k in ("suit", "far", "trim", "gear", "gear_colour"))
    lean = pose.get("lean", 0)
    drop = pose.get("drop", 0)          # body lowered (crouch, breathing), px
    hip = (HIP[0], HIP[1] + drop)
    shoulder = rot((SHOULDER[0], SHOULDER[1] + drop), hip, lean)
    head_c = rot((34, 31 + drop * 0.8 + pose.get("nod", 0)), hip, lean)

    legs = []
    feet_low = []
    for key, sole in (("back_leg", far), ("front_leg", trim)):
        angle, bend = pose[key]
        pts, shin = limb_points(hip, angle, bend, THIGH, SHIN)
        f, toe = foot(pts[-1], shin, sole)
        legs.append((pts, f))
        feet_low.append(max(pts[-1][1], toe[1]) + 4)  # 4: half the sole's width
    arms = []
    for key in ("back_arm", "front_arm"):
        angle, bend = pose[key]
        pts, _ = limb_points(shoulder, angle + lean, -bend, UPPER_ARM, FORE_ARM)
        arms.append(pts)

    # Grounded poses stand exactly on the floor; airborne ones keep the hip where it was.
    shift = FLOOR - max(feet_low) if pose.get("grounded", True) else pose.get("lift", 0)

    items = []
    # Behind the body: far arm, far leg, headband tails.
    items += capsule(arms[0], ARM_W, far) + [circle(*arms[0][-1], 4.5, SKIN, True)]
    items += capsule(legs[0][0], LEG_W, far) + legs[0][1]
    knot = (head_c[0] - HEAD_R + 3, head_c[1] - 9)
    if gear == "band":
        items += tails(knot, pose.get("tails", 190), pose.get("wave", 0), gear_colour)
    elif gear == "knot":  # one long ponytail from the crown
        crown = (head_c[0] - 6, head_c[1] - HEAD_R + 2)
        items += tails(crown, pose.get("tails", 190) - 15, pose.get("wave", 0) * 1.5, gear_colour, ((26, 0, 7),))
    # Body.
    torso = [group([rect(18, 50 + drop, 29, 25, suit, True, rx=9),
                    rect(18, 62 + drop, 29, 5, trim),
                    rect(18, 50 + drop, 29, 25, "none", True, rx=9)],
                   f"rotate({fmt(lean)} {fmt(hip[0])} {fmt(hip[1])})")]
    items += torso
    items += capsule(legs[1][0], LEG_W, suit) + legs[1][1]
    # Head: hood, eye slit, headband and knot.
    cx, cy = head_c
    band = head_band_points(cx, cy, HEAD_R, cy - 13, cy - 6)
    eye_h = pose.get("eyes", 6.5)
    items += [
        circle(cx, cy, HEAD_R, suit, True),
        rect(cx - 5, cy - 5, 24, 14, SKIN, True, rx=6),
        ellipse(cx + 5, cy + 2, 2.6, eye_h / 2, INK),
        ellipse(cx + 13, cy + 2, 2.2, eye_h / 2, INK),
        circle(cx + 5.8, cy + 0.4, 0.9, PAPER) if eye_h > 3 else "",
    ]
    if gear == "band":
        items += [polygon(band, gear_colour, True), circle(*knot, 4, gear_colour, True)]
    elif gear == "hat":  # a wide conical straw hat: the brim juts past the head both ways
        brim_y = cy - 9
        items += [polygon([(cx - HEAD_R - 9, brim_y + 3), (cx + 2, cy - HEAD_R - 8), (cx + HEAD_R + 10, brim_y + 3),
                           (cx + HEAD_R + 4, brim_y + 6), (cx - HEAD_R - 4, brim_y + 6)], gear_colour, True),
                  line([(cx - 8, brim_y - 4), (cx + 12, brim_y - 4)], 1.5, UMBER)]
    else:  # the top knot, a gold sash tied over the brow
        items += [circle(cx - 6, cy - HEAD_R + 1, 6, gear_colour, True),
                  polygon(head_band_points(cx, cy, HEAD_R, cy - 11, cy - 7), trim, True)]
    # In front: near arm with its hand.
    items += capsule(arms[1], ARM_W, suit) + [circle(*arms[1][-1], 4.5, SKIN, True)]
    return [group([i for i in items if i], f"translate(0 {fmt(shift)})")]


IDLE = {"back_leg": (-8, 0), "front_leg": (8, 0), "back_arm": (-12, 20), "front_arm": (14, 25)}


def run_pose(i):
    phase = 2 * math.pi * i / 6
    def leg(p):
        # The leg swinging forward lifts its knee; the pushing leg stays straighter.
        return (40 * math.sin(p), 15 + 55 * max(0.0, math.cos(p)))
    def arm(p):
        return (-50 * math.sin(p), 70)
    return {"back_leg": leg(phase + math.pi), "front_leg": leg(phase),
            "back_arm": arm(phase + math.pi), "front_arm": arm(phase),
            "lean": 10, "tails": 185, "wave": 3 * math.sin(phase * 2)}


FRAMES = {
    "idle_1": dict(IDLE, tails=110, wave=1),
    "idle_2": dict(IDLE, drop=1.5, nod=0.5, tails=120, wave=-1, eyes=6),
    **{f"run_{i + 1}": run_pose(i) for i in range(6)},
    "jump": {"back_leg": (-15, 50), "front_leg": (55, 85), "back_arm": (-70, 20),
             "front_arm": (95, 20), "lean": 4, "tails": 150, "wave": 2, "grounded": False, "lift": -3},
    "fall": {"back_leg": (-25, 35), "front_leg": (25, 45), "back_arm": (-115, -20),
             "front_arm": (115, -20), "tails": 235, "wave": -2, "grounded": False, "lift": -2},
    "land": {"back_leg": (-35, -70), "front_leg": (65, 100), "back_arm": (-40, 30),
             "front_arm": (40, 40), "drop": 8, "lean": 6, "tails": 140, "wave": 2, "eyes": 4},
    # Clinging to a wall on the right: both hands flat on it above the head, knees up against it,
    # the body leaning back a little, the headband blown up by the slide.
    "wall_slide": {"back_leg": (45, 85), "front_leg": (60, 100), "back_arm": (150, -10),
                   "front_arm": (135, -15), "lean": -8, "tails": 255, "wave": -3, "eyes": 5,
                   "grounded": False, "lift": -4},
    # The dash: stretched flat forward, arms swept back, the headband streaming straight behind.
    "dash_1": {"back_leg": (-60, 10), "front_leg": (-40, 30), "back_arm": (-100, 0),
               "front_arm": (-80, 10), "lean": 16, "drop": 4, "tails": 178, "wave": 1, "eyes": 4,
               "grounded": False, "lift": 0},
    "dash_2": {"back_leg": (-65, 5), "front_leg": (-35, 40), "back_arm": (-105, 5),
               "front_arm": (-75, 15), "lean": 18, "drop": 5, "tails": 182, "wave": -1, "eyes": 4,
               "grounded": False, "lift": 0},
    # Hit: thrown back, arms up, eyes squeezed.
    "hurt": {"back_leg": (25, 20), "front_leg": (40, 35), "back_arm": (-150, 30),
             "front_arm": (-130, 40), "lean": -7, "tails": 120, "wave": 3, "eyes": 1.5,
             "grounded": False, "lift": -2},
    # Down: slumped on the knees, head hanging, eyes shut.
    "dead": {"back_leg": (-80, -95), "front_leg": (70, 110), "back_arm": (10, 0),
             "front_arm": (25, 5), "drop": 16, "lean": 22, "nod": 6, "tails": 100, "wave": 0, "eyes": 1},
}


def write_controller(character):
    """The shop character's animation controller: the hero's, with this character's pictures."""
    with open(os.path.join(ROOT, "assets", "anim", "player.json")) as f:
        hero = f.read()
    body = hero[hero.index("{"):].replace("art/player/", f"art/{character}/")
    body = body.replace("art/combat/hero_", f"art/{character}/")  # attack poses: tools/art/make_combat.py
    body = body.replace('"name": "player"', f'"name": "{character}"', 1)
    head = (f"// {character}'s animation controller: made by tools/art/make_player.py from the hero's\n"
            "// (anim/player.json), the same states and moves with this character's pictures.\n")
    with open(os.path.join(ROOT, "assets", "anim", character + ".json"), "w") as f:
        f.write(head + body)


def main():
    for character, look in LOOKS.items():
        out = os.path.join(ROOT, "assets", "art", character)
        os.makedirs(out, exist_ok=True)
        for name, pose in FRAMES.items():
            write(os.path.join(out, name + ".svg"), svg(W, H, figure(pose, look), f"{character} {name}"))
        if character != "player":
            write_controller(character)
    print(f"{len(FRAMES)} frames written for each of {len(LOOKS)} characters")


if __name__ == "__main__":
    main()
