#!/usr/bin/env python3
"""Builds the moving-platform test map (platforms.tmj beside this script) with the world 1 level kit.

Holding Right from the start the hero meets, in turn, every kind of moving platform; docs/levels.md
has the table. The finish script tests/levels/platforms_finish.txt rides them all to the flag.

    python3 assets/levels/test/make_platforms.py
"""
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "world1"))
from levelkit import walled_level, dead_zones, checkpoint, map_with_object_refs  # noqa: E402

W, H = 160, 16
TOP = 3            # the ground's height
PLANK = TOP - 0.25  # a plank's centre when its top is level with the ground


def platform(lv, name, type_, x, y, path=None, **props):
    """A platform whose centre starts at (x, y) and travels `path` (offsets, world units)."""
    lv.obj(name, x, y, type_, props)
    if path:
        lv.objects[-1]["polyline"] = path


def build():
    lv = walled_level(W, H)

    # A ride over a pit: a plank shuttles between its banks.
    lv.pit(10, 20)
    dead_zones(lv, 10, 20)
    platform(lv, "Ferry", "level/MovingPlatform", 11.5, PLANK, [(0, 0), (7, 0)], waitTime=1.5)
    checkpoint(lv, 22.5)

    # A lift up a wall 6 high.
    lv.rocks(27, 31, 0, 9)
    platform(lv, "Lift", "level/MovingLift", 26, TOP + 0.5, [(0, 0), (0, 5)], speed=2.0, waitTime=1.5)
    checkpoint(lv, 33.5)

    # A looping track round a pit: along the bottom, up, back along the top and down.
    lv.pit(36, 48)
    dead_zones(lv, 36, 48)
    platform(lv, "Loop", "level/MovingPlatform", 37.5, PLANK, [(0, 0), (8, 0), (8, 3), (0, 3)],
             cyclic=True, speed=2.5, waitTime=0.5)
    checkpoint(lv, 50.5)

    # A raft that moves only while someone is on it.
    lv.pit(52, 62)
    dead_zones(lv, 52, 62)
    platform(lv, "Raft", "level/MovingPlatform", 53.5, PLANK, [(0, 0), (7, 0)], moveWhenPlayer=True,
             waitTime=1.5)
    checkpoint(lv, 64.5)

    # A bridge that crosses once, when stepped on, and stays on the far side.
    lv.pit(66, 76)
    dead_zones(lv, 66, 76)
    platform(lv, "Bridge", "level/MovingPlatform", 67.5, PLANK, [(0, 0), (7, 0)], moveWhenPlayer=True,
             isLoop=False)
    checkpoint(lv, 78.5)

    # A relay of two shuttles, the second released 3 s after the first: it waits at its near end
    # while the first waits at its far end.
    lv.pit(80, 94)
    dead_zones(lv, 80, 94)
    platform(lv, "RelayA", "level/MovingPlatform", 81.5, PLANK, [(0, 0), (4, 0)], speed=2.0)
    platform(lv, "RelayB", "level/MovingPlatform", 88.5, PLANK, [(0, 0), (4, 0)], speed=2.0, delayStart=3.0)
    checkpoint(lv, 96.5)

    # A spiked cart on a hill of chain high over the way, turning to face its travel.
    platform(lv, "Cart", "level/MovingCart", 99, 8, [(0, 0), (4, 1.5), (8, 0)], speed=2.0)

    # A lift that follows a plank across a pit, 3.5 to its right, like a second carriage.
    lv.pit(110, 124)
    dead_zones(lv, 110, 124)
    platform(lv, "Leader", "level/MovingPlatform", 111.5, PLANK, [(0, 0), (7, 0)], speed=2.0)
    platform(lv, "Follower", "level/MovingPlatform", 115, PLANK, keepFollowOffset=True, drawLine=False)
    lv.objects[-1]["props"]["followTarget"] = ("object", "Leader")
    checkpoint(lv, 126.5)

    # The plain platform: up and down beside a ledge 4 high.
    lv.rocks(132, 140, 0, 7)
    platform(lv, "Elevator", "level/PlainPlatform", 130.5, TOP + 0.25, [(0, 0), (0, 3.5)])

    # A walker riding a shuttle high over the way.
    platform(lv, "WalkerShip", "level/MovingPlatform", 145, 6.75, [(0, 0), (5, 0)], speed=1.5)
    lv.obj("Rider", 145, 7, "enemies/Swordsman",
           {"walkSpeed": 0.6, "runSpeed": 0.6, "detectPlayerAct": 0, "health": 30,
            "patrolLimitLeft": 0.8, "patrolLimitRight": 0.8})

    lv.obj("FinishFlag", 155.5, TOP, "level/FinishFlag")
    # The walker's ride is watched from the start, far from the hero: it must not sleep.
    lv.properties["enemyActiveDistance"] = 0.0
    return lv


def main():
    doc = map_with_object_refs(build())
    path = os.path.join(HERE, "platforms.tmj")
    with open(path, "w") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")
    print("wrote", os.path.relpath(path))


if __name__ == "__main__":
    main()
