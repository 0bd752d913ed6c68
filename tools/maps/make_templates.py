#!/usr/bin/env python3
"""Makes the object templates a level designer places from the editor's Templates panel.

Each template (assets/levels/templates/<Name>.tx) is a tile object of prefabs.tsx, an image
collection holding each prefab's own picture (the first picture of its prefab file, at the size
the game draws it), and names its prefab as its type. The game places the prefab of such a tile
object where its picture then covers the tile's (docs/levels.md), so what the editor shows is
where the object plays. Run it again after a prefab's picture, size or pivot changed:

    python3 tools/maps/make_templates.py
"""
import json, os, re, sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets")
OUT = os.path.join(ROOT, "levels", "templates")
PIXELS_PER_UNIT = 64

# The prefabs designers place most; each gets a template named after the prefab.
PREFABS = ["items/Coin", "level/Checkpoint", "level/FinishFlag",
           "enemies/Archer", "enemies/Bat", "enemies/Bomber", "enemies/Fish", "enemies/Grenadier",
           "enemies/Minion", "enemies/Summoner", "enemies/Swordsman"]

def picture(prefab):
    """The prefab's first picture with a size: (svg path under assets, size in units)."""
    with open(os.path.join(ROOT, "prefabs", prefab + ".json")) as f:
        root = json.load(f)
    def find(o):
        for c in o.get("components", []):
            if c.get("type") == "SpriteRenderer" and c.get("sprite") and c.get("size"):
                return c["sprite"], c["size"]
        for child in o.get("children", []):
            found = find(child)
            if found:
                return found
        return None
    found = find(root)
    if not found:
        raise SystemExit("prefab %s has no picture with a size" % prefab)
    return found

def svg_size(path):
    with open(os.path.join(ROOT, path)) as f:
        head = f.read(2000)
    tag = re.search(r"<svg[^>]*>", head).group(0)
    w = re.search(r'\swidth="([\d.]+)"', tag)
    h = re.search(r'\sheight="([\d.]+)"', tag)
    return int(float(w.group(1))), int(float(h.group(1)))

def number(v):
    return ("%d" % v) if v == int(v) else ("%g" % v)

def main():
    os.makedirs(OUT, exist_ok=True)
    tiles = []
    for i, prefab in enumerate(PREFABS):
        sprite, size = picture(prefab)
        tiles.append((i, prefab, sprite, size, svg_size(sprite)))
    most_w = max(t[4][0] for t in tiles)
    most_h = max(t[4][1] for t in tiles)
    with open(os.path.join(OUT, "prefabs.tsx"), "w") as f:
        f.write('<?xml version="1.0" encoding="UTF-8"?>\n'
                '<tileset version="1.8" tiledversion="1.8.2" name="prefabs" tilewidth="%d" tileheight="%d" '
                'tilecount="%d" columns="0">\n' % (most_w, most_h, len(tiles)))
        f.write(' <grid orientation="orthogonal" width="1" height="1"/>\n')
        for i, prefab, sprite, _, (w, h) in tiles:
            f.write(' <tile id="%d" type="%s">\n  <image width="%d" height="%d" source="../../%s"/>\n </tile>\n' %
                    (i, prefab, w, h, sprite))
        f.write('</tileset>\n')
    for i, prefab, _, size, _ in tiles:
        name = prefab.split("/")[-1]
        with open(os.path.join(OUT, name + ".tx"), "w") as f:
            f.write('<?xml version="1.0" encoding="UTF-8"?>\n<template>\n'
                    ' <tileset firstgid="1" source="prefabs.tsx"/>\n'
                    ' <object name="%s" type="%s" gid="%d" width="%s" height="%s"/>\n</template>\n' %
                    (name, prefab, i + 1, number(size[0] * PIXELS_PER_UNIT), number(size[1] * PIXELS_PER_UNIT)))
    print("wrote prefabs.tsx and %d templates in %s" % (len(tiles), os.path.normpath(OUT)))

if __name__ == "__main__":
    sys.exit(main())
