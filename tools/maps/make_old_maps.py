#!/usr/bin/env python3
"""Makes small maps in the editor's older forms, to check that the game draws them as the editor does.

Old map files (before the editor wrote "tilecount" and "columns") leave the sheet's tiles to be counted
from the picture, and may not give the picture's size either; their sheets are opaque pictures with a
colour key ("trans", here magenta) instead of see-through pixels. old-sheets.tmx has:

- an external tileset (old-sheet.tsx) with neither counts nor picture size, margin 2, spacing 1;
- an embedded one with the picture's size but no counts, drawn moved by its tileoffset;
- one tile layer in each layer data form: XML tiles, CSV, Base64, and Base64 packed with zlib, gzip
  and zstd.

The editor's picture beside it is made by its rasteriser (tmxrasterizer --no-smoothing,
old-sheets-editor.png), once, here; the tests only read it.

    QT_QPA_PLATFORM=offscreen python3 tools/maps/make_old_maps.py
"""
import base64, gzip, os, struct, subprocess, sys, zlib

OUT = os.path.join(os.path.dirname(__file__), "..", "..", "tests", "host", "render", "data", "maps")
TILE, MARGIN, SPACING, COLUMNS, ROWS = 16, 2, 1, 3, 2
KEY = (255, 0, 255)

def png_rgb(path, width, height, pixel):
    """A plain RGB PNG (no alpha channel: old sheets key a colour out instead)."""
    rows = b"".join(b"\0" + b"".join(struct.pack("3B", *pixel(x, y)) for x in range(width)) for y in range(height))
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))

COLOURS = [(60, 140, 70), (150, 100, 60), (220, 190, 80), (90, 120, 200), (200, 80, 90), (120, 200, 210)]

def sheet_pixel(x, y):
    """Flat tiles, each with a dark mark at its top-left and a keyed-out hole in its middle; the
    margin, the spacing and the leftover strip beyond the last whole tile are the key colour too."""
    step = TILE + SPACING
    cx, cy = x - MARGIN, y - MARGIN
    if cx < 0 or cy < 0 or cx % step >= TILE or cy % step >= TILE or cx // step >= COLUMNS or cy // step >= ROWS:
        return KEY
    r, g, b = COLOURS[(cy // step) * COLUMNS + cx // step]
    tx, ty = cx % step, cy % step
    if 6 <= tx < 10 and 6 <= ty < 10:
        return KEY
    if tx < 8 and ty < 4:
        return (r // 3, g // 3, b // 3)
    return (r, g, b)

# The sheet has room for part of one more column and row, which are not whole tiles.
SHEET_W = MARGIN + COLUMNS * (TILE + SPACING) + 9
SHEET_H = MARGIN + ROWS * (TILE + SPACING) + 5
MAP_W, MAP_H = 8, 7

def row_of(gid_at):
    return [gid_at(x) for x in range(MAP_W)]

def layer_gids(row, first):
    gids = [0] * (MAP_W * MAP_H)
    for x in range(MAP_W):
        gids[row * MAP_W + x] = first + (x + row) % (COLUMNS * ROWS) if (x + row) % 4 != 3 else 0
    return gids

def packed(gids, how):
    raw = b"".join(struct.pack("<I", g) for g in gids)
    if how == "zlib":
        raw = zlib.compress(raw)
    elif how == "gzip":
        raw = gzip.compress(raw, mtime=0)
    elif how == "zstd":
        raw = subprocess.run(["zstd", "-q", "-c"], input=raw, capture_output=True, check=True).stdout
    return base64.b64encode(raw).decode()

def data_xml(gids, form):
    if form == "xml":
        return "   <data>\n" + "".join('    <tile gid="%d"/>\n' % g for g in gids) + "   </data>"
    if form == "csv":
        rows = [",".join(str(g) for g in gids[r * MAP_W:(r + 1) * MAP_W]) for r in range(MAP_H)]
        return '   <data encoding="csv">\n' + ",\n".join(rows) + "\n   </data>"
    if form == "base64":
        return '   <data encoding="base64">\n    %s\n   </data>' % packed(gids, "")
    return '   <data encoding="base64" compression="%s">\n    %s\n   </data>' % (form, packed(gids, form))

def main():
    os.makedirs(OUT, exist_ok=True)
    png_rgb(os.path.join(OUT, "old-sheet.png"), SHEET_W, SHEET_H, sheet_pixel)
    with open(os.path.join(OUT, "old-sheet.tsx"), "w") as f:
        f.write('<?xml version="1.0" encoding="UTF-8"?>\n'
                '<tileset name="old" tilewidth="%d" tileheight="%d" spacing="%d" margin="%d">\n'
                ' <image source="old-sheet.png" trans="ff00ff"/>\n'
                '</tileset>\n' % (TILE, TILE, SPACING, MARGIN))
    forms = ["xml", "csv", "base64", "zlib", "gzip", "zstd"]
    layers = []
    for i, form in enumerate(forms):
        layers.append(' <layer name="%s" width="%d" height="%d">\n%s\n </layer>' %
                      (form, MAP_W, MAP_H, data_xml(layer_gids(i, 1), form)))
    # The embedded copy of the sheet, moved by its drawing offset, on the bottom row.
    first_b = 1 + COLUMNS * ROWS
    shifted = [0] * (MAP_W * MAP_H)
    for x in (1, 4):
        shifted[(MAP_H - 1) * MAP_W + x] = first_b + x % (COLUMNS * ROWS)
    layers.append(' <layer name="shifted" width="%d" height="%d">\n%s\n </layer>' %
                  (MAP_W, MAP_H, data_xml(shifted, "csv")))
    with open(os.path.join(OUT, "old-sheets.tmx"), "w") as f:
        f.write('<?xml version="1.0" encoding="UTF-8"?>\n'
                '<map version="1.0" orientation="orthogonal" renderorder="right-down" width="%d" height="%d" '
                'tilewidth="%d" tileheight="%d" backgroundcolor="#203040">\n'
                ' <tileset firstgid="1" source="old-sheet.tsx"/>\n'
                ' <tileset firstgid="%d" name="old-shifted" tilewidth="%d" tileheight="%d" spacing="%d" margin="%d">\n'
                '  <tileoffset x="3" y="-2"/>\n'
                '  <image source="old-sheet.png" trans="#ff00ff" width="%d" height="%d"/>\n'
                ' </tileset>\n%s\n</map>\n' %
                (MAP_W, MAP_H, TILE, TILE, first_b, TILE, TILE, SPACING, MARGIN, SHEET_W, SHEET_H, "\n".join(layers)))
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    subprocess.run(["tmxrasterizer", "--no-smoothing", os.path.join(OUT, "old-sheets.tmx"),
                    os.path.join(OUT, "old-sheets-editor.png")], env=env, check=True, capture_output=True)
    print("wrote old-sheet.png, old-sheet.tsx, old-sheets.tmx, old-sheets-editor.png")

if __name__ == "__main__":
    sys.exit(main())
