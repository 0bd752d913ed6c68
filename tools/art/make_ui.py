#!/usr/bin/env python3
"""Interface icons of the menus: counters, switches, panel buttons, the countdown ring, the world
map's locks, marks and page dots, the shop's goods, upgrades and level dots, and the splash logo.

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


def lock():
    return [path("M20 30 V22 A12 12 0 0 1 44 22 V30", "none", 7),
            path("M20 30 V22 A12 12 0 0 1 44 22 V30", "none", None, f' stroke="{STONE}" stroke-width="3"'),
            rect(12, 30, 40, 28, GOLD, True, 5), rect(29, 38, 6, 12, INK, None, 3)]


def check():
    return [circle(32, 32, 26, LEAF, True), line([(19, 33), (28, 42), (46, 22)], 7, PAPER)]


def dot():
    # A page dot: white, tinted and sized by the pager.
    return [circle(32, 32, 28, PAPER)]


def gear():
    teeth = []
    for i in range(8):
        a = math.radians(i * 45)
        cx, cy = 32 + 22 * math.cos(a), 32 + 22 * math.sin(a)
        teeth.append(circle(cx, cy, 7, STONE, True))
    return teeth + [circle(32, 32, 20, STONE, True), circle(32, 32, 8, PAPER, True)]


def help_mark():
    return [circle(32, 32, 26, SKY, True),
            path("M23 25 A9 9 0 1 1 36 33 Q32 35 32 40", "none", None, f' stroke="{INK}" stroke-width="6"'
                 ' stroke-linecap="round" fill="none"'),
            circle(32, 49, 4, INK)]


def exit_door():
    return [rect(14, 8, 26, 48, UMBER, True, 3), rect(18, 12, 18, 40, EARTH), circle(31, 33, 2.5, GOLD),
            polygon([(40, 26), (50, 26), (50, 20), (60, 32), (50, 44), (50, 38), (40, 38)], EMBER, True)]


def logo():
    # The splash: three ridges under the sun, the hero's red scarf flying from the highest.
    return [circle(150, 88, 46, GOLD, True),
            polygon([(10, 230), (90, 120), (140, 170), (200, 70), (260, 150), (300, 110), (350, 230)], MIST, True),
            polygon([(10, 230), (70, 170), (120, 200), (180, 140), (240, 190), (300, 160), (350, 230)], LEAF, True),
            polygon([(10, 230), (350, 230), (350, 250), (10, 250)], MOSS, True),
            path("M200 72 Q232 60 262 70 Q236 78 214 84 Z", EMBER, True)]


# ---- The shop's goods and upgrades

def power_dart():
    # A larger star with an ember core, glowing.
    return [circle(32, 32, 28, GOLD), polygon(star_points(32, 32, 27, 10, 4, -45), EMBER, True),
            circle(32, 32, 6, GOLD, True)]


def dart_pack():
    # A bundle of three stars tied with a band.
    return [polygon(star_points(20, 24, 15, 6, 4, -45), STONE, True),
            polygon(star_points(44, 24, 15, 6, 4, -45), STONE, True),
            polygon(star_points(32, 40, 17, 7, 4, -45), STONE, True), circle(32, 40, 4, SLATE, True),
            rect(12, 50, 40, 8, EMBER, True, 3)]


def life_pack():
    # Three hearts, stacked.
    small = "M{x} {y} c-9 -6 -11 -12 -7 -16 c3 -3 6 -1 7 2 c1 -3 4 -5 7 -2 c4 4 2 10 -7 16 Z"
    return [path(small.format(x=19, y=38), EMBER, True), path(small.format(x=45, y=38), EMBER, True),
            path("M32 58 C14 46 11 34 17 27 C23 21 29 24 32 30 C35 24 41 21 47 27 C53 34 50 46 32 58 Z", EMBER, True),
            ellipse(24, 31, 3, 2, PAPER)]


def sword():
    return [polygon([(30, 6), (34, 6), (36, 40), (28, 40)], STONE, True), line([(32, 10), (32, 38)], 1.5, PAPER),
            rect(18, 40, 28, 6, GOLD, True, 3), rect(29, 46, 6, 12, UMBER, True, 2), circle(32, 59, 4, GOLD, True)]


def dart_up():
    # A star with an arrow up: stronger darts.
    return [polygon(star_points(26, 38, 22, 8, 4, -45), STONE, True), circle(26, 38, 5, SLATE, True),
            polygon([(48, 6), (60, 22), (52, 22), (52, 34), (44, 34), (44, 22), (36, 22)], LEAF, True)]


def dart_holder():
    # A pouch on a strap with stars peeking out: more darts carried.
    return [path("M8 14 Q32 2 56 14", "none", 4), polygon(star_points(24, 24, 12, 5, 4, -45), STONE, True),
            polygon(star_points(40, 22, 12, 5, 4, -45), STONE, True),
            rect(12, 26, 40, 32, EARTH, True, 8), rect(12, 26, 40, 10, UMBER, True, 5), circle(32, 36, 4, GOLD, True)]


def shield():
    return [path("M32 6 L54 14 Q54 42 32 58 Q10 42 10 14 Z", SLATE, True),
            path("M32 13 L47 19 Q47 39 32 51 Q17 39 17 19 Z", STONE, True), line([(32, 16), (32, 48)], 4, GOLD),
            line([(20, 27), (44, 27)], 4, GOLD)]


def dash():
    # A running foot with speed lines and a little clock hand: the dash comes back sooner.
    return [line([(6, 22), (22, 22)], 4, PAPER), line([(4, 32), (20, 32)], 4, PAPER), line([(8, 42), (22, 42)], 4, PAPER),
            circle(40, 32, 18, PAPER, True), line([(40, 32), (40, 20)], 4, INK), line([(40, 32), (49, 36)], 4, INK),
            polygon([(56, 10), (62, 18), (50, 18)], EMBER, True)]


def dot_on():
    # An upgrade level bought.
    return [circle(32, 32, 24, GOLD, True), circle(26, 26, 6, PAPER)]


def dot_off():
    # An upgrade level still to buy.
    return [circle(32, 32, 24, STONE, True), circle(32, 32, 10, SLATE)]


def no_coins():
    # An empty purse with a coin falling out.
    return [path("M14 28 Q10 56 32 58 Q54 56 50 28 Z", EARTH, True), rect(16, 20, 32, 10, UMBER, True, 4),
            circle(50, 14, 9, GOLD, True), line([(18, 44), (46, 44)], 3, UMBER)]


ICONS = {
    "coin": coin, "dart": dart, "heart": heart, "scroll": scroll, "sound_on": lambda: speaker(True),
    "sound_off": lambda: speaker(False), "music_on": lambda: note(True), "music_off": lambda: note(False),
    "pause": pause, "play": play, "home": home, "restart": restart, "next": next_arrow, "video": video,
    "ring": ring, "star": star, "lives": lives_hero, "key": key, "god": god, "lock": lock, "check": check,
    "dot": dot, "gear": gear, "help": help_mark, "exit": exit_door,
    "power_dart": power_dart, "dart_pack": dart_pack, "life_pack": life_pack, "sword": sword, "dart_up": dart_up,
    "dart_holder": dart_holder, "shield": shield, "dash": dash, "dot_on": dot_on, "dot_off": dot_off,
    "no_coins": no_coins,
}


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, draw in ICONS.items():
        write(os.path.join(OUT, name + ".svg"), svg(S, S, draw(), name))
    write(os.path.join(OUT, "logo.svg"), svg(360, 260, logo(), "logo"))
    print(f"{len(ICONS)} icons and the logo written to {os.path.normpath(OUT)}")


if __name__ == "__main__":
    main()
