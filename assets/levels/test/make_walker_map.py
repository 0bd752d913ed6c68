#!/usr/bin/env python3
"""Builds the walker test map (walker.tmj beside this script) with the world 1 level kit.

    python3 assets/levels/test/make_walker_map.py
"""
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "world1"))
from levelkit import checkpoint, walled_level  # noqa: E402


def walker(lv, name, x, props):
    lv.obj(name, x, lv.surface(x), "enemies/Walker", props)


def build():
    W, H = 100, 14
    lv = walled_level(W, H)
    # A shelf 2 high with a ledge at each end: the plain walker turns at both.
    lv.flat(10, 17, 5)
    walker(lv, "PatrolWalker", 13.5, {"localLimitLeft": 10.0, "localLimitRight": 10.0})
    # On flat ground, a striker that dies the normal way.
    walker(lv, "MeleeWalker", 22.5, {"attackType": 1, "moveSpeed": 1.5})
    checkpoint(lv, 26.5)
    # Boxed in between two rock walls 2 high: it turns at each wall.
    lv.rocks(29, 30, 3, 5)
    lv.rocks(36, 37, 3, 5)
    walker(lv, "BoxedWalker", 33, {"localLimitLeft": 10.0, "localLimitRight": 10.0, "dieBehavior": 2})
    # A bolt shooter on a shelf that blows up when it dies.
    lv.flat(41, 47, 5)
    walker(lv, "FireWalker", 44.5, {"attackType": 2, "dieBehavior": 1, "localLimitLeft": 1.5,
                                    "localLimitRight": 1.5, "faceLeft": True})
    checkpoint(lv, 49.5)
    # A grenade thrower facing the hero's way; it falls out of the level when it dies.
    walker(lv, "ThrowWalker", 55.5, {"attackType": 3, "faceLeft": True, "dieBehavior": 2, "moveSpeed": 1.0})
    # One that may walk off its shelf.
    lv.flat(60, 65, 5)
    walker(lv, "LedgeWalker", 62.5, {"canBeFallDown": True, "localLimitLeft": 20.0, "localLimitRight": 20.0})
    checkpoint(lv, 68.5)
    # An arc shooter, and a spawner calling its pups.
    walker(lv, "ArcWalker", 74.5, {"attackType": 4, "faceLeft": True, "moveSpeed": 1.0})
    walker(lv, "SpawnWalker", 84.5, {"attackType": 5, "faceLeft": True, "moveSpeed": 1.0, "maxSpawnActive": 2,
                                     "attackRate": 3.0})
    checkpoint(lv, 89.5)
    lv.obj("Finish", 95.5, lv.surface(95.5), "level/FinishFlag")
    return lv


def main():
    lv = build()
    path = os.path.join(HERE, "walker.tmj")
    with open(path, "w") as f:
        json.dump(lv.to_json(), f, indent=1)
        f.write("\n")
    print("wrote", os.path.relpath(path))


if __name__ == "__main__":
    main()
