#!/usr/bin/env python3
"""Builds the world 1 maps (levelN.tmj beside this script) from the layouts in layoutN.py.

The layouts are kept as code so that a change (a pit one tile wider, a walker moved) is one line and
the map is rebuilt exactly, with every tile edge and every slope family placed by the same rules
the terrain tileset documents (docs/levels.md); levelkit.py holds those rules and the helpers the
layouts share. The maps stay ordinary Tiled maps: open them in the editor to look, try ideas with
`--map levels/world1/levelN.tmj --reload`, then carry the change back into the layout and rebuild:

    python3 assets/levels/world1/make_levels.py          # every level
    python3 assets/levels/world1/make_levels.py 3        # level 3 only
"""
import importlib
import json
import os
import sys

from levelkit import HERE, PENDING

LEVELS = [1, 2, 3, 4, 5, 6, 9]


def write(n):
    lv, camera = importlib.import_module("layout%d" % n).build()
    path = os.path.join(HERE, "level%d.tmj" % n)
    with open(path, "w") as f:
        json.dump(lv.to_json(camera), f, indent=1)
        f.write("\n")
    waiting = {}
    for o in lv.objects:
        if not o["type"] and o["name"] in PENDING:
            waiting[o["name"]] = waiting.get(o["name"], 0) + 1
    print("wrote", os.path.relpath(path),
          "".join("; %d %s (waiting for %s)" % (k, name, PENDING[name]) for name, k in sorted(waiting.items())))


def main():
    wanted = [int(a) for a in sys.argv[1:]] or LEVELS
    for n in wanted:
        if n not in LEVELS:
            sys.exit("make_levels: no layout for level %d (layouts: %s)" % (n, LEVELS))
        write(n)


if __name__ == "__main__":
    main()
