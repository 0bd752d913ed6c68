#!/usr/bin/env python3
"""Draws the terrain tiles (assets/art/tiles/*.svg) and writes the Tiled tileset that lists them
(assets/levels/tiles/terrain.tsj) with each tile's collision shape.

Pictures and collision shapes come from the same surface lines, so a slope's grass, outline and
collider always agree. Slopes keep their true angle (20, 45, 60 degrees) and start or end
part-way through a tile where needed, so that every family begins and ends on flat ground at a
tile corner; see docs/levels.md for how the tiles of a family are placed.

Run from anywhere: python3 tools/art/make_tiles.py; then tools/render_tiles.sh for the PNGs.
"""
import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from style import *  # noqa: E402,F403

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
ART = os.path.join(ROOT, "assets", "art", "tiles")
TILESET = os.path.join(ROOT, "assets", "levels", "tiles", "terrain.tsj")

GRASS = 16 / TILE   # grass band, measured vertically so it joins across tiles of any slope
SCALLOP = 5 / TILE  # depth of the scallops along the grass's lower edge
SCALLOP_PERIOD = 16 / TILE  # divides the tile width, so scallops line up across tiles
SHADE = 4 / TILE    # the darker lower edge of the grass
LINE = OUTLINE / TILE
PEBBLES = [(15, 42, 5, 3), (44, 30, 4, 2.5), (50, 54, 6, 3.5), (27, 56, 3.5, 2.2), (8, 24, 3, 2)]


def profile_samples(profile, reach):
    """Points along the surface every quarter px, plus flat run-outs of `reach` past both ends
    (every family meets flat ground, so that is what lies beyond its edges)."""
    step = 0.25 / TILE
    count = int(reach / step) + 1
    pts = [(profile[0][0] - reach + i * step, profile[0][1]) for i in range(count)]
    for (ax, ay), (bx, by) in zip(profile, profile[1:]):
        n = max(1, int(math.hypot(bx - ax, by - ay) / step))
        pts += [(ax + (bx - ax) * i / n, ay + (by - ay) * i / n) for i in range(n)]
    end = profile[-1]
    pts += [(end[0] + i * step, end[1]) for i in range(count)]
    return pts


def below(profile, depth, scallop=0.0):
    """The line `depth` below the surface measured square to it (the lowest points within
    `depth` of the surface), so a band keeps one thickness on every slope, rounds over crests
    and still meets the flat tiles exactly at tile edges. Optional scallops hang below it."""
    samples = profile_samples(profile, depth)
    width = profile[-1][0]
    xs = sorted({x for x, _ in profile} | {i / TILE for i in range(int(round(width * TILE)) + 1)})
    out = []
    for x in xs:
        y = min(py - math.sqrt(max(depth * depth - (x - px) ** 2, 0.0))
                for px, py in samples if abs(px - x) <= depth)
        y -= scallop * abs(math.sin(math.pi * x / SCALLOP_PERIOD))
        out.append((x, y))
    return out


def between(upper, lower):
    return upper + list(reversed(lower))


def to_cell(poly, col, row):
    """Family units (y up; row r spans r-1..r, so 0 is the top of the bottom row) to tile-local
    px (y down)."""
    return [((x - col) * TILE, (row - y) * TILE) for x, y in poly]


def inside(pt, poly):
    x, y = pt
    hit = False
    for i, (ax, ay) in enumerate(poly):
        bx, by = poly[i - 1]
        if (ay > y) != (by > y) and x < ax + (bx - ax) * (y - ay) / (by - ay):
            hit = not hit
    return hit


def is_convex(poly):
    sign = 0
    for i in range(len(poly)):
        a, b, c = poly[i - 2], poly[i - 1], poly[i]
        cross = (b[0] - a[0]) * (c[1] - b[1]) - (b[1] - a[1]) * (c[0] - b[0])
        if abs(cross) > 1e-9:
            if sign and (cross > 0) != (sign > 0):
                return False
            sign = cross
    return True


def cell_shapes(profile, width, col, row):
    """Clipped shapes of one cell of a surface family, in tile px."""
    depth = -1.0
    solid = profile + [(width, depth), (0, depth)]
    clip = lambda poly: clip_to_rect(to_cell(poly, col, row), 0, 0, TILE, TILE)  # noqa: E731
    grass_bottom = below(profile, GRASS, SCALLOP)
    return {
        "solid": clip(solid),
        "grass": clip(between(profile, grass_bottom)),
        "shade": clip(between(below(profile, GRASS - SHADE, SCALLOP), grass_bottom)),
        "ink": clip(between(profile, below(profile, LINE))),
        "deep": clip(below(profile, GRASS + SCALLOP + 3 / TILE) + [(width, depth), (0, depth)]),
    }


def dirt_items(shapes):
    items = [polygon(shapes["solid"], EARTH)] if shapes["solid"] else []
    deep = shapes["deep"]
    for cx, cy, rx, ry in PEBBLES:
        corners = [(cx - rx, cy - ry), (cx + rx, cy - ry), (cx - rx, cy + ry), (cx + rx, cy + ry)]
        if deep and all(inside(p, deep) for p in corners) and cx + rx < TILE and cy + ry < TILE:
            items.append(ellipse(cx, cy, rx, ry, UMBER))
    for key, colour in (("grass", LEAF), ("shade", MOSS), ("ink", INK)):
        if shapes[key]:
            items.append(polygon(shapes[key], colour))
    return items


def side_items(side, surface_y):
    """An exposed cliff face: darker dirt and the outline down the open side."""
    x_ink, x_shade = (0, OUTLINE) if side == "left" else (TILE - OUTLINE, TILE - OUTLINE - 6)
    return [rect(x_shade, surface_y, 6, TILE - surface_y, UMBER),
            rect(x_ink, surface_y, OUTLINE, TILE - surface_y, INK)]


# ---------------------------------------------------------------- families of surface tiles

def slope_family(angle_deg, rise):
    """A slope of true angle rising `rise` rows, starting part-way through its first column so that
    it ends exactly at a column edge. Profile in units: flat at 0, then up to `rise`."""
    run = rise / math.tan(math.radians(angle_deg))
    width = math.ceil(run - 1e-9)
    start = width - run
    profile = [(0.0, 0.0)] + ([(start, 0.0)] if start > 1e-9 else []) + [(float(width), float(rise))]
    return profile, width


def mirrored(profile, width):
    return [(width - x, y) for x, y in reversed(profile)]


def family_tiles(name, profile, width, rows):
    """Every cell of a family that is neither empty nor plain fill, named left to right, bottom
    to top: name_1, name_2, ..."""
    tiles = []
    tiles_fill = []
    for col in range(width):
        for row in range(rows):
            s = cell_shapes(profile, width, col, row)
            if not s["solid"]:
                continue  # open air
            full = abs(area(s["solid"]) - TILE * TILE) < 1e-6
            if full and not s["grass"]:
                tiles_fill.append((col, row))  # plain fill: the "ground_fill" tile
                continue
            tiles.append({"col": col, "row": row, "shapes": s})
    tiles.sort(key=lambda t: (t["col"], t["row"]))
    for i, t in enumerate(tiles, 1):
        t["name"] = f"{name}_{i}"
    return tiles, tiles_fill


def collision(shapes):
    solid = shapes["solid"]
    if abs(area(solid) - TILE * TILE) < 1e-6:
        return [{"shape": "rect", "x": 0, "y": 0, "w": TILE, "h": TILE}]
    assert is_convex(solid), "slope collider must be convex"
    return [{"shape": "polygon", "points": solid}]


# ---------------------------------------------------------------- one-off tiles

def rock_items():
    return [
        rect(1.5, 1.5, 61, 61, STONE, True, rx=7),
        path("M8 50 Q10 57 18 57 L50 57 Q57 57 57 49 L57 22 Q53 38 40 44 Q24 50 8 50 Z", SLATE),
        line([(18, 14), (26, 22), (24, 30)], width=2.5),
        line([(44, 40), (50, 46)], width=2.5),
        ellipse(18, 9.5, 7, 2.5, PAPER),
        rect(1.5, 1.5, 61, 61, "none", True, rx=7),
    ]


def oneway_items():
    return [
        rect(1.5, 1.5, 61, 15, GOLD, True, rx=3),
        line([(8, 7.5), (26, 7.5)], width=2, color=UMBER),
        line([(34, 11), (56, 11)], width=2, color=UMBER),
        circle(7.5, 12, 1.8, UMBER),
        circle(56.5, 5.5, 1.8, UMBER),
    ]


def block_items():
    star = []
    for i in range(8):  # a four-pointed throwing star
        a = math.radians(i * 45 - 90)
        r = 17 if i % 2 == 0 else 6
        star.append((32 + r * math.cos(a), 32 + r * math.sin(a)))
    return [
        rect(1.5, 1.5, 61, 61, GOLD, True, rx=6),
        path("M6 52 L6 58 L58 58 L58 6 L52 6 L52 52 Z", UMBER),
        path("M6 6 L56 6 L52 10 L10 10 L10 54 L6 58 Z", PAPER),
        polygon(star, PAPER, True),
        circle(32, 32, 3.5, INK),
        *[circle(x, y, 2.5, UMBER) for x, y in ((14, 14), (50, 14), (14, 50), (50, 50))],
        rect(1.5, 1.5, 61, 61, "none", True, rx=6),
    ]


# ---------------------------------------------------------------- assembling the set

def slope_families():
    """Each slope family: its name, size in tiles, rise, and which tile goes in which cell
    (col from the left, row 0 = the ground row it starts on, counting up). Cells not listed are
    empty above the surface or plain ground_fill below it."""
    families = []
    for angle, rise in ((20, 1), (45, 1), (60, 2)):
        up, width = slope_family(angle, rise)
        for direction, profile in (("up", up), ("down", mirrored(up, width))):
            name = f"slope{angle}_{direction}"
            tiles, fill = family_tiles(name, profile, width, rise + 1)
            families.append({"name": name, "width": width, "rise": rise if direction == "up" else -rise,
                             "tiles": tiles, "fill": fill})
    return families


def layout_text(family):
    """The family drawn as a small grid, top row first: names of the placed tiles or '.'/'#'."""
    rows = max(t["row"] for t in family["tiles"]) + 1
    grid = [["." for _ in range(family["width"])] for _ in range(rows)]
    for col, row in family["fill"]:
        grid[row][col] = "#"
    for t in family["tiles"]:
        grid[t["row"]][t["col"]] = t["name"].rsplit("_", 1)[1]
    return grid

def build_tiles():
    flat = [(0.0, 0.0), (1.0, 0.0)]
    top = cell_shapes(flat, 1, 0, 0)
    fill = {"solid": [(0, 0), (TILE, 0), (TILE, TILE), (0, TILE)], "grass": [], "shade": [], "ink": [],
            "deep": [(0, 0), (TILE, 0), (TILE, TILE), (0, TILE)]}
    full = [{"shape": "rect", "x": 0, "y": 0, "w": TILE, "h": TILE}]
    tiles = [
        {"name": "ground_top", "type": "ground", "items": dirt_items(top), "collision": full},
        {"name": "ground_fill", "type": "ground", "items": dirt_items(fill), "collision": full},
        {"name": "ground_top_left", "type": "ground",
         "items": dirt_items(top) + side_items("left", 0), "collision": full},
        {"name": "ground_top_right", "type": "ground",
         "items": dirt_items(top) + side_items("right", 0), "collision": full},
        {"name": "ground_fill_left", "type": "ground",
         "items": dirt_items(fill) + side_items("left", 0), "collision": full},
        {"name": "ground_fill_right", "type": "ground",
         "items": dirt_items(fill) + side_items("right", 0), "collision": full},
    ]
    for family in slope_families():
        for t in family["tiles"]:
            tiles.append({"name": t["name"], "type": "slope", "items": dirt_items(t["shapes"]),
                          "collision": collision(t["shapes"])})
    tiles += [
        {"name": "oneway", "type": "oneway", "items": oneway_items(),
         "collision": [{"shape": "rect", "x": 0, "y": 0, "w": TILE, "h": 12}],
         "properties": [{"name": "oneWay", "type": "bool", "value": True}]},
        {"name": "block", "type": "block", "items": block_items(), "collision": full,
         "properties": [{"name": "block", "type": "bool", "value": True}]},
        {"name": "rock", "type": "rock", "items": rock_items(), "collision": full},
    ]
    return tiles


def number(v):
    """Tiled writes whole numbers without a fraction; matching it keeps re-saves diff-free."""
    v = round(v, 4)
    return int(v) if v == int(v) else v


def tiled_object(obj_id, c):
    base = {"height": 0, "id": obj_id, "name": "", "rotation": 0, "type": "", "visible": True,
            "width": 0, "x": 0, "y": 0}
    if c["shape"] == "rect":
        base.update(height=c["h"], width=c["w"], x=c["x"], y=c["y"])
    else:
        base["polygon"] = [{"x": number(x), "y": number(y)} for x, y in c["points"]]
    return base


def tileset_json(tiles):
    entries = []
    for i, t in enumerate(tiles):
        props = [{"name": "svg", "type": "string", "value": f"art/tiles/{t['name']}.svg"}]
        props += t.get("properties", [])
        entries.append({
            "id": i,
            "image": f"png/{t['name']}.png",
            "imageheight": TILE,
            "imagewidth": TILE,
            "objectgroup": {"draworder": "index", "name": "", "opacity": 1,
                            "type": "objectgroup", "visible": True, "x": 0, "y": 0,
                            "objects": [tiled_object(n + 1, c) for n, c in enumerate(t["collision"])]},
            "properties": sorted(props, key=lambda p: p["name"]),
            "type": t["type"],
        })
    return {
        "columns": 0, "grid": {"height": 1, "orientation": "orthogonal", "width": 1},
        "margin": 0, "name": "terrain", "spacing": 0, "tilecount": len(tiles),
        "tiledversion": "1.8.2", "tileheight": TILE, "tiles": entries, "tilewidth": TILE,
        "type": "tileset", "version": "1.8",
    }


def main():
    os.makedirs(ART, exist_ok=True)
    tiles = build_tiles()
    for t in tiles:
        write(os.path.join(ART, t["name"] + ".svg"), svg(TILE, TILE, t["items"], t["name"]))
    with open(TILESET, "w") as f:
        json.dump(tileset_json(tiles), f, indent=1, sort_keys=True)
        f.write("\n")
    for i, t in enumerate(tiles):
        print(f"{i:3d} {t['name']}")
    for family in slope_families():
        print(family["name"], "width", family["width"], "rise", family["rise"])
        for row in reversed(layout_text(family)):
            print("   ", " ".join(f"{c:>4}" for c in row))


if __name__ == "__main__":
    main()
