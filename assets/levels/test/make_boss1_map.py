#!/usr/bin/env python3
"""Writes boss1.tmj, the first boss's test map (see docs/levels.md): a short approach with darts
and a heart, a checkpoint at the arena's door, and the arena: walls at both ends, a low ceiling
over its right side (the falling attack hangs its spikes under it there), the boss, four fly
points, three teleport points and the trigger over the entrance that starts the fight.

    python3 assets/levels/test/make_boss1_map.py
"""
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "world1"))
from levelkit import checkpoint, walled_level  # noqa: E402

W, H = 64, 16
GROUND = 3
DOOR = 24          # the arena's left wall stands over x DOOR-1 .. DOOR, with a door 2 high below it: the hero passes, the boss does not
CEILING_X = 48     # the low ceiling covers x CEILING_X .. W-1
CEILING_Y = 7      # its underside: 4 above the ground


def point_group(lv, name, points):
    """A bosses/PointGroup polyline through `points` (world units)."""
    x0, y0 = points[0]
    lv.obj(name, x0, y0, "bosses/PointGroup")
    lv.objects[-1]["polyline"] = [(x - x0, y - y0) for x, y in points]


def build():
    lv = walled_level(W, H, music="boss1")
    # The approach: darts to pick up on the way, a heart, and a step to hop.
    for i, x in enumerate((7, 11, 15)):
        lv.obj(f"Darts{i + 1}", x, GROUND + 0.6, "items/Darts")
    lv.obj("Heart", 18, GROUND + 0.6, "items/Heart")
    checkpoint(lv, DOOR - 3)
    # The arena's left wall above its door.
    lv.rocks(DOOR - 1, DOOR + 1, GROUND + 2, H)
    # The low ceiling over the right side.
    for x in range(CEILING_X, W - 1):
        lv.rocks(x, x + 1, CEILING_Y, H)
    lv.obj("BossStart", DOOR + 1, GROUND, "bosses/BossStart", {"boss": "Boss1"})
    lv.obj("Boss1", 44, GROUND, "bosses/Boss1", {"flyPointGroup": "FlyPoints", "disappearPointGroup": "TeleportPoints"})
    point_group(lv, "FlyPoints", [(29, 9.5), (35, 11), (41, 11), (46, 9.5)])
    point_group(lv, "TeleportPoints", [(30, GROUND), (40, GROUND), (54, GROUND)])
    return lv


def main():
    lv = build()
    with open(os.path.join(HERE, "boss1.tmj"), "w") as f:
        json.dump(lv.to_json(camera={"minX": 0, "maxX": W}), f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
