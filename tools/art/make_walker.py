#!/usr/bin/env python3
"""The shell walker and its pup: a squat creature under a domed, plated shell, its head poking out
ahead and a stubby tube on its back that spits bolts, lobs grenades and lets the pups out.

Poses (96x96 px, 64 per unit, feet on the bottom edge, facing right): idle, walk_1, walk_2,
attack (the head lunges with open jaws), throw (the back tube raised and flashing), spawn (the
shell's hatch open with a glow), hit, dead. The pup (pup_*) is the same creature at half size in
the same box: idle, walk_1, walk_2, hit, dead.

    python3 tools/art/make_walker.py
"""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from style import (EMBER, GOLD, INK, MOSS, PAPER, SLATE, STONE, UMBER, circle, ellipse, group,  # noqa: E402
                   line, path, polygon, rect, svg, write)

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
OUT = os.path.join(ROOT, "assets", "art", "enemies")
W = H = 96

# Its own colours from the palette: a moss-green shell with umber plates and a stone belly.
SHELL, PLATE, BELLY = MOSS, UMBER, STONE

POSES = ("idle", "walk_1", "walk_2", "attack", "throw", "spawn", "hit", "dead")
PUP_POSES = ("idle", "walk_1", "walk_2", "hit", "dead")


def head(pose):
    """The head on its neck, ahead of the shell; jaws open when it bites."""
    reach = {"attack": 3, "hit": -6}.get(pose, 0)
    items = [rect(62 + reach * 0.4, 58, 14, 12, BELLY, True, rx=5)]  # the neck
    items.append(ellipse(78 + reach, 60, 14, 11, BELLY, True))
    if pose == "attack":
        items.append(polygon([(80 + reach, 64), (93 + reach, 60), (93 + reach, 72), (80 + reach, 68)], EMBER, True))
        items.append(polygon([(86 + reach, 62), (89 + reach, 65), (92 + reach, 61)], PAPER))
    else:
        items.append(line([(82 + reach, 66), (90 + reach, 65)], 3))
    if pose in ("hit", "dead"):
        x, y, d = 80 + reach, 56, 3.5
        items += [line([(x - d, y - d), (x + d, y + d)], 3), line([(x - d, y + d), (x + d, y - d)], 3)]
    else:
        items += [ellipse(80 + reach, 56, 4.5, 5, PAPER, True), circle(81.5 + reach, 56.5, 2.2, INK),
                  line([(74 + reach, 50), (85 + reach, 52)], 3)]  # a heavy brow
    return items


def legs(pose):
    step = {"walk_1": 7, "walk_2": -7}.get(pose, 0)
    items = []
    for x, shift, colour in ((26, -step, SLATE), (58, step, BELLY)):
        items.append(rect(x + shift, 70, 14, 22, colour, True, rx=5))
        items.append(ellipse(x + 7 + shift, 92, 10, 4, SLATE, True))
    return items


def tube(pose):
    """The spitting tube on the back: raised and flashing when it throws."""
    angle = {"throw": 30, "spawn": -15}.get(pose, -20)
    items = [rect(20, 12, 12, 20, SLATE, True, rx=3), rect(18, 8, 16, 7, STONE, True, rx=2)]
    if pose == "throw":
        items.append(circle(26, 6, 6, GOLD, True))
        items.append(circle(26, 6, 2.5, PAPER))
    return [group(items, f"rotate({angle} 26 34)")]


def shell(pose):
    lift = -8 if pose == "spawn" else 0
    dome = [path("M 10 72 Q 12 26 46 24 Q 78 26 76 72 Z", SHELL, True)]
    plates = [path("M 24 64 Q 26 40 44 36", "none", True),
              path("M 46 36 Q 62 40 64 64", "none", True),
              polygon([(34, 48), (44, 42), (54, 48), (50, 58), (38, 58)], PLATE, True),
              ellipse(30, 40, 8, 5, PAPER).replace("/>", ' opacity="0.4"/>')]
    rim = [rect(6, 66, 74, 9, PLATE, True, rx=4)]
    items = rim + [group(dome + plates, f"translate(0 {lift})")]
    if pose == "spawn":
        # The hatch lifted off the rim, glowing inside.
        items.insert(1, ellipse(43, 66, 28, 6, GOLD, True))
    return items


def walker(pose):
    lean = {"attack": 6, "hit": -10}.get(pose, 0)
    figure = legs(pose) + shell(pose) + tube(pose) + head(pose)
    return [group(figure, f"rotate({lean} 48 94)")]


def dead(items):
    """On its back on the bottom edge, legs up."""
    return [group(items, "translate(0 4) rotate(180 48 48) translate(0 -4)")]


def posed(pose, scale=1.0):
    if pose == "dead":
        items = dead(legs("idle") + shell("idle") + tube("idle") + head("dead"))
    else:
        items = walker(pose)
    if scale != 1.0:
        # Smaller, on the same ground line and centre.
        items = [group(items, f"translate({48 * (1 - scale)} {96 * (1 - scale)}) scale({scale})")]
    return items


def main():
    os.makedirs(OUT, exist_ok=True)
    for pose in POSES:
        write(os.path.join(OUT, f"walker_{pose}.svg"), svg(W, H, posed(pose), f"walker {pose}"))
    for pose in PUP_POSES:
        write(os.path.join(OUT, f"pup_{pose}.svg"), svg(W, H, posed(pose, 0.5), f"walker pup {pose}"))


if __name__ == "__main__":
    main()
