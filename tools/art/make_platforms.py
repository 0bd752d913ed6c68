#!/usr/bin/env python3
"""Draws the moving platforms (assets/art/platforms/):

- plank       192 x 32 (3 x 0.5 units): gold boards on two dark cross-beams, bolts at the ends;
- lift        128 x 64 (2 x 1): a stone block with a slate band and two iron rings on top;
- cart        128 x 64 (2 x 1): a wooden cart with iron spikes along its nose (the right end; it is
              drawn facing its travel, to the right) and two wheels;
- chain_link   32 x 16 (0.5 x 0.25): one link of the chain the path line is laid with, its long
              side along the line.

Run: python3 tools/art/make_platforms.py
"""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from style import *  # noqa: E402,F403

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
OUT = os.path.join(ROOT, "assets", "art", "platforms")
H = OUTLINE / 2  # keeps outlines inside the picture


def plank():
    w, h = 192, 32
    items = [rect(H, H, w - OUTLINE, h - OUTLINE, GOLD, True, rx=5)]
    # Board seams and the grain, a shade band along the bottom.
    items.append(rect(H + 2, h - 10, w - OUTLINE - 4, 7, UMBER, rx=3))
    for x in (64, 128):
        items.append(line([(x, H + 2), (x, h - H - 2)]))
    for x0 in (14, 78, 142):
        items.append(line([(x0, 11), (x0 + 30, 11)], 2, UMBER))
    for x in (10, w - 10):
        items.append(circle(x, 16, 3, SLATE, True))
    return w, h, items


def lift():
    w, h = 128, 64
    items = [rect(H, H, w - OUTLINE, h - OUTLINE, STONE, True, rx=6)]
    items.append(rect(H + 3, h - 20, w - OUTLINE - 6, 14, SLATE, rx=4))   # shade band
    items.append(rect(12, 8, 40, 6, PAPER, rx=3))                         # highlight, top left
    for x in (36, 92):                                                     # mortar lines
        items.append(line([(x, 20), (x, h - 22)], 2, SLATE))
    for x in (30, 98):                                                     # iron rings
        items.append(circle(x, 30, 5, SLATE, True))
    return w, h, items


def cart():
    w, h = 128, 64
    items = []
    # Spikes along the nose, drawn first so the body's outline covers their roots.
    for y in (10, 24, 38):
        items.append(polygon([(96, y), (w - H, y + 6), (96, y + 12)], STONE, True))
    items.append(rect(H + 4, H, 96, 44, UMBER, True, rx=5))                 # the box
    items.append(rect(10, 8, 84, 10, GOLD, True, rx=3))                    # its top rail
    items.append(rect(10, 26, 84, 6, EARTH, rx=2))                         # a board seam
    for x in (30, 76):                                                      # wheels
        items.append(circle(x, h - 12, 10, SLATE, True))
        items.append(circle(x, h - 12, 3, INK))
    return w, h, items


def chain_link():
    w, h = 32, 16
    return w, h, [rect(H + 1, H + 1, w - OUTLINE - 2, h - OUTLINE - 2, SLATE, True, rx=6),
                  rect(8, 6, 16, 4, INK, rx=2)]


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, make in (("plank", plank), ("lift", lift), ("cart", cart), ("chain_link", chain_link)):
        w, h, items = make()
        write(os.path.join(OUT, name + ".svg"), svg(w, h, items, name.replace("_", " ")))
    print("4 platform pictures written")


if __name__ == "__main__":
    main()
