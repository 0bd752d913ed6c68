#!/usr/bin/env python3
"""Builds the traps test map (traps.tmj beside this script) with the world 1 level kit.

Holding Right from the start the hero meets every trap in turn, each where it can be watched
before it bites; docs/levels.md has the table. The finish script tests/levels/traps_finish.txt
plays it to the flag.

    python3 assets/levels/test/make_traps_map.py
"""
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "world1"))
from levelkit import checkpoint, map_with_object_refs, walled_level  # noqa: E402

W, H = 140, 16
TOP = 3  # the ground's height


def trap(lv, name, x, y, type_, props=None, path=None, w=0, h=0, rotation=0):
    lv.obj(name, x, y, "traps/" + type_, props, w=w, h=h)
    if path:
        lv.objects[-1]["polyline"] = path
    if rotation:
        lv.objects[-1]["rotation"] = rotation


def build():
    lv = walled_level(W, H)

    # A straight beam at head height over a step: walk under it (a jump meets it).
    trap(lv, "Beam", 9, TOP + 2.1, "Laser", {"damage": 30}, path=[(0, 0), (6, 0)])
    # A reflecting beam bouncing between two rock pillars hung above the way, rising as it goes.
    lv.rocks(18, 19, 7, 13)
    lv.rocks(30, 31, 7, 13)
    trap(lv, "Zigzag", 19.3, 8, "Laser", {"numberReflect": 3, "laserLength": 25, "laserType": 1},
         rotation=80)  # the editor's clockwise 80 degrees: to the right, a little up
    checkpoint(lv, 32.5)

    # Spike blocks over the way: one that comes back only when the hero respawns, one that comes
    # back a second after it broke.
    trap(lv, "SpikeBlock", 37, TOP + 4.5, "SpikeBlock")
    trap(lv, "TimedBlock", 44, TOP + 4.5, "SpikeBlock", {"respawnType": 1})

    # A row of five spears in the ground.
    trap(lv, "Spears", 50, TOP, "SpearTrap")
    checkpoint(lv, 55.5)

    # A saw running along high over the way, and a stone dropped when the hero comes near.
    trap(lv, "Saw", 58, TOP + 3.2, "PathMover", path=[(0, 0), (6, 0)])
    # It lands in a dip 3 wide, tips over against its far side and stays there: jump the dip.
    lv.obj("StoneZone", 57, TOP, "level/HiddenObstacles", {"targetNames": "Stone"}, w=1, h=3)
    lv.flat(66, 69, TOP - 2)
    trap(lv, "Stone", 67, TOP + 7, "FallingStone")

    # A flame vent, firing every 3 s.
    trap(lv, "Vent", 74.5, TOP, "FlameVent")
    checkpoint(lv, 78.5)

    # A fire spirit flying at the hero over its head, woken when the hero comes near.
    lv.obj("SpiritZone", 81, TOP, "level/HiddenObstacles", {"targetNames": "Spirit"}, w=1, h=3)
    trap(lv, "Spirit", 96, TOP + 2.4, "FireSpirit", {"faceLeft": True})

    # Two mines side by side.
    trap(lv, "MineA", 86, TOP + 0.25, "Mine", {"damageFromCenter": 30})
    trap(lv, "MineB", 88, TOP + 0.25, "Mine", {"damageFromCenter": 30})
    checkpoint(lv, 92.5)

    # A weight hanging over the way, dropped when the hero enters the zone before it.
    trap(lv, "Weight", 99.5, TOP + 5.5, "HangingWeight")
    trap(lv, "WeightZone", 97, TOP, "FallingMonster", {"monsterIV": ("object", "Weight")}, w=1, h=3)

    # A cracked rock in the way (jump it, or break it), and a turret shooting over the way.
    trap(lv, "Rock", 106.5, TOP + 0.5, "Breakable")
    trap(lv, "Turret", 118, TOP + 3, "Turret", path=[(0, 0), (-10, 0)])
    checkpoint(lv, 122.5)

    lv.obj("FinishFlag", 134.5, TOP, "level/FinishFlag")
    return lv


def main():
    lv = build()
    rotations = {o["name"]: o.get("rotation", 0) for o in lv.objects}
    doc = map_with_object_refs(lv)
    for o in doc["layers"][1]["objects"]:
        o["rotation"] = rotations.get(o["name"], 0)
    path = os.path.join(HERE, "traps.tmj")
    with open(path, "w") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")
    print("wrote", os.path.relpath(path))


if __name__ == "__main__":
    main()
