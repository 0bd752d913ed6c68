#!/usr/bin/env python3
"""Makes the small maps that check the level loader against every form the editor saves.

One reference map (JSON, CSV layer data) is written here; every other form is the same map saved
by the editor itself (tiled --export-map), so the test files are what designers really produce:
TMX with CSV, Base64, zlib, gzip and zstd layer data, an infinite map with chunks, XML and JSON
tilesets, and object templates in both forms. Run it again after changing the reference.

    QT_QPA_PLATFORM=offscreen python3 tools/maps/make_format_maps.py
"""
import base64, gzip, json, os, struct, subprocess, sys, zlib

OUT = os.path.join(os.path.dirname(__file__), "..", "..", "tests", "host", "level", "data", "formats")
TILE = 16          # pixels: a small tile size, to show that tile size does not change world units
MARGIN, SPACING = 1, 2

def png(path, width, height, pixel):
    """A plain RGBA PNG written without any picture library."""
    rows = b"".join(b"\0" + b"".join(struct.pack("4B", *pixel(x, y)) for x in range(width)) for y in range(height))
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))

COLOURS = [(60, 140, 70, 255), (150, 100, 60, 255), (220, 190, 80, 255), (90, 120, 200, 255)]

def sheet_pixel(x, y):
    """A 2x2 sheet of flat tiles with a margin and spacing; each tile has a darker mark in its top-left
    quarter so that flips and turns can be told apart in a picture."""
    step = TILE + SPACING
    cx, cy = x - MARGIN, y - MARGIN
    if cx < 0 or cy < 0 or cx % step >= TILE or cy % step >= TILE or cx // step > 1 or cy // step > 1:
        return (255, 0, 255, 0)
    r, g, b, a = COLOURS[(cy // step) * 2 + cx // step]
    lx, ly = cx % step, cy % step
    if lx < TILE // 2 and ly < TILE // 4:
        return (r // 3, g // 3, b // 3, 255)
    return (r, g, b, a)

def tileset():
    size = MARGIN * 2 + TILE * 2 + SPACING
    return {"type": "tileset", "version": "1.8", "tiledversion": "1.8.2", "name": "blocks",
            "tilewidth": TILE, "tileheight": TILE, "tilecount": 4, "columns": 2, "margin": MARGIN,
            "spacing": SPACING, "image": "sheet.png", "imagewidth": size, "imageheight": size,
            "tiles": [
                {"id": 0, "type": "ground", "objectgroup": {"type": "objectgroup", "name": "", "draworder": "index",
                  "objects": [{"id": 1, "x": 0, "y": 0, "width": TILE, "height": TILE, "rotation": 0,
                               "name": "", "type": "", "visible": True}], "opacity": 1, "visible": True, "x": 0, "y": 0}},
                {"id": 1, "type": "slope", "objectgroup": {"type": "objectgroup", "name": "", "draworder": "index",
                  "objects": [{"id": 1, "x": 0, "y": 0, "rotation": 0, "name": "", "type": "", "visible": True,
                               "polygon": [{"x": 0, "y": TILE}, {"x": TILE, "y": 0}, {"x": TILE, "y": TILE}]}],
                  "opacity": 1, "visible": True, "x": 0, "y": 0}},
                {"id": 2, "type": "flag", "animation": [{"tileid": 2, "duration": 200}, {"tileid": 3, "duration": 200}]},
                {"id": 3, "properties": [{"name": "oneWay", "type": "bool", "value": True}]},
            ]}

W, H = 8, 4
# Editor rows, top first. Flip bits on two cells: horizontal, and the diagonal + vertical (a turn).
GROUND = [0, 0, 0, 0, 0, 0, 0, 0,
          0, 0, 3, 0, 0, 4, 0, 0,
          0, 2, 0, 0, 0, 0, 0x80000001, 0,
          1, 1, 1, 0, 1, 1, 0x60000001, 1]

def layer_common(lid, name, kind):
    return {"id": lid, "name": name, "type": kind, "opacity": 1, "visible": True, "x": 0, "y": 0}

def reference_map(data_form):
    ground = dict(layer_common(2, "Ground", "tilelayer"), width=W, height=H, data=data_form(GROUND))
    if isinstance(ground["data"], tuple):
        ground["encoding"], ground["compression"], ground["data"] = ground["data"]
    group = dict(layer_common(1, "World", "group"), offsetx=0, offsety=0, tintcolor="#ffe0e0ff", opacity=0.9,
                 layers=[ground])
    objects = dict(layer_common(3, "Objects", "objectgroup"), draworder="topdown", objects=[
        {"id": 1, "template": "coin.tj", "x": 40, "y": 24},
        {"id": 2, "template": "coin.tj", "x": 72, "y": 24, "properties": [{"name": "value", "type": "int", "value": 5}]},
        {"id": 3, "gid": 3, "x": 96, "y": 48, "width": TILE, "height": TILE, "rotation": 0, "name": "Flag",
         "type": "", "visible": True},
        {"id": 4, "x": 0, "y": 0, "width": 32, "height": 16, "rotation": 0, "name": "Zone", "type": "Zone",
         "visible": True, "properties": [{"name": "note", "type": "string", "value": "two\nlines"}]},
    ])
    sky = dict(layer_common(4, "Sky", "imagelayer"), image="sheet.png", repeatx=True, parallaxx=0.5, offsety=-8)
    return {"type": "map", "version": "1.8", "tiledversion": "1.8.2", "orientation": "orthogonal",
            "renderorder": "right-down", "width": W, "height": H, "tilewidth": TILE, "tileheight": TILE,
            "infinite": False, "nextlayerid": 5, "nextobjectid": 5,
            "properties": [{"name": "music", "type": "string", "value": "level1"},
                           {"name": "gravity", "type": "float", "value": 1.5}],
            "tilesets": [{"firstgid": 1, "source": "blocks.tsj"}], "layers": [sky, group, objects]}

def raw_bytes(gids):
    return b"".join(struct.pack("<I", g) for g in gids)

def main():
    os.makedirs(OUT, exist_ok=True)
    size = MARGIN * 2 + TILE * 2 + SPACING
    png(os.path.join(OUT, "sheet.png"), size, size, sheet_pixel)
    write = lambda name, obj: json.dump(obj, open(os.path.join(OUT, name), "w"), indent=1)
    write("blocks.tsj", tileset())
    write("coin.tj", {"type": "template", "tileset": {"firstgid": 1, "source": "blocks.tsj"},
                      "object": {"gid": 4, "width": TILE, "height": TILE, "name": "Coin", "type": "Coin",
                                 "rotation": 0, "visible": True,
                                 "properties": [{"name": "value", "type": "int", "value": 1}]}})
    forms = {
        "csv": lambda g: g,
        "base64": lambda g: ("base64", "", base64.b64encode(raw_bytes(g)).decode()),
        "zlib": lambda g: ("base64", "zlib", base64.b64encode(zlib.compress(raw_bytes(g))).decode()),
        "gzip": lambda g: ("base64", "gzip", base64.b64encode(gzip.compress(raw_bytes(g))).decode()),
        "zstd": lambda g: ("base64", "zstd", base64.b64encode(
            subprocess.run(["zstd", "-q", "-c"], input=raw_bytes(g), capture_output=True, check=True).stdout).decode()),
    }
    for name, form in forms.items():
        write("ref-%s.tmj" % name, reference_map(form))
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    run = lambda *args: subprocess.run(["tiled", *args], env=env, check=True, capture_output=True)
    # The editor writes the TMX forms (keeping each layer format) and the XML tileset and template.
    run("--export-tileset", "tsx", os.path.join(OUT, "blocks.tsj"), os.path.join(OUT, "blocks.tsx"))
    for name in forms:
        run("--export-map", "tmx", os.path.join(OUT, "ref-%s.tmj" % name), os.path.join(OUT, "ref-%s.tmx" % name))
    # The compressed forms point at the XML tileset and template, as a designer working in XML has them.
    with open(os.path.join(OUT, "coin.tx"), "w") as f:
        f.write('<?xml version="1.0" encoding="UTF-8"?>\n<template>\n <tileset firstgid="1" source="blocks.tsx"/>\n'
                ' <object name="Coin" type="Coin" gid="4" width="%d" height="%d">\n  <properties>\n'
                '   <property name="value" type="int" value="1"/>\n  </properties>\n </object>\n</template>\n' % (TILE, TILE))
    for name in ("zlib", "gzip", "zstd"):
        path = os.path.join(OUT, "ref-%s.tmx" % name)
        text = open(path).read().replace('source="blocks.tsj"', 'source="blocks.tsx"').replace('"coin.tj"', '"coin.tx"')
        open(path, "w").write(text)
    # An infinite map: the same ground in one 16 x 16 chunk that starts left of and above the origin.
    inf = reference_map(forms["csv"])
    ground = inf["layers"][1]["layers"][0]
    cells = [0] * 256
    for row in range(H):
        for col in range(W):
            cells[(row + 2) * 16 + col + 3] = GROUND[row * W + col]
    inf["infinite"] = True
    ground.pop("data")
    ground.update(width=16, height=16, startx=-3, starty=-2, chunks=[{"x": -3, "y": -2, "width": 16, "height": 16, "data": cells}])
    write("ref-infinite.tmj", inf)
    run("--export-map", "tmx", os.path.join(OUT, "ref-infinite.tmj"), os.path.join(OUT, "ref-infinite.tmx"))
    print("wrote", sorted(os.listdir(OUT)))

if __name__ == "__main__":
    sys.exit(main())
