#!/usr/bin/env python3
"""Draws the checkpoint flag (assets/art/level/checkpoint_off.svg and checkpoint_on.svg): a
wooden pole on a stone foot, its pennant furled grey until the player reaches it, then raised
red. Box 64 x 128 px (1 x 2 units), the foot on the bottom edge.

Run: python3 tools/art/make_checkpoint.py
"""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from style import *  # noqa: E402,F403

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
OUT = os.path.join(ROOT, "assets", "art", "level")
W, H = 64, 128
POLE_X = 22


def flag(raised):
    items = [
        rect(POLE_X - 3, 10, 6, H - 22, UMBER, True, rx=3),          # the pole
        circle(POLE_X, 10, 5, GOLD, True),                           # its knob
        rect(8, H - 16, 30, 14, STONE, True, rx=4),                  # the stone foot
        rect(10, H - 10, 26, 4, SLATE),                              # its shade
    ]
    if raised:
        # The pennant flies out to the right from the top of the pole.
        items += [polygon([(POLE_X + 3, 16), (58, 26), (POLE_X + 3, 44)], EMBER, True),
                  polygon([(POLE_X + 3, 30), (44, 30), (POLE_X + 3, 40)], PAPER)]
    else:
        # Furled low against the pole.
        items += [polygon([(POLE_X + 3, 70), (36, 80), (POLE_X + 3, 96)], SLATE, True)]
    return items


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, raised in (("checkpoint_off", False), ("checkpoint_on", True)):
        write(os.path.join(OUT, name + ".svg"), svg(W, H, flag(raised), name.replace("_", " ")))
    print("2 checkpoint pictures written")


if __name__ == "__main__":
    main()
