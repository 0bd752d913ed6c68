#!/usr/bin/env python3
"""Enemy pictures: the swordsman, archer, grenadier, bomber, summoner and its minion, the bat
(flyer) and the fish (swimmer), each posed idle, walking (two frames), attacking, hit and dead;
their shots (bolt, bubble, grenade, bomb), the warning icon, the parachute, the minion's arrival
puff, the bomb's blast and the two pictures of the floating health bar.

Sizes (px, 64 per unit): poses 96x96 with the feet on the bottom edge, centred (flyer and
swimmer centred in the box); small_* 32x32 (shots point right, +x); bar_* 64x8. Every enemy
faces right, as the game turns it by its rotation.
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from style import (EARTH, EMBER, GOLD, INK, INDIGO, LEAF, MIST, MOSS, NIGHT, PAPER, SKY, SLATE,  # noqa: E402
                   STONE, UMBER, circle, ellipse, group, line, path, polygon, rect, svg, write)

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
OUT = os.path.join(ROOT, "assets", "art", "enemies")
W = H = 96

POSES = ("idle", "walk_1", "walk_2", "attack", "hit", "dead")


# ------------------------------------------------------------------------------------ face

def eyes(cx, cy, pose, size=1.0):
    """Two angry eyes looking right; crosses when hit or dead."""
    items = []
    for dx in (-7 * size, 7 * size):
        x = cx + dx
        if pose in ("hit", "dead"):
            d = 3.5 * size
            items.append(line([(x - d, cy - d), (x + d, cy + d)], 3))
            items.append(line([(x - d, cy + d), (x + d, cy - d)], 3))
        else:
            items.append(ellipse(x, cy, 4.5 * size, 5.5 * size, PAPER, True))
            items.append(circle(x + 1.5 * size, cy + 0.5, 2.2 * size, INK))
    if pose not in ("hit", "dead"):
        # Frowning brows, lower toward the middle.
        items.append(line([(cx - 12 * size, cy - 9 * size), (cx - 3 * size, cy - 6 * size)], 3))
        items.append(line([(cx + 3 * size, cy - 6 * size), (cx + 12 * size, cy - 9 * size)], 3))
    return items


# -------------------------------------------------------------------------- walking bodies

def walker(pose, body, shade, hat=None, weapon=None, belly=PAPER):
    """A round-bodied walker: stubby legs, big body-head, arms, an accessory and a weapon."""
    step = {"walk_1": 6, "walk_2": -6}.get(pose, 0)
    lean = {"attack": 8, "hit": -10}.get(pose, 0)
    items = []
    # Legs (far leg a step darker).
    items.append(rect(36 - step, 74, 11, 20, shade, True, rx=4))
    items.append(rect(50 + step, 74, 11, 20, body, True, rx=4))
    items.append(ellipse(42 - step, 93, 9, 4, SLATE, True))
    items.append(ellipse(56 + step, 93, 9, 4, SLATE, True))
    torso = [
        ellipse(48, 56, 26, 24, body, True),
        ellipse(52, 64, 14, 11, belly),
        ellipse(38, 44, 7, 5, PAPER).replace("/>", ' opacity="0.45"/>'),
    ]
    torso += eyes(55, 48, pose)
    if pose not in ("hit", "dead"):
        torso.append(line([(52, 59), (63, 57)], 3))  # a grim mouth
    if hat:
        torso += hat
    # Far arm behind, near arm in front holding the weapon.
    arm_angle = {"attack": -70, "hit": 40}.get(pose, 10)
    near = [rect(58, 54, 22, 9, shade, True, rx=4)]
    if weapon:
        near += weapon
    near_arm = group(near, f"translate(0 9) rotate({arm_angle} 60 58)")
    far_arm = group([rect(22, 54, 16, 8, shade, True, rx=4)], "rotate(20 36 58)")
    figure = [far_arm] + items + torso + [near_arm]
    return [group(figure, f"rotate({lean} 48 94)")]


def sword():
    return [rect(78, 50, 8, 16, UMBER, True, rx=2),
            polygon([(80, 50), (84, 50), (86, 14), (82, 8), (78, 14)], STONE, True),
            line([(82, 46), (82, 16)], 2, PAPER),
            rect(73, 48, 18, 5, GOLD, True, rx=2)]


def bow():
    return [path("M 76 30 Q 96 58 76 86", "none", True),
            line([(76, 30), (76, 86)], 2, PAPER),
            rect(74, 52, 8, 12, UMBER, True, rx=2)]


def grenade_in_hand():
    return [circle(84, 56, 8, SLATE, True), rect(81, 44, 6, 6, GOLD, True), line([(84, 44), (88, 38)], 2)]


def staff():
    return [rect(78, 18, 5, 60, UMBER, True, rx=2), circle(80.5, 16, 8, GOLD, True),
            circle(78, 13, 2.5, PAPER)]


def helmet(color):
    return [path("M 24 46 Q 26 22 48 20 Q 70 22 72 46 Z", color, True),
            rect(22, 42, 52, 7, SLATE, True, rx=3)]


def hood(color):
    return [path("M 22 52 Q 20 18 50 16 Q 78 18 74 52 Q 70 36 48 34 Q 28 36 22 52 Z", color, True)]


def cap(color):
    return [path("M 28 40 Q 30 24 50 24 Q 68 26 70 40 Z", color, True),
            rect(60, 36, 20, 5, color, True, rx=2)]


def horns():
    return [polygon([(30, 38), (22, 16), (40, 32)], PAPER, True),
            polygon([(66, 32), (76, 14), (72, 38)], PAPER, True)]


def dead_pose(figure_items):
    """The figure lying on its back on the bottom edge."""
    return [group(figure_items, "translate(0 20) rotate(-90 48 48)")]


# ------------------------------------------------------------------------------- the kinds

def swordsman(pose):
    return walker(pose, LEAF, MOSS, helmet(STONE), sword())


def archer(pose):
    return walker(pose, MIST, INDIGO, hood(MOSS), bow())


def grenadier(pose):
    return walker(pose, EARTH, UMBER, cap(SLATE), grenade_in_hand())


def summoner(pose):
    return walker(pose, INDIGO, NIGHT, hood(EMBER) + horns(), staff(), belly=MIST)


def minion(pose):
    # A small imp: the walker scaled down to two thirds, standing on the same ground line.
    return [group(walker(pose, EMBER, UMBER, horns()), "translate(16 32) scale(0.667)")]


def bomber(pose):
    lean = {"attack": 0, "hit": -10}.get(pose, 0)
    step = {"walk_1": 5, "walk_2": -5}.get(pose, 0)
    lit = pose == "attack"
    items = [
        ellipse(40 - step, 92, 9, 4, SLATE, True),
        ellipse(58 + step, 92, 9, 4, SLATE, True),
        circle(48, 60, 30, EMBER if lit else SLATE, True),
        ellipse(36, 46, 8, 6, PAPER).replace("/>", ' opacity="0.45"/>'),
        rect(40, 24, 16, 10, STONE, True, rx=2),
        path("M 48 24 Q 52 12 62 10", "none", True),
    ]
    items += eyes(56, 58, pose)
    if pose not in ("hit", "dead"):
        items.append(path("M 48 72 Q 56 78 64 72", "none", True))
    # The fuse's spark; a big one while it blinks before the blast.
    items.append(circle(63, 9, 7 if lit else 4, GOLD, True))
    if lit:
        items.append(circle(63, 9, 3, PAPER))
    return [group(items, f"rotate({lean} 48 94)")]


def bat(pose):
    flap = {"walk_1": -22, "walk_2": 18, "attack": -35, "hit": 30, "dead": 40}.get(pose, 0)
    items = []
    for side, pivot in ((-1, 36), (1, 60)):
        wing = [path(f"M {pivot} 46 Q {pivot + side * 30} 22 {pivot + side * 40} 40 "
                     f"Q {pivot + side * 30} 44 {pivot + side * 28} 56 Q {pivot + side * 18} 50 {pivot} 56 Z",
                     NIGHT if side < 0 else INDIGO, True)]
        items.append(group(wing, f"rotate({side * flap} {pivot} 50)"))
    items += [
        ellipse(48, 52, 16, 15, SLATE, True),
        polygon([(38, 40), (36, 26), (46, 38)], SLATE, True),
        polygon([(52, 38), (60, 26), (60, 40)], SLATE, True),
    ]
    items += eyes(52, 50, pose, 0.75)
    if pose == "attack":
        items.append(polygon([(50, 60), (54, 68), (58, 60)], PAPER, True))
    return items


def fish(pose):
    tail = {"walk_1": -15, "walk_2": 15, "attack": 0, "hit": 25}.get(pose, 0)
    items = [
        group([polygon([(22, 48), (6, 32), (10, 48), (6, 64)], MOSS, True)], f"rotate({tail} 22 48)"),
        ellipse(50, 48, 30, 20, LEAF, True),
        ellipse(52, 56, 18, 8, PAPER),
        polygon([(40, 30), (52, 18), (60, 32)], MOSS, True),
        polygon([(44, 64), (52, 76), (56, 64)], MOSS, True),
    ]
    items += eyes(62, 44, pose, 0.8)
    mouth_open = pose == "attack"
    items.append(ellipse(78, 52, 4 if mouth_open else 2, 5 if mouth_open else 2, INK))
    return items


KINDS = {
    "swordsman": swordsman, "archer": archer, "grenadier": grenadier, "summoner": summoner,
    "minion": minion, "bomber": bomber, "bat": bat, "fish": fish,
}
FLOATING = ("bat", "fish")  # drawn centred in the box, not standing on its bottom edge


def posed(kind, pose):
    items = KINDS[kind](pose)
    if pose == "dead":
        if kind in FLOATING:
            items = [group(items, "rotate(180 48 48)")]  # belly up
        else:
            items = dead_pose(items)
    return items


# ------------------------------------------------------------------------- shots and bits

def small_bolt():
    return [line([(4, 16), (22, 16)], 6, INK), line([(4, 16), (22, 16)], 3, EMBER),
            polygon([(20, 10), (30, 16), (20, 22)], STONE, True)]


def small_bubble():
    return [circle(16, 16, 11, SKY, True), circle(12, 12, 3.5, PAPER)]


def small_grenade():
    return [circle(16, 18, 11, SLATE, True), rect(12, 4, 8, 6, GOLD, True),
            circle(12, 14, 3, PAPER).replace("/>", ' opacity="0.6"/>')]


def small_bomb():
    return [circle(16, 19, 11, INK), circle(16, 19, 9, SLATE), rect(12, 5, 8, 5, STONE, True),
            circle(22, 4, 3, GOLD, True)]


def small_warning():
    return [polygon([(16, 2), (30, 29), (2, 29)], GOLD, True), rect(14, 10, 4, 11, INK, rx=2),
            circle(16, 25, 2.2, INK)]


def parachute():
    canopy = path("M 8 40 Q 48 -4 88 40 Q 78 34 68 40 Q 58 34 48 40 Q 38 34 28 40 Q 18 34 8 40 Z",
                  EMBER, True)
    stripes = path("M 48 40 Q 44 16 48 6 Q 52 16 48 40 Z", PAPER)
    cords = [line([(10, 40), (44, 92)], 2), line([(86, 40), (52, 92)], 2), line([(48, 40), (48, 92)], 2)]
    return [canopy, stripes] + cords


def arrive(i):
    """The puff a called minion appears in: a ring of dust that grows and thins."""
    r = 16 + 12 * i
    items = []
    for k in range(7):
        a = math.radians(k * 360 / 7 + i * 12)
        items.append(circle(48 + r * math.cos(a), 64 + 0.6 * r * math.sin(a), 12 - 3 * i, PAPER, True))
    items.append(circle(48, 64, max(2, 10 - 4 * i), GOLD))
    return items


def blast(i):
    r = 20 + 12 * i
    pts = []
    for k in range(16):
        rr = r if k % 2 == 0 else r * 0.55
        a = math.radians(k * 360 / 16 + i * 9)
        pts.append((48 + rr * math.cos(a), 48 + rr * math.sin(a)))
    return [polygon(pts, EMBER if i < 2 else GOLD, True), circle(48, 48, r * 0.4, GOLD), circle(44, 44, r * 0.18, PAPER)]


def bar_back():
    return [rect(1.5, 1.5, 61, 5, INK, True, rx=2)]


def bar_fill():
    return [rect(1.5, 1.5, 61, 5, EMBER, True, rx=2), rect(3, 2.5, 58, 1.5, GOLD)]


def main():
    os.makedirs(OUT, exist_ok=True)
    for kind in KINDS:
        for pose in POSES:
            write(os.path.join(OUT, f"{kind}_{pose}.svg"), svg(W, H, posed(kind, pose), f"{kind} {pose}"))
    for name, fn in (("small_bolt", small_bolt), ("small_bubble", small_bubble), ("small_grenade", small_grenade),
                     ("small_bomb", small_bomb), ("small_warning", small_warning)):
        write(os.path.join(OUT, f"{name}.svg"), svg(32, 32, fn(), name))
    write(os.path.join(OUT, "parachute.svg"), svg(W, H, parachute(), "parachute"))
    for i in range(3):
        write(os.path.join(OUT, f"arrive_{i + 1}.svg"), svg(W, H, arrive(i), f"arrive {i + 1}"))
        write(os.path.join(OUT, f"blast_{i + 1}.svg"), svg(W, H, blast(i), f"blast {i + 1}"))
    write(os.path.join(OUT, "bar_back.svg"), svg(64, 8, bar_back(), "health bar back"))
    write(os.path.join(OUT, "bar_fill.svg"), svg(64, 8, bar_fill(), "health bar fill"))


if __name__ == "__main__":
    main()
