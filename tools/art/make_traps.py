#!/usr/bin/env python3
"""Draws the traps and hazards (assets/art/traps/). Sizes in px (64 px per unit):

- laser_emitter 64 x 64: a slate housing with an ember lens;   spark_1..2 32 x 32: beam contact;
- spike_block, spike_block_shake 64 x 64: a stone block with iron spikes along its underside, and
  tilted for its shake; debris_1..2 24 x 24;
- spear         16 x 96: a wooden shaft with an iron head, pointing up;
- stone         64 x 64: a round boulder;                      dust 96 x 48: its landing puff;
- vent          64 x 32: an iron grate in a stone frame;       flame_1..3 64 x 128: its burst,
  flame_off 64 x 128: the pilot glow between bursts;
- spirit_1..2   64 x 64: the fire spirit, facing right;
- mine_on, mine_off 48 x 32: the mine with its light lit or dark;
- rock, rock_cracked 64 x 64: the breakable rock, whole and hit;
- turret        64 x 64: a stone turret, muzzle to the right;  shot 24 x 24: its shot;
- weight        64 x 64: the hanging weight;                   saw 64 x 64: the path mover's saw.

Run: python3 tools/art/make_traps.py
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from style import *  # noqa: E402,F403

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
OUT = os.path.join(ROOT, "assets", "art", "traps")
H = OUTLINE / 2


def star(cx, cy, r_out, r_in, n, phase=0.0):
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = phase + math.pi * i / n
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def laser_emitter():
    w = h = 64
    return w, h, [rect(8, 14, 48, 36, SLATE, True, rx=6), rect(14, 18, 20, 5, STONE, rx=2),
                  circle(32, 32, 9, EMBER, True), circle(29, 29, 3, PAPER)]


def spark(i):
    w = h = 32
    return w, h, [polygon(star(16, 16, 14 - 3 * i, 5, 4, i * 0.4), EMBER, True), circle(16, 16, 4, PAPER)]


def spike_block():
    w = h = 64
    items = []
    for x in (4, 24, 44):
        items.append(polygon([(x, 40), (x + 8, h - H), (x + 16, 40)], STONE, True))
    items += [rect(H, H, w - OUTLINE, 44, SLATE, True, rx=5), rect(8, 6, 26, 6, STONE, rx=3),
              line([(20, 16), (28, 30)], 2, INK), line([(42, 12), (50, 26)], 2, INK)]
    return w, h, items


def spike_block_shake():
    w, h, items = spike_block()
    return w, h, [group(items, "translate(0 0) rotate(4 32 32) scale(0.94) translate(2 2)")]


def flame_off():
    w, h = 64, 128
    return w, h, [ellipse(32, h - 10, 12, 6, EMBER, True), ellipse(32, h - 11, 5, 3, GOLD)]


def debris(i):
    w = h = 24
    pts = [(3, 8), (12, 3), (21, 9), (18, 20), (6, 19)] if i == 1 else [(4, 5), (19, 4), (20, 17), (9, 21)]
    return w, h, [polygon(pts, SLATE, True)]


def spear():
    w, h = 16, 96
    return w, h, [rect(5, 26, 6, 68, UMBER, True, rx=2), polygon([(8, H), (14, 28), (2, 28)], STONE, True)]


def stone():
    w = h = 64
    return w, h, [circle(32, 32, 29, STONE, True), ellipse(40, 42, 14, 10, SLATE),
                  ellipse(22, 20, 8, 5, PAPER), line([(30, 36), (40, 30)], 2, INK)]


def dust():
    w, h = 96, 48
    return w, h, [ellipse(24, 34, 20, 12, PAPER, True), ellipse(50, 28, 24, 17, PAPER, True),
                  ellipse(74, 34, 18, 11, PAPER, True)]


def vent():
    w, h = 64, 32
    items = [rect(H, H, w - OUTLINE, h - OUTLINE, STONE, True, rx=4), rect(8, 8, 48, 14, INK)]
    for x in (16, 26, 36, 46):
        items.append(line([(x, 8), (x, 22)], 3, SLATE))
    return w, h, items


def flame(i):
    w, h = 64, 128
    sway = (-4, 0, 4)[i - 1]
    outer = [(10, h - H), (6 + sway, 70), (20 + sway, 30), (32 + sway, H + 4 + 6 * i), (44 + sway, 34),
             (58 + sway, 72), (54, h - H)]
    inner = [(20, h - H), (20 + sway, 84), (32 + sway, 48 + 4 * i), (44 + sway, 86), (44, h - H)]
    return w, h, [polygon(outer, EMBER, True), polygon(inner, GOLD), ellipse(32, h - 16, 10, 10, PAPER)]


def spirit(i):
    w = h = 64
    tail = [(10, 20 + 4 * i), (34, 12), (34, 52), (6, 44 - 4 * i)]
    return w, h, [polygon(tail, EMBER, True), circle(38, 32, 20, EMBER, True), circle(38, 34, 12, GOLD),
                  circle(44, 28, 4, INK), circle(45, 27, 1.5, PAPER)]


def mine(lit):
    w, h = 48, 32
    return w, h, [ellipse(24, 22, 21, 9, SLATE, True), rect(20, 5, 8, 9, STONE, True, rx=2),
                  circle(24, 6, 4, EMBER if lit else INK, True), rect(6, 18, 12, 3, STONE, rx=1)]


def rock(cracked):
    w = h = 64
    pts = [(6, 58), (4, 30), (18, 8), (44, 6), (60, 26), (58, 58)]
    items = [polygon(pts, STONE, True), polygon([(8, 58), (56, 58), (56, 44), (10, 46)], SLATE),
             rect(16, 14, 18, 6, PAPER, rx=3)]
    if cracked:
        items.append(line([(30, 8), (26, 24), (36, 34), (28, 50)], 3, INK))
        items.append(line([(36, 34), (50, 40)], 2, INK))
    return w, h, items


def turret():
    w = h = 64
    return w, h, [rect(34, 22, 28, 16, SLATE, True, rx=3), rect(6, 30, 40, 32, STONE, True, rx=4),
                  circle(24, 26, 16, STONE, True), circle(24, 26, 6, EMBER, True)]


def shot():
    w = h = 24
    return w, h, [circle(12, 12, 9, EMBER, True), circle(10, 10, 3, GOLD)]


def weight():
    w = h = 64
    return w, h, [rect(28, H, 8, 14, SLATE, True), polygon([(12, 16), (52, 16), (60, 60), (4, 60)], SLATE, True),
                  rect(18, 34, 28, 10, STONE, rx=2), rect(16, 20, 14, 5, STONE, rx=2)]


def saw():
    w = h = 64
    return w, h, [polygon(star(32, 32, 30, 22, 12), STONE, True), circle(32, 32, 16, SLATE, True),
                  circle(32, 32, 5, INK)]


def main():
    os.makedirs(OUT, exist_ok=True)
    pictures = {
        "laser_emitter": laser_emitter, "spark_1": lambda: spark(1), "spark_2": lambda: spark(2),
        "spike_block": spike_block, "spike_block_shake": spike_block_shake, "flame_off": flame_off, "debris_1": lambda: debris(1), "debris_2": lambda: debris(2),
        "spear": spear, "stone": stone, "dust": dust, "vent": vent,
        "flame_1": lambda: flame(1), "flame_2": lambda: flame(2), "flame_3": lambda: flame(3),
        "spirit_1": lambda: spirit(1), "spirit_2": lambda: spirit(2),
        "mine_on": lambda: mine(True), "mine_off": lambda: mine(False),
        "rock": lambda: rock(False), "rock_cracked": lambda: rock(True),
        "turret": turret, "shot": shot, "weight": weight, "saw": saw,
    }
    for name, make in pictures.items():
        w, h, items = make()
        write(os.path.join(OUT, name + ".svg"), svg(w, h, items, name.replace("_", " ")))
    print(f"{len(pictures)} trap pictures written")


if __name__ == "__main__":
    main()
