#!/usr/bin/env python3
"""Builds the tiny map the solver's test solves in seconds (tiny.tmj beside this script): a step
two high, a pit three wide with its dead zones, a plank over a low wall, and the flag.

    python3 assets/levels/test/make_tiny_map.py
"""
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "world1"))
from levelkit import dead_zones, walled_level  # noqa: E402


def build():
    lv = walled_level(34, 12)
    lv.flat(9, 14, 5)     # a step 2 high
    lv.pit(14, 17)        # a pit 3 wide, ground 3 beyond
    dead_zones(lv, 14, 17)
    lv.rocks(22, 23, 3, 6)  # a wall 3 high, with a plank to hop from
    lv.plank(19, 21, 5)
    lv.obj("Finish", 30.5, lv.surface(30.5), "level/FinishFlag")
    return lv


def main():
    path = os.path.join(HERE, "tiny.tmj")
    with open(path, "w") as f:
        json.dump(build().to_json(), f, indent=1)
        f.write("\n")
    print("wrote", os.path.relpath(path))


if __name__ == "__main__":
    main()
