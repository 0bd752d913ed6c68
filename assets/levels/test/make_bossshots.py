#!/usr/bin/env python3
"""Writes bossshots.tmj, the boss shot test map: a walled room with one shot launcher per kind of
boss shot and setting, each firing only while the hero is near it, low rock walls between the
stations so that a stray shot stays in its own, and hearts on the way. See docs/levels.md.

Run it after changing the layout; tests/bosses/map_test.cpp walks the hero through it.
"""
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "world1"))
from levelkit import walled_level  # noqa: E402

GROUND = 3
SHOT_Y = GROUND + 0.7  # the height of the hero's middle

def launcher(lv, name, x, y, shot, station, **props):
    """A launcher at (x, y) that works while the hero stands within 1.5 of the station's x."""
    props = dict(shot=f"prefabs/bosses/{shot}", range=1.5, rangeCentre=float(station - x), **props)
    lv.obj(name, x, y, "bosses/ShotLauncher", props)


def main():
    lv = walled_level(144, 14, start_x=3.5)
    once = dict(firstDelay=0.3, interval=5.0)  # one shot per visit of the hero's usual stay

    # Stones: straight from the upper right, and homing from farther up.
    launcher(lv, "StoneStraight", 15, 6, "Stone", 12, timeToLive=6.0, **once)
    launcher(lv, "StoneHoming", 28, 7, "Stone", 24, timeToLive=6.0, _isUseRadar=True, **once)
    lv.obj("Heart", 26, GROUND + 0.6, "items/Heart")

    # Tornadoes left of the hero, one way (to the right) and two ways.
    launcher(lv, "TornadoOneWay", 32, SHOT_Y, "Tornado", 36, TA_twoDirection=False, damagePerBullet=10,
             bulletSpeed=5.0, **once)
    launcher(lv, "TornadoTwoWays", 44, SHOT_Y, "Tornado", 48, TA_twoDirection=True, damagePerBullet=10,
             bulletSpeed=5.0, **once)

    # Spreads of 10 and of 4 right of the hero: the shot at 180 degrees meets it.
    launcher(lv, "Spread10", 64, SHOT_Y, "Spread", 60, numberBullet=10, damagePerBullet=10, bulletSpeed=5.0,
             **once)
    launcher(lv, "Spread4", 76, SHOT_Y, "Spread", 72, numberBullet=4, damagePerBullet=10, bulletSpeed=5.0,
             **once)
    lv.obj("Heart", 74, GROUND + 0.6, "items/Heart")

    # A falling row over a one-way plank (the hero under it is safe), and one over a pit whose
    # outer spikes land on the banks.
    lv.plank(82, 88, GROUND + 2)
    launcher(lv, "RowOverPlank", 85, 10, "FallingRow", 85, numberBullet=4, space=1.5, delay=1.0, speed=30.0,
             **once)
    lv.obj("Heart", 88.5, GROUND + 0.6, "items/Heart")
    lv.pit(94, 97)
    lv.obj("DeadZone", 94, 0, "level/DeadZone")
    launcher(lv, "RowOverPit", 95.5, 10, "FallingRow", 93.25, numberBullet=4, space=1.5, delay=1.0,
             speed=30.0, **once)
    lv.obj("Heart", 100, GROUND + 0.6, "items/Heart")

    # A flame of each look where the hero stands, then flames over a pit: dormant while the hero is
    # over it, on a bank otherwise.
    for i, x in enumerate((106, 116, 126)):
        launcher(lv, f"Flame{i + 1}", x, GROUND + 4, "SuperFlame", x, effectChoose=i, **once)
    lv.obj("Heart", 118, GROUND + 0.6, "items/Heart")
    lv.pit(134, 137)
    lv.obj("DeadZone", 134, 0, "level/DeadZone")
    launcher(lv, "FlameOverPit", 135.5, GROUND + 4, "SuperFlame", 135.5, firstDelay=0.0, interval=0.2)

    # Last, a stone thrown at the hero from the right at its height: darts shoot it down.
    launcher(lv, "StoneToShootDown", 142.5, SHOT_Y, "Stone", 139, timeToLive=6.0, firstDelay=0.8, interval=5.0)

    # Low walls between the stations keep each one's shots to itself; the hero hops over them.
    for x in (18, 30, 42, 54, 66, 78, 102, 112, 122):
        lv.rocks(x, x + 1, GROUND, GROUND + 1)

    out = os.path.join(HERE, "bossshots.tmj")
    with open(out, "w") as f:
        json.dump(lv.to_json(), f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
