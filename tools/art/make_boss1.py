#!/usr/bin/env python3
"""The first boss, the stone warden: its poses, its portrait, its boomerang and its blasts.

Sizes (px, 64 per unit): the boss 128x192 (2 x 3 units, feet at the bottom centre, facing right):
boss1_showup, boss1_idle, boss1_walk_1..2, boss1_punch, boss1_throw, boss1_super, boss1_fall_a,
boss1_fall_b, boss1_spread, boss1_tornado, boss1_boomerang, boss1_fly, boss1_dive, boss1_hit,
boss1_death; the portrait boss1_icon 96x96; boss1_boomerang_shot 64x64; boss1_blast_1..3 128x128
(finale); boss1_dive_1..2 96x96 (the dive's start and landing flash). The white blink is the
renderer's white flash of the same pictures.
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from style import (EMBER, GOLD, INDIGO, INK, MIST, NIGHT, PAPER, SKY, SLATE, STONE, UMBER,  # noqa: E402
                   circle, fmt, group, line, polygon, svg, write)

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
OUT = os.path.join(ROOT, "assets", "art", "bosses")
W, H = 128, 192


def rot(p, c, deg):
    a = math.radians(deg)
    x, y = p[0] - c[0], p[1] - c[1]
    return (c[0] + x * math.cos(a) - y * math.sin(a), c[1] + x * math.sin(a) + y * math.cos(a))


def arm(shoulder, deg, length=50, width=16, fill=STONE, fist=GOLD):
    """An arm hanging down at 0 degrees, turned by `deg` (positive: forward, toward +x)."""
    sx, sy = shoulder
    pts = [(sx - width / 2, sy), (sx + width / 2, sy), (sx + width / 2 - 2, sy + length), (sx - width / 2 + 2, sy + length)]
    pts = [rot(p, shoulder, -deg) for p in pts]
    hand = rot((sx, sy + length + 6), shoulder, -deg)
    return [polygon(pts, fill, True), circle(hand[0], hand[1], 11, fist, True)], hand


def leg(hip, deg, length=44):
    hx, hy = hip
    pts = [(hx - 10, hy), (hx + 10, hy), (hx + 11, hy + length), (hx - 11, hy + length)]
    pts = [rot(p, hip, -deg) for p in pts]
    foot = rot((hx + 4, hy + length), hip, -deg)
    return [polygon(pts, SLATE, True),
            polygon([(foot[0] - 15, foot[1] - 6), (foot[0] + 17, foot[1] - 6), (foot[0] + 19, foot[1] + 4),
                     (foot[0] - 15, foot[1] + 4)], UMBER, True)]


def boss(back_arm=10, front_arm=-10, legs=(6, -6), lean=0, crouch=0, eyes=GOLD, extra=(), wings=False,
         hurt=False, dead=False):
    items = []
    base = H - 6
    hip = (64, base - 48 + crouch)
    if wings:
        for side, fill in ((-1, MIST), (1, SKY)):
            items.append(polygon([(64, 84 + crouch), (64 + side * 62, 50), (64 + side * 54, 96),
                                  (64 + side * 30, 112)], fill, True))
    for i, d in enumerate(legs):
        items += leg((hip[0] - 14 + 28 * i, hip[1]), d)
    torso_c = (64, 96 + crouch)
    torso = [(30, 60), (98, 60), (104, 108), (90, 140), (38, 140), (24, 108)]
    torso = [rot((x, y + crouch), (64, 140 + crouch), lean) for x, y in torso]
    back, _ = arm(rot((36, 72 + crouch), (64, 140 + crouch), lean), back_arm, fill=SLATE, fist=UMBER)
    items = back + items
    items.append(polygon(torso, STONE, True))
    belt = [rot(p, (64, 140 + crouch), lean) for p in ((28, 118 + crouch), (100, 118 + crouch))]
    items.append(line(belt, 8, INDIGO))
    items.append(polygon([rot(p, (64, 140 + crouch), lean) for p in
                          ((52, 80 + crouch), (76, 80 + crouch), (70, 100 + crouch), (58, 100 + crouch))], EMBER, True))
    # The head: a block with a brow and two glowing eyes.
    hc = rot((66, 40 + crouch), (64, 140 + crouch), lean)
    head = [(hc[0] - 24, hc[1] - 20), (hc[0] + 22, hc[1] - 24), (hc[0] + 26, hc[1] + 18), (hc[0] - 22, hc[1] + 22)]
    items.append(polygon(head, STONE, True))
    items.append(polygon([(hc[0] - 26, hc[1] - 24), (hc[0] + 24, hc[1] - 30), (hc[0] + 26, hc[1] - 18),
                          (hc[0] - 24, hc[1] - 12)], SLATE, True))
    if dead:
        for ex in (hc[0] + 2, hc[0] + 16):
            items.append(line([(ex - 5, hc[1] - 5), (ex + 5, hc[1] + 5)], 3))
            items.append(line([(ex - 5, hc[1] + 5), (ex + 5, hc[1] - 5)], 3))
    else:
        for ex in (hc[0] + 2, hc[0] + 16):
            items.append(circle(ex, hc[1] - (2 if hurt else 0), 4 if hurt else 5, eyes, True))
    front, hand = arm(rot((92, 72 + crouch), (64, 140 + crouch), lean), front_arm)
    items += front
    for e in extra:
        items += e(hand)
    return items


def held_stone(hand):
    return [polygon([(hand[0] - 12, hand[1] - 22), (hand[0] + 10, hand[1] - 26), (hand[0] + 14, hand[1] - 8),
                     (hand[0] - 10, hand[1] - 6)], STONE, True)]


def held_boomerang(hand):
    return [polygon([(hand[0] - 4, hand[1] - 30), (hand[0] + 6, hand[1] - 30), (hand[0] + 24, hand[1] - 8),
                     (hand[0] + 16, hand[1] - 2), (hand[0], hand[1] - 20)], GOLD, True)]


def spark(hand):
    return [circle(hand[0] + 6, hand[1] - 6, 16, SKY, True), circle(hand[0] + 6, hand[1] - 6, 7, PAPER)]


def swirl(hand):
    return [line([(hand[0] - 18, hand[1] + 12), (hand[0] + 20, hand[1] + 4)], 4, MIST),
            line([(hand[0] - 10, hand[1] + 22), (hand[0] + 14, hand[1] + 16)], 4, MIST)]


def flame(hand):
    return [polygon([(hand[0] - 10, hand[1] - 8), (hand[0], hand[1] - 40), (hand[0] + 10, hand[1] - 8)], EMBER, True),
            polygon([(hand[0] - 4, hand[1] - 10), (hand[0], hand[1] - 26), (hand[0] + 4, hand[1] - 10)], GOLD)]


POSES = {
    "boss1_showup": dict(back_arm=150, front_arm=-150, crouch=6, eyes=EMBER),
    "boss1_idle": dict(),
    "boss1_walk_1": dict(back_arm=-20, front_arm=20, legs=(24, -18)),
    "boss1_walk_2": dict(back_arm=20, front_arm=-20, legs=(-18, 24)),
    "boss1_punch": dict(back_arm=-30, front_arm=88, legs=(18, -14), lean=-8),
    "boss1_throw": dict(back_arm=10, front_arm=165, lean=6, extra=(held_stone,)),
    "boss1_super": dict(back_arm=170, front_arm=-170, crouch=4, eyes=EMBER, extra=(flame,)),
    "boss1_fall_a": dict(back_arm=140, front_arm=140, eyes=SKY),
    "boss1_fall_b": dict(back_arm=40, front_arm=40, crouch=10, eyes=SKY),
    "boss1_spread": dict(back_arm=-90, front_arm=90, eyes=SKY, extra=(spark,), wings=True),
    "boss1_tornado": dict(back_arm=-60, front_arm=60, crouch=8, legs=(20, -20), extra=(swirl,)),
    "boss1_boomerang": dict(back_arm=-20, front_arm=130, lean=4, extra=(held_boomerang,)),
    "boss1_fly": dict(back_arm=-40, front_arm=40, legs=(-12, 12), wings=True),
    "boss1_dive": dict(back_arm=160, front_arm=160, legs=(-30, -30), lean=-20, wings=True, eyes=EMBER),
    "boss1_hit": dict(back_arm=-40, front_arm=-50, lean=10, hurt=True),
    "boss1_death": dict(back_arm=-70, front_arm=-80, lean=16, crouch=14, legs=(30, -30), dead=True),
}


def icon():
    # The head large, on a round plate.
    return [circle(48, 48, 44, INDIGO, True),
            polygon([(20, 26), (74, 20), (78, 70), (22, 76)], STONE, True),
            polygon([(18, 22), (76, 14), (78, 30), (20, 36)], SLATE, True),
            circle(44, 48, 7, GOLD, True), circle(62, 46, 7, GOLD, True),
            line([(36, 64), (66, 62)], 4)]


def boomerang_shot():
    return [polygon([(10, 14), (24, 10), (54, 40), (44, 54), (32, 30), (14, 26)], GOLD, True),
            line([(20, 18), (44, 44)], 2, UMBER)]


def blast(i, size, inner=GOLD, outer=EMBER):
    t = (i + 1) / 3
    c = size / 2
    pts = []
    for k in range(16):
        r = c * (0.45 + 0.5 * t) * (1 if k % 2 == 0 else 0.62)
        a = math.radians(k * 22.5 + 10 * i)
        pts.append((c + r * math.cos(a), c + r * math.sin(a)))
    items = [polygon(pts, outer, True), circle(c, c, c * 0.35 * (1.2 - 0.3 * i), inner, True),
             circle(c, c, c * 0.15 * (1.2 - 0.3 * i), PAPER)]
    return [group(items).replace("<g>", f'<g opacity="{fmt(1 - 0.22 * i)}">')]


def main():
    os.makedirs(OUT, exist_ok=True)
    pics = {name: (W, H, boss(**pose)) for name, pose in POSES.items()}
    pics["boss1_icon"] = (96, 96, icon())
    pics["boss1_boomerang_shot"] = (64, 64, boomerang_shot())
    for i in range(3):
        pics[f"boss1_blast_{i + 1}"] = (128, 128, blast(i, 128))
    for i in range(2):
        pics[f"boss1_dive_{i + 1}"] = (96, 96, blast(i, 96, SKY, MIST))
    for name, (w, h, items) in pics.items():
        write(os.path.join(OUT, name + ".svg"), svg(w, h, items, f"first boss {name}"))
    print(f"{len(pics)} first boss pictures written")


if __name__ == "__main__":
    main()
