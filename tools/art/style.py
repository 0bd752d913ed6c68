"""The art style shared by every picture generator: palette, outline width, SVG helpers.

One world unit is one tile is 64 px in the source SVG. Every shape is filled with a palette
colour and outlined in INK at OUTLINE px; tiles draw their outlines as filled bands so that they
can be clipped to the tile square exactly (the game's SVG loader has no clip paths).
"""

TILE = 64       # px per world unit
OUTLINE = 3     # px, the one outline width of every picture

INK = "#2B2238"     # outlines, eyes
PAPER = "#F7F3E8"   # highlights, eye whites, dust, snow
SKY = "#BEE3F0"     # sky
MIST = "#8DB0D6"    # far mountains
LEAF = "#78C150"    # grass, near hills (lit)
MOSS = "#4A9448"    # grass shade, near hills (shade)
EARTH = "#B9784A"   # dirt
UMBER = "#7F4E35"   # dark dirt, pebbles, wood grain
STONE = "#9C9FB5"   # rock
SLATE = "#62657F"   # rock shade, ninja trim
INDIGO = "#3D4E9A"  # the ninja's suit
NIGHT = "#2C3770"   # the ninja's far arm and leg, a step darker to read behind the body
EMBER = "#D8463B"   # the ninja's headband and scarf
GOLD = "#F0B648"    # bump blocks, platform planks
SKIN = "#F1C29A"    # the ninja's face and hands
PLUM = "#6E3F86"    # the third character's robe

PALETTE = {
    "ink": INK, "paper": PAPER, "sky": SKY, "mist": MIST, "leaf": LEAF, "moss": MOSS,
    "earth": EARTH, "umber": UMBER, "stone": STONE, "slate": SLATE, "indigo": INDIGO, "night": NIGHT,
    "ember": EMBER, "gold": GOLD, "skin": SKIN,
}


def fmt(v):
    """Short, stable number text: two decimals, no trailing zeros."""
    text = f"{v:.2f}".rstrip("0").rstrip(".")
    return "0" if text in ("-0", "") else text


def points(pts):
    return " ".join(f"{fmt(x)},{fmt(y)}" for x, y in pts)


def polygon(pts, fill, stroke=None):
    extra = stroke_attrs(stroke)
    return f'<polygon points="{points(pts)}" fill="{fill}"{extra}/>'


def path(d, fill, stroke=None, extra=""):
    return f'<path d="{d}" fill="{fill}"{stroke_attrs(stroke)}{extra}/>'


def circle(cx, cy, r, fill, stroke=None):
    return f'<circle cx="{fmt(cx)}" cy="{fmt(cy)}" r="{fmt(r)}" fill="{fill}"{stroke_attrs(stroke)}/>'


def ellipse(cx, cy, rx, ry, fill, stroke=None, rotate=None):
    rot = f' transform="rotate({fmt(rotate)} {fmt(cx)} {fmt(cy)})"' if rotate else ""
    return (f'<ellipse cx="{fmt(cx)}" cy="{fmt(cy)}" rx="{fmt(rx)}" ry="{fmt(ry)}" fill="{fill}"'
            f'{stroke_attrs(stroke)}{rot}/>')


def rect(x, y, w, h, fill, stroke=None, rx=0):
    r = f' rx="{fmt(rx)}"' if rx else ""
    return (f'<rect x="{fmt(x)}" y="{fmt(y)}" width="{fmt(w)}" height="{fmt(h)}"{r} fill="{fill}"'
            f'{stroke_attrs(stroke)}/>')


def stroke_attrs(stroke):
    if stroke is None:
        return ""
    width = OUTLINE if stroke is True else stroke
    return (f' stroke="{INK}" stroke-width="{fmt(width)}" stroke-linejoin="round"'
            f' stroke-linecap="round"')


def line(pts, width=OUTLINE, color=INK):
    return (f'<polyline points="{points(pts)}" fill="none" stroke="{color}" stroke-width="{fmt(width)}"'
            f' stroke-linejoin="round" stroke-linecap="round"/>')


def group(items, transform=None):
    t = f' transform="{transform}"' if transform else ""
    return f"<g{t}>" + "".join(items) + "</g>"


def svg(width, height, items, title):
    body = "\n  ".join(items)
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{fmt(width)}" height="{fmt(height)}" '
            f'viewBox="0 0 {fmt(width)} {fmt(height)}">\n  <title>{title}</title>\n  {body}\n</svg>\n')


def write(path_, text):
    with open(path_, "w") as f:
        f.write(text)


def clip_to_rect(poly, x0, y0, x1, y1):
    """Sutherland-Hodgman clip of any simple polygon against an axis-aligned box."""
    def clip(pts, inside, cross):
        out = []
        for i, cur in enumerate(pts):
            prev = pts[i - 1]
            if inside(cur):
                if not inside(prev):
                    out.append(cross(prev, cur))
                out.append(cur)
            elif inside(prev):
                out.append(cross(prev, cur))
        return out

    def at_x(x):
        return lambda a, b: (x, a[1] + (b[1] - a[1]) * (x - a[0]) / (b[0] - a[0]))

    def at_y(y):
        return lambda a, b: (a[0] + (b[0] - a[0]) * (y - a[1]) / (b[1] - a[1]), y)

    pts = list(poly)
    for inside, cross in ((lambda p: p[0] >= x0, at_x(x0)), (lambda p: p[0] <= x1, at_x(x1)),
                          (lambda p: p[1] >= y0, at_y(y0)), (lambda p: p[1] <= y1, at_y(y1))):
        if not pts:
            break
        pts = clip(pts, inside, cross)
    return simplify(pts)


def simplify(pts, eps=1e-6):
    """Drops repeated and collinear points (the physics engine rejects both)."""
    changed = True
    pts = list(pts)
    while changed and len(pts) >= 3:
        changed = False
        for i in range(len(pts)):
            a, b, c = pts[i - 1], pts[i], pts[(i + 1) % len(pts)]
            cross = (b[0] - a[0]) * (c[1] - b[1]) - (b[1] - a[1]) * (c[0] - b[0])
            if abs(b[0] - a[0]) + abs(b[1] - a[1]) < eps or abs(cross) < eps:
                pts.pop(i)
                changed = True
                break
    return pts if len(pts) >= 3 else []


def area(pts):
    return 0.5 * sum(pts[i - 1][0] * p[1] - p[0] * pts[i - 1][1] for i, p in enumerate(pts))
