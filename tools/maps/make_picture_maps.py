#!/usr/bin/env python3
"""Makes the small maps that check how the game draws a level against the editor's own picture.

Each map shows one part of drawing: a tile sheet with margin and spacing and the eight flip/turn
orientations, an image-collection tileset with pictures larger than a cell, tile objects (flipped,
scaled, turned), layer opacity, tint, offsets and group layers, image layers (repeated and offset),
tile animations, a map with 32-pixel tiles, parallax factors of every kind of layer with the map's
parallax origin, pictures of another size than the cell turned a quarter, and cells that are not
square. The reference pictures next to them are made by the editor's rasteriser (tmxrasterizer
--no-smoothing, <map>-editor.png), once, here; the tests only read them.

    QT_QPA_PLATFORM=offscreen python3 tools/maps/make_picture_maps.py [MAP ...]

Given map names, only those maps and their pictures are made again (the others stay as they are).
"""
import json, os, struct, subprocess, sys, zlib

OUT = os.path.join(os.path.dirname(__file__), "..", "..", "tests", "host", "render", "data", "maps")
TILE = 16

def png(path, width, height, pixel):
    """A plain RGBA PNG written without any picture library."""
    rows = b"".join(b"\0" + b"".join(struct.pack("4B", *pixel(x, y)) for x in range(width)) for y in range(height))
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))

COLOURS = [(60, 140, 70), (150, 100, 60), (220, 190, 80), (90, 120, 200),
           (200, 80, 90), (120, 200, 210), (170, 90, 190), (240, 240, 240)]

def marked(size, colour, x, y, see_through=False, size_y=None):
    """A flat tile with a dark bar along the top-left (wider than high), so that each of the eight
    flips and turns gives a different picture; optionally a half see-through band at the bottom."""
    size_y = size_y or size
    r, g, b = colour
    if x < size // 2 and y < size_y // 4:
        return (r // 3, g // 3, b // 3, 255)
    if see_through and y >= size_y * 3 // 4:
        return (r, g, b, 128)
    return (r, g, b, 255)

SHEET_MARGIN, SHEET_SPACING, SHEET_COLUMNS, SHEET_ROWS = 2, 1, 4, 2

def sheet_pixel(tile, tile_h=None):
    tile_h = tile_h or tile
    step_x, step_y = tile + SHEET_SPACING, tile_h + SHEET_SPACING
    def pixel(x, y):
        cx, cy = x - SHEET_MARGIN, y - SHEET_MARGIN
        if (cx < 0 or cy < 0 or cx % step_x >= tile or cy % step_y >= tile_h or cx // step_x >= SHEET_COLUMNS or
                cy // step_y >= SHEET_ROWS):
            return (255, 0, 255, 255)  # never drawn: shows at once if a tile is cut wrong
        index = (cy // step_y) * SHEET_COLUMNS + cx // step_x
        return marked(tile, COLOURS[index], cx % step_x, cy % step_y, see_through=index == 3, size_y=tile_h)
    return pixel

def sheet_size(tile, tile_h=None):
    tile_h = tile_h or tile
    return (SHEET_MARGIN * 2 + tile * SHEET_COLUMNS + SHEET_SPACING * (SHEET_COLUMNS - 1),
            SHEET_MARGIN * 2 + tile_h * SHEET_ROWS + SHEET_SPACING * (SHEET_ROWS - 1))

def sheet_tileset(name, image, tile, extra_tiles=None, tile_h=None):
    tile_h = tile_h or tile
    w, h = sheet_size(tile, tile_h)
    ts = {"name": name, "firstgid": 1, "tilewidth": tile, "tileheight": tile_h, "tilecount": SHEET_COLUMNS * SHEET_ROWS,
          "columns": SHEET_COLUMNS, "margin": SHEET_MARGIN, "spacing": SHEET_SPACING, "image": image,
          "imagewidth": w, "imageheight": h}
    if extra_tiles:
        ts["tiles"] = extra_tiles
    return ts

def layer(lid, name, kind, **more):
    out = {"id": lid, "name": name, "type": kind, "opacity": 1, "visible": True, "x": 0, "y": 0}
    out.update(more)
    return out

def tiles(lid, name, w, h, data, **more):
    return layer(lid, name, "tilelayer", width=w, height=h, data=data, **more)

def tile_object(oid, gid, x, y, w=TILE, h=TILE, rotation=0):
    return {"id": oid, "gid": gid, "x": x, "y": y, "width": w, "height": h, "rotation": rotation, "name": "",
            "type": "", "visible": True}

def map_of(w, h, tilesets, layers, tile=TILE, background=None, tile_h=None, **more):
    m = {"type": "map", "version": "1.8", "tiledversion": "1.8.2", "orientation": "orthogonal",
         "renderorder": "right-down", "width": w, "height": h, "tilewidth": tile, "tileheight": tile_h or tile,
         "infinite": False, "nextlayerid": 20, "nextobjectid": 50, "tilesets": tilesets, "layers": layers}
    if background:
        m["backgroundcolor"] = background
    m.update(more)
    return m

H_, V_, D_ = 0x80000000, 0x40000000, 0x20000000
FLIPS = [0, H_, V_, H_ | V_, D_, D_ | H_, D_ | V_, D_ | H_ | V_]

def maps():
    out = {}
    sheet = sheet_tileset("marks", "marks.png", TILE)
    # The eight orientations of one tile, every tile of the sheet, and a turned see-through tile.
    out["flips"] = map_of(8, 3, [sheet], [tiles(1, "Tiles", 8, 3,
        [1 | f for f in FLIPS] + list(range(1, 9)) + [4 | f for f in FLIPS])])
    # A tileset of separate pictures: cell-sized ones and larger ones standing on their cell.
    collection = {"name": "pieces", "firstgid": 1, "tilewidth": 32, "tileheight": 48, "tilecount": 3, "columns": 0,
                  "margin": 0, "spacing": 0, "grid": {"orientation": "orthogonal", "width": 1, "height": 1},
                  "tiles": [{"id": 0, "image": "piece-small.png", "imagewidth": 16, "imageheight": 16},
                            {"id": 1, "image": "piece-wide.png", "imagewidth": 32, "imageheight": 32},
                            {"id": 2, "image": "piece-tall.png", "imagewidth": 16, "imageheight": 48}]}
    out["collection"] = map_of(6, 4, [collection], [tiles(1, "Pieces", 6, 4,
        [0, 0, 0, 0, 0, 0,
         0, 0, 0, 0, 0, 0,
         1, 0, 0, 0, 0, 1,
         1, 2, 0, 3, 1 | H_, 1 | V_])])
    # Tile objects: as placed, mirrored, stretched, turned a quarter and a bit.
    out["objects"] = map_of(10, 4, [sheet], [layer(1, "Things", "objectgroup", draworder="index", objects=[
        tile_object(1, 1, 0, 16), tile_object(2, 1 | H_, 16, 16), tile_object(3, 1 | V_, 32, 16),
        tile_object(4, 1 | H_ | V_, 48, 16), tile_object(5, 2, 64, 48, 32, 32), tile_object(6, 3, 96, 32, 32, 16),
        tile_object(7, 5, 112, 32, rotation=90), tile_object(8, 6, 128, 48, rotation=180),
        tile_object(9, 7, 136, 56, rotation=30), tile_object(10, 4, 0, 64, 24, 16)])])
    # Opacity, tint, offsets, groups, and the order of tile, image and object layers.
    out["layers"] = map_of(8, 4, [sheet], [
        tiles(1, "Back", 8, 4, [8] * 32),
        layer(2, "Band", "imagelayer", image="band.png", offsetx=0, offsety=20, opacity=0.75),
        tiles(3, "Faded", 8, 4, [0] * 8 + [1] * 8 + [0] * 16, opacity=0.5),
        # (No see-through tile under the tint: the editor also pulls a pixel's see-through part
        # towards the tint colour, the game tints the colour only.)
        tiles(4, "Tinted", 8, 4, [0] * 16 + [2, 3, 5, 5, 6, 7, 2, 3] + [0] * 8, tintcolor="#ff8060"),
        layer(5, "World", "group", offsetx=8, offsety=-4, opacity=0.8, tintcolor="#c0ffc0", layers=[
            tiles(6, "Shifted", 8, 4, [0] * 24 + [1, 0, 5, 0, 6, 0, 7, 0], offsetx=3, offsety=2)]),
        layer(7, "Over", "objectgroup", draworder="index", objects=[tile_object(1, 5, 48, 32, 32, 32)]),
    ])
    # Image layers placed with offsets, see-through, over the map's background colour (which the
    # rasteriser leaves out: the test lays its picture over that colour). It draws no repeats, so
    # repeated image layers are checked by the test on their own.
    out["images"] = map_of(8, 6, [], [
        layer(1, "Sky", "imagelayer", image="stripe.png"),
        layer(2, "Hills", "imagelayer", image="band.png", offsetx=5, offsety=40),
        layer(3, "Pole", "imagelayer", image="piece-tall.png", offsetx=100, offsety=3),
        layer(4, "Sign", "imagelayer", image="piece-wide.png", offsetx=20, offsety=6, opacity=0.6),
    ], background="#203040")
    # Animated tiles show their first frame in a still picture.
    anim = sheet_tileset("marks", "marks.png", TILE, [
        {"id": 4, "animation": [{"tileid": 4, "duration": 100}, {"tileid": 6, "duration": 100}]},
        {"id": 1, "animation": [{"tileid": 2, "duration": 300}, {"tileid": 0, "duration": 100}]}])
    out["animated"] = map_of(4, 2, [anim], [tiles(1, "Tiles", 4, 2, [5, 2, 5 | H_, 1, 2, 2, 8, 5])])
    # Any tile size: 32-pixel tiles play like 16-pixel ones, one world unit each.
    out["large"] = map_of(4, 2, [sheet_tileset("big", "marks32.png", 32)],
                          [tiles(1, "Tiles", 4, 2, [1, 2 | H_, 3 | D_, 4, 5, 6, 7 | V_, 8])], tile=32)
    # Parallax factors move layers against the camera in play; a still picture shows them as placed.
    far = tiles(1, "Far", 8, 3, list(range(1, 9)) * 3, parallaxx=0.5, parallaxy=0.25)
    out["parallax"] = map_of(8, 3, [sheet], [far, layer(2, "Near", "imagelayer", image="band.png", parallaxx=2)])
    # A tileset's drawing offset moves its tiles, in a layer and as objects. (A moved tile is a
    # sprite over its layer, where the editor draws the next cells over it: none overlap it here.)
    moved = dict(sheet_tileset("moved", "marks.png", TILE), firstgid=9, tileoffset={"x": 3, "y": -5})
    out["tileoffset"] = map_of(4, 3, [sheet, moved], [
        tiles(1, "Tiles", 4, 3, [0, 0, 0, 0, 9, 0, 10, 0, 1, 11 | H_, 0, 12]),
        layer(2, "Things", "objectgroup", draworder="index", objects=[tile_object(1, 13, 40, 16)])])
    pieces = {"name": "pieces", "firstgid": 9, "tilewidth": 32, "tileheight": 48, "tilecount": 3, "columns": 0,
              "margin": 0, "spacing": 0, "grid": {"orientation": "orthogonal", "width": 1, "height": 1},
              "tiles": [{"id": 0, "image": "piece-small.png", "imagewidth": 16, "imageheight": 16},
                        {"id": 1, "image": "piece-wide.png", "imagewidth": 32, "imageheight": 32},
                        {"id": 2, "image": "piece-tall.png", "imagewidth": 16, "imageheight": 48}]}
    WIDE, TALL = 10, 11
    # Parallax factors of every kind of layer, groups multiplying their children's, lined up at the
    # map's parallax origin (its middle here): a view centred there shows the map as placed.
    far = tiles(1, "Far", 10, 6, [0] * 40 + [0] * 9 + [TALL] + list(range(1, 9)) + [0, 0], parallaxx=0.5, parallaxy=0.5)
    out["parallax-origin"] = map_of(10, 6, [sheet, pieces], [
        far,
        layer(2, "Hills", "imagelayer", image="band.png", parallaxx=2),
        layer(3, "Things", "group", parallaxx=0.5, layers=[
            layer(4, "Props", "objectgroup", draworder="index", parallaxx=0.5, parallaxy=0.5, objects=[
                tile_object(1, 2, 16, 48), tile_object(2, 3 | H_, 32, 32), tile_object(3, WIDE, 64, 48, 32, 32)])]),
    ], background="#203040", parallaxoriginx=80, parallaxoriginy=48)
    # Pictures of another size than the cell, swapped across (turned a quarter, mirrored or not):
    # they stand on their cell's bottom-left corner with width and height swapped.
    D = D_
    turned = [0] * (16 * 8)
    for i, f in enumerate([0, H_, V_, H_ | V_]):
        turned[3 * 16 + 2 * i] = TALL | f
    turned[3 * 16 + 8], turned[3 * 16 + 11] = WIDE | D, WIDE | D | H_
    for i, f in enumerate([D, D | H_, D | V_, D | H_ | V_]):
        turned[7 * 16 + 4 * i] = TALL | f
    out["turned-pieces"] = map_of(16, 8, [dict(pieces, firstgid=1)], [
        tiles(1, "Pieces", 16, 8, [g - 8 if g else 0 for g in turned]),
        layer(2, "Things", "objectgroup", draworder="index", objects=[tile_object(1, (TALL - 8) | D | H_, 112, 80, 16, 48)])])
    # Cells twice as wide as high: a world unit is a cell's width along both axes, so pictures keep
    # their shape; turned tiles, tile objects, image layers and larger pictures on such a grid.
    flat_sheet = sheet_tileset("flat", "marks-flat.png", 32, tile_h=16)
    flat_pieces = dict(pieces, firstgid=9)
    flat = [0] * 36
    flat[0:6] = [1, 2, 3, 4, 5, 6]
    flat[6:12] = [7, 8, 1 | H_, 1 | V_, 1 | H_ | V_, 4 | D_]
    flat[30:34] = [1 | D, 1 | D | H_, 1 | D | V_, 1 | D | H_ | V_]
    flat[35] = TALL
    out["flat-cells"] = map_of(6, 6, [flat_sheet, flat_pieces], [
        tiles(1, "Tiles", 6, 6, flat),
        layer(2, "Things", "objectgroup", draworder="index", objects=[
            tile_object(1, 2, 0, 64, 32, 16), tile_object(2, 3, 64, 64, 64, 32)]),
        layer(3, "Band", "imagelayer", image="band.png", offsetx=130, offsety=34),
    ], tile=32, tile_h=16)
    return out

def main():
    os.makedirs(OUT, exist_ok=True)
    png(os.path.join(OUT, "marks.png"), *sheet_size(TILE), sheet_pixel(TILE))
    png(os.path.join(OUT, "marks32.png"), *sheet_size(32), sheet_pixel(32))
    png(os.path.join(OUT, "marks-flat.png"), *sheet_size(32, 16), sheet_pixel(32, 16))
    png(os.path.join(OUT, "piece-small.png"), 16, 16, lambda x, y: marked(16, (250, 150, 40), x, y))
    png(os.path.join(OUT, "piece-wide.png"), 32, 32, lambda x, y: marked(32, (40, 160, 250), x, y, see_through=True))
    png(os.path.join(OUT, "piece-tall.png"), 16, 48, lambda x, y: marked(16, (230, 60, 160), x, y))
    png(os.path.join(OUT, "band.png"), 40, 12, lambda x, y: (255, 255, 255, 255) if (x // 4 + y // 4) % 2 else (30, 30, 30, 200))
    png(os.path.join(OUT, "stripe.png"), 12, 10, lambda x, y: (80, 90 + 10 * y, 160, 255) if x < 9 else (0, 0, 0, 0))
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    only = sys.argv[1:]
    for name, m in maps().items():
        if only and name not in only:
            continue
        path = os.path.join(OUT, name + ".tmj")
        json.dump(m, open(path, "w"), indent=1)
        subprocess.run(["tmxrasterizer", "--no-smoothing", path, os.path.join(OUT, name + "-editor.png")],
                       env=env, check=True, capture_output=True)
    # The animated map a little later: each animation on the frame it shows after 350 ms.
    if only and "animated" not in only:
        return 0
    subprocess.run(["tmxrasterizer", "--no-smoothing", "--advance-animations", "350", os.path.join(OUT, "animated.tmj"),
                    os.path.join(OUT, "animated-350ms-editor.png")], env=env, check=True, capture_output=True)
    print("wrote", sorted(os.listdir(OUT)))

if __name__ == "__main__":
    sys.exit(main())
