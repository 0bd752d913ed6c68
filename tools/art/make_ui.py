#!/usr/bin/env python3
"""Interface icons of the level menus: counters, switches, panel buttons and the countdown ring.

Every icon is 64 x 64 px, drawn in the shared style (palette, one ink outline) on a transparent
ground, so that a button's plain coloured plate shows round it. Run from anywhere:
    python3 tools/art/make_ui.py
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from style import *  # noqa: E402,F403

OUT = os.path.join(os.path.dirname(__file__), "..", "..", "assets", "art", "ui")
S = 64  # px


def star_points(cx, cy, r_out, r_in, n=5, start=-90):
    pts = []
    for i in range(n * 2):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(start + i * 180 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def coin():
    return [circle(32, 32, 24, GOLD, True), circle(32, 32, 15, GOLD, True),
            rect(29, 22, 6, 20, PAPER, None, 3)]


def dart():
    # A throwing star seen from the front.
    return [polygon(star_points(32, 32, 27, 10, 4, -45), STONE, True), circle(32, 32, 6, SLATE, True)]


def heart():
    d = "M32 54 C10 40 6 26 14 17 C21 10 29 13 32 21 C35 13 43 10 50 17 C58 26 54 40 32 54 Z"
    return [path(d, EMBER, True), ellipse(21, 22, 4, 3, PAPER)]


def scroll():
    return [rect(14, 16, 36, 32, PAPER, True, 4), rect(8, 12, 10, 40, EARTH, True, 5),
            rect(46, 12, 10, 40, EARTH, True, 5), line([(22, 25), (42, 25)]), line([(22, 32), (42, 32)]),
            line([(22, 39), (36, 39)])]


def speaker(on):
    items = [polygon([(10, 25), (20, 25), (32, 14), (32, 50), (20, 39), (10, 39)], PAPER, True)]
    if on:
        items += [path("M38 24 Q44 32 38 40", "none", True), path("M44 18 Q54 32 44 46", "none", True)]
    else:
        items += [line([(40, 24), (54, 40)], 5, EMBER), line([(54, 24), (40, 40)], 5, EMBER)]
    return items


def note(on):
    items = [ellipse(20, 46, 8, 6, PAPER, True, -20), ellipse(44, 40, 8, 6, PAPER, True, -20),
             polygon([(26, 44), (26, 14), (50, 8), (50, 38), (47, 38), (47, 16), (29, 21), (29, 44)], PAPER, True)]
    if not on:
        items.append(line([(10, 54), (56, 10)], 5, EMBER))
    return items


def pause():
    return [rect(18, 14, 10, 36, PAPER, True, 3), rect(36, 14, 10, 36, PAPER, True, 3)]


def play():
    return [polygon([(22, 14), (50, 32), (22, 50)], PAPER, True)]


def home():
    return [polygon([(32, 10), (56, 32), (48, 32), (48, 54), (16, 54), (16, 32), (8, 32)], PAPER, True),
            rect(27, 38, 10, 16, UMBER, True, 2)]


def restart():
    arc = "M46 22 A18 18 0 1 0 50 36"
    return [path(arc, "none", 7), path(arc, "none", None, f' stroke="{PAPER}" stroke-width="3"'
                                        ' stroke-linecap="round"'),
            polygon([(40, 14), (54, 14), (52, 28)], PAPER, True)]


def next_arrow():
    return [polygon([(10, 24), (34, 24), (34, 12), (56, 32), (34, 52), (34, 40), (10, 40)], PAPER, True)]


def video():
    return [rect(8, 14, 48, 36, SLATE, True, 6), polygon([(26, 22), (42, 32), (26, 42)], PAPER, True)]


def ring():
    # The countdown dial: a full disc the radial fill cuts.
    return [circle(32, 32, 29, GOLD, True), circle(32, 32, 21, PAPER, True)]


def star():
    return [polygon(star_points(32, 33, 27, 12), GOLD, True)]


def lives_hero():
    # The hero's head, for the lives counter.
    return [circle(32, 34, 22, SKIN, True), rect(10, 20, 44, 9, EMBER, True, 3), circle(25, 38, 3, INK),
            circle(39, 38, 3, INK)]


def key():
    return [circle(20, 32, 13, GOLD, True), circle(20, 32, 5, PAPER, True),
            polygon([(32, 28), (56, 28), (56, 44), (50, 44), (50, 36), (44, 36), (44, 42), (38, 42), (38, 36), (32, 36)],
                    GOLD, True)]


def god():
    # A shield with a halo: god mode's charges.
    return [ellipse(32, 12, 16, 6, "none", 5),
            path("M32 20 L52 27 Q52 48 32 58 Q12 48 12 27 Z", GOLD, True), path("M32 27 L44 31 Q44 45 32 51 Z", PAPER)]


ICONS = {
    "coin": coin, "dart": dart, "heart": heart, "scroll": scroll, "sound_on": lambda: speaker(True),
    "sound_off": lambda: speaker(False), "music_on": lambda: note(True), "music_off": lambda: note(False),
    "pause": pause, "play": play, "home": home, "restart": restart, "next": next_arrow, "video": video,
    "ring": ring, "star": star, "lives": lives_hero, "key": key, "god": god,
}


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, draw in ICONS.items():
        write(os.path.join(OUT, name + ".svg"), svg(S, S, draw(), name))
    print(f"{len(ICONS)} icons written to {os.path.normpath(OUT)}")


if __name__ == "__main__":
    main()
