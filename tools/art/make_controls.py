#!/usr/bin/env python3
"""Draws the on-screen touch controls (assets/art/controls/): round buttons for running left and
right, dropping down, jumping, the dart, the power dart, melee and the dash, and the small badge
that carries the power-dart count.

Every button is 128 x 128 px: a slate rim, a stone face lit from the top left and a paper icon
with the ink outline, so the controls read over any level background without hiding it. The
game draws them half transparent and darkens the one a finger holds.

Run: python3 tools/art/make_controls.py
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from style import *  # noqa: E402,F403

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
OUT = os.path.join(ROOT, "assets", "art", "controls")

SIZE = 128
C = SIZE / 2
RIM = 58    # px, outer radius
FACE = 49   # px, face radius


def face(accent=STONE):
    """The round button body: rim, face, a highlight at the top left."""
    return [
        circle(C, C, RIM, SLATE, True),
        circle(C, C, FACE, accent, True),
        ellipse(C - 18, C - 22, 20, 11, PAPER, None, rotate=-35).replace("/>", ' opacity="0.45"/>'),
    ]


def rotated(pts, degrees):
    a = math.radians(degrees)
    ca, sa = math.cos(a), math.sin(a)
    return [(C + (x - C) * ca - (y - C) * sa, C + (x - C) * sa + (y - C) * ca) for x, y in pts]


def arrow(degrees):
    """A fat arrow pointing right, turned by `degrees` (clockwise, y down)."""
    pts = [(C - 24, C - 10), (C + 2, C - 10), (C + 2, C - 24), (C + 28, C), (C + 2, C + 24), (C + 2, C + 10),
           (C - 24, C + 10)]
    return [polygon(rotated(pts, degrees), PAPER, True)]


def chevrons():
    """Two stacked chevrons pointing up: jump."""
    items = []
    for dy in (-12, 12):
        pts = [(C - 26, C + 10 + dy), (C, C - 14 + dy), (C + 26, C + 10 + dy), (C + 26, C + 22 + dy - 6),
               (C, C - 2 + dy), (C - 26, C + 22 + dy - 6)]
        items.append(polygon(pts, PAPER, True))
    return items


def star(colour, centre):
    """A four-pointed throwing star with a hole: the dart."""
    pts = []
    for k in range(8):
        r = 32 if k % 2 == 0 else 10
        a = math.radians(-90 + 45 * k + 20)
        pts.append((C + r * math.cos(a), C + r * math.sin(a)))
    return [polygon(pts, colour, True), circle(C, C, 6, centre, True)]


def sword():
    """A short blade on the diagonal: melee."""
    blade = [(C - 4, C + 8), (C + 24, C - 20), (C + 30, C - 30), (C + 20, C - 24), (C - 8, C + 4)]
    guard = [(C - 16, C + 2), (C - 2, C + 16), (C + 2, C + 12), (C - 12, C - 2)]
    grip = [(C - 8, C + 12), (C - 22, C + 26), (C - 18, C + 30), (C - 4, C + 16)]
    return [polygon(blade, PAPER, True), polygon(guard, GOLD, True), polygon(grip, UMBER, True),
            circle(C - 22, C + 29, 4, GOLD, True)]


def dash():
    """An arrow with speed lines behind it: the dash."""
    head = [(C - 6, C - 18), (C + 26, C), (C - 6, C + 18), (C + 2, C)]
    items = [polygon(head, PAPER, True)]
    for dy, length in ((-12, 22), (0, 30), (12, 22)):
        items.append(line([(C - 6 - length, C + dy), (C - 10, C + dy)], 6, INK))
        items.append(line([(C - 6 - length, C + dy), (C - 10, C + dy)], 2, PAPER))
    return items


def badge():
    """The round count badge that sits on the power-dart button's corner."""
    return [circle(C, C, 40, GOLD, True), ellipse(C - 12, C - 16, 14, 7, PAPER, None, rotate=-35)
            .replace("/>", ' opacity="0.6"/>')]


BUTTONS = {
    "left": (face(), arrow(180)),
    "right": (face(), arrow(0)),
    "down": (face(), arrow(90)),
    "jump": (face(LEAF), chevrons()),
    "dart": (face(), star(STONE, SLATE)),
    "power_dart": (face(EMBER), star(GOLD, EMBER)),
    "melee": (face(INDIGO), sword()),
    "dash": (face(MIST), dash()),
}


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, (body, icon) in BUTTONS.items():
        write(os.path.join(OUT, f"{name}.svg"), svg(SIZE, SIZE, body + icon, f"touch control: {name}"))
    write(os.path.join(OUT, "badge.svg"), svg(SIZE, SIZE, badge(), "touch control: count badge"))


if __name__ == "__main__":
    main()
