#!/usr/bin/env python3
"""Combat pictures: darts, arrows, hit sparks, bursts, explosions, the hero's
throw and sword poses, and the hazards (spikes, fire, deep water).

Sizes (px, 64 per unit): dart 48x16, power_dart 64x32, arrow 64x16, spark 64x64, burst 96x96,
explosion 192x192, grenade 32x32, hero poses 64x96 (the player's box), spikes 64x32, fire 64x64,
water and water_deep 64x64. Projectiles point right (+x), as the game turns them along their flight.
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from style import (EARTH, EMBER, GOLD, INK, INDIGO, LEAF, MIST, NIGHT, OUTLINE, PAPER, SKY, SLATE,  # noqa: E402
                   STONE, UMBER, circle, fmt, group, line, path, polygon, rect, svg, write)
import make_player  # noqa: E402  (the hero's rig, posed here for the attacks)

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
OUT = os.path.join(ROOT, "assets", "art", "combat")


def star(cx, cy, r_out, r_in, n, turn=0):
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(turn + 180 * i / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def dart():
    # A short throwing blade: steel point, dark grip, red ring at the pommel.
    return [
        polygon([(20, 4), (46, 8), (20, 12)], STONE, True),
        polygon([(20, 6), (42, 8), (20, 8)], PAPER),
        rect(6, 6, 15, 4, SLATE, True, rx=2),
        circle(5, 8, 3, EMBER, True),
    ]


def power_dart():
    glow = [circle(36, 16, 15, GOLD) .replace("/>", ' opacity="0.35"/>'),
            circle(36, 16, 10, GOLD).replace("/>", ' opacity="0.5"/>')]
    blade = [polygon([(28, 10), (60, 16), (28, 22)], GOLD, True),
             polygon([(28, 13), (54, 16), (28, 16)], PAPER),
             rect(12, 13, 17, 6, EMBER, True, rx=3),
             circle(10, 16, 4, GOLD, True)]
    return glow + blade


def arrow():
    return [
        line([(8, 8), (52, 8)], 6, INK),
        line([(8, 8), (52, 8)], 3, UMBER),
        polygon([(50, 3), (62, 8), (50, 13)], STONE, True),
        polygon([(4, 2), (14, 8), (4, 14), (9, 8)], PAPER, True),
    ]


def spark(i):
    t = (i + 1) / 3
    r = 10 + 18 * t
    items = [polygon(star(32, 32, r, r * 0.35, 4, 45 * i), GOLD, True)]
    if i < 2:
        items.append(polygon(star(32, 32, r * 0.55, r * 0.2, 4, 45 * i + 45), PAPER))
    return [group(items).replace("<g>", f'<g opacity="{fmt(1 - 0.3 * i)}">')]


def burst(i):
    t = (i + 1) / 3
    r = 14 + 30 * t
    return [group([polygon(star(48, 48, r, r * 0.6, 8, 22.5 * i), EMBER, True),
                   polygon(star(48, 48, r * 0.7, r * 0.4, 8, 22.5 * i + 11), GOLD),
                   circle(48, 48, r * 0.3, PAPER)]).replace("<g>", f'<g opacity="{fmt(1 - 0.25 * i)}">')]


def explosion(i):
    t = (i + 1) / 4
    r = 30 + 62 * t
    puffs = []
    for k in range(7):
        a = math.radians(k * 360 / 7 + 20 * i)
        puffs.append(circle(96 + 0.55 * r * math.cos(a), 96 + 0.55 * r * math.sin(a), 0.45 * r, EMBER, True))
    core = [circle(96, 96, 0.6 * r, GOLD), circle(96, 96, 0.3 * r * (1 - 0.3 * i), PAPER)]
    smoke = [circle(96 + 0.5 * r * math.cos(math.radians(k * 90 + 45)), 96 + 0.5 * r * math.sin(math.radians(k * 90 + 45)),
                    0.22 * r, SLATE, True) for k in range(4)] if i >= 2 else []
    return [group(puffs + core + smoke).replace("<g>", f'<g opacity="{fmt(1 - 0.2 * i)}">')]


def swoosh(a0, a1, cx=30, cy=58, outer=33, inner=25):
    """The pale trail a stroke leaves in front of the hero, between angles a0 and a1."""
    steps = 12
    pts = []
    for k in range(steps + 1):
        a = math.radians(a0 + (a1 - a0) * k / steps)
        pts.append((cx + outer * math.cos(a), cy - outer * math.sin(a)))
    for k in range(steps, -1, -1):
        a = math.radians(a0 + (a1 - a0) * k / steps)
        r = inner + (outer - inner) * (1 - math.sin(math.pi * k / steps)) * 0.6
        pts.append((cx + r * math.cos(a), cy - r * math.sin(a)))
    return polygon(pts, PAPER, True).replace("/>", ' opacity="0.8"/>')


def hero(pose, sword=None, held=None, trail=None, look=make_player.LOOKS["player"]):
    """The hero (or a shop character's `look`) in `pose`, with a sword from the front hand at
    `sword` degrees (0 = forward), or a dart `held` in the front hand."""
    items = make_player.figure(pose, look)
    if trail:
        items.insert(0, swoosh(*trail))
    hand = hand_of(pose)
    if sword is not None:
        a = math.radians(sword)
        tip = (hand[0] + 24 * math.cos(a), hand[1] - 24 * math.sin(a))
        base = (hand[0] + 4 * math.cos(a), hand[1] - 4 * math.sin(a))
        n = (-math.sin(a) * 2.5, -math.cos(a) * 2.5)
        blade = [(base[0] + n[0], base[1] + n[1]), (tip[0], tip[1]), (base[0] - n[0], base[1] - n[1])]
        items.append(polygon(blade, STONE, True))
        guard = [(hand[0] + n[0] * 2.2, hand[1] + n[1] * 2.2), (hand[0] - n[0] * 2.2, hand[1] - n[1] * 2.2)]
        items.append(line(guard, 4, GOLD))
    if held:
        items.append(polygon([(hand[0] - 2, hand[1] - 7), (hand[0] + 3, hand[1] - 16), (hand[0] + 2, hand[1] - 6)],
                             STONE, True))
    return items


def hand_of(pose):
    # Where make_player puts the front hand: the end of the front arm, shifted like the figure.
    hip = (make_player.HIP[0], make_player.HIP[1] + pose.get("drop", 0))
    lean = pose.get("lean", 0)
    shoulder = make_player.rot((make_player.SHOULDER[0], make_player.SHOULDER[1] + pose.get("drop", 0)), hip, lean)
    angle, bend = pose["front_arm"]
    pts, _ = make_player.limb_points(shoulder, angle + lean, -bend, make_player.UPPER_ARM, make_player.FORE_ARM)
    legs = []
    for key in ("back_leg", "front_leg"):
        a, b = pose[key]
        lp, shin = make_player.limb_points(hip, a, b, make_player.THIGH, make_player.SHIN)
        f, toe = make_player.foot(lp[-1], shin, SLATE)
        legs.append(max(lp[-1][1], toe[1]) + 4)
    shift = make_player.FLOOR - max(legs)
    return (pts[-1][0], pts[-1][1] + shift)


STANCE = {"back_leg": (-20, 10), "front_leg": (25, 20), "lean": 6, "tails": 150, "wave": 2}
POSES = {
    "hero_throw_1": (dict(STANCE, back_arm=(-30, 20), front_arm=(-150, 60)), None, True),
    "hero_throw_2": (dict(STANCE, back_arm=(-60, 10), front_arm=(95, 5), lean=12), None, False),
    "hero_slash1_1": (dict(STANCE, back_arm=(-30, 20), front_arm=(-160, 40)), 110, None),
    "hero_slash1_2": (dict(STANCE, back_arm=(-50, 20), front_arm=(80, 10), lean=12), -10, None, (80, -50)),
    "hero_slash2_1": (dict(STANCE, back_arm=(-30, 30), front_arm=(40, 70), lean=4), -60, None),
    "hero_slash2_2": (dict(STANCE, back_arm=(-60, 20), front_arm=(120, 10), lean=10), 40, None, (-60, 70)),
}


def grenade():
    # A round iron bomb with a lit fuse, 32 x 32.
    return [circle(15, 18, 11, SLATE, True), circle(11, 14, 3, STONE),
            rect(12, 4, 7, 5, UMBER, True, rx=1), line([(16, 4), (20, 1)], 2, UMBER), circle(22, 2, 2, GOLD)]


def spikes():
    # One tile of a spike strip: five steel teeth on a dark rail, standing on the bottom edge.
    items = [rect(1.5, 24, 61, 6.5, SLATE, True, rx=2)]
    for k in range(5):
        x = 6.4 + 12.8 * k
        items.append(polygon([(x - 6, 25), (x, 3), (x + 6, 25)], STONE, True))
        items.append(polygon([(x - 2.5, 22), (x, 9), (x + 0.5, 22)], PAPER))
    return items


def fire(i):
    sway = 4 if i == 0 else -4
    outer = f"M6,62 C2,40 16,36 14,20 C24,30 26,8 32,2 C38,14 {44 + sway},26 50,18 C52,34 62,40 58,62 Z"
    inner = f"M18,62 C16,48 24,44 26,32 C32,40 {36 + sway},30 40,26 C44,40 50,48 46,62 Z"
    core = "M26,62 C26,54 30,50 32,44 C36,50 40,54 38,62 Z"
    return [path(outer, EMBER, True), path(inner, GOLD), path(core, PAPER)]


def water():
    # Deep water, one tile: a wavy surface band over dark depth.
    items = [rect(0, 10, 64, 54, INDIGO), rect(0, 38, 64, 26, NIGHT)]
    crest = [(x, 12 - 4 * math.sin(2 * math.pi * x / 64)) for x in range(0, 65, 4)]
    items.append(polygon(crest + [(64, 22), (0, 22)], MIST))
    items.append(line(crest, OUTLINE, INK))
    items.append(line([(10, 30), (20, 30)], 2, SKY))
    items.append(line([(40, 46), (52, 46)], 2, SKY))
    return items


def water_deep():
    # The depth under the surface tile: dark water with a few glints, tiling in every direction.
    return [rect(0, 0, 64, 64, INDIGO), rect(0, 34, 64, 30, NIGHT),
            line([(12, 20), (22, 20)], 2, SKY), line([(38, 50), (50, 50)], 2, SKY)]


def main():
    os.makedirs(OUT, exist_ok=True)
    pics = {
        "dart": (48, 16, dart()),
        "power_dart": (64, 32, power_dart()),
        "arrow": (64, 16, arrow()),
        **{f"spark_{i + 1}": (64, 64, spark(i)) for i in range(3)},
        **{f"burst_{i + 1}": (96, 96, burst(i)) for i in range(3)},
        **{f"explosion_{i + 1}": (192, 192, explosion(i)) for i in range(4)},
        **{name: (64, 96, hero(*pose)) for name, pose in POSES.items()},
        "grenade": (32, 32, grenade()),
        "spikes": (64, 32, spikes()),
        **{f"fire_{i + 1}": (64, 64, fire(i)) for i in range(2)},
        "water": (64, 64, water()),
        "water_deep": (64, 64, water_deep()),
    }
    for name, (w, h, items) in pics.items():
        write(os.path.join(OUT, name + ".svg"), svg(w, h, items, f"combat {name}"))
    # The shop characters' attack poses go beside their other frames, without the "hero_" prefix.
    for character, look in make_player.LOOKS.items():
        if character == "player":
            continue
        for name, pose in POSES.items():
            short = name[len("hero_"):]
            write(os.path.join(ROOT, "assets", "art", character, short + ".svg"),
                  svg(64, 96, hero(*pose, look=look), f"{character} {short}"))
    print(f"{len(pics)} combat pictures written, and the shop characters' attack poses")


if __name__ == "__main__":
    main()
