#!/usr/bin/env python3
"""Draws the pick-ups and the level zones (assets/art/items/):

- a coin in four spin frames (coin_1..4), a dart bundle, a heart, the triple-dart token, a scroll,
  the gate key, the magnet, the speed boot and the god-mode star: 64 x 64 px, centred;
- the breakable crate, its broken shell and three flying pieces;
- the finish flag, still and in three waving frames (64 x 128 px, the foot on the bottom edge);
- a teleport pad (128 x 32 px, standing on the bottom edge), the dark-room cover (one flat cell);
- the tutorial sign post (64 x 96 px) and its hint panels (192 x 112 px) for keyboard, gamepad
  and touch: the jump control of each, drawn as key caps, a pad's face buttons or a touch button.

Run: python3 tools/art/make_items.py
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from style import *  # noqa: E402,F403

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
OUT = os.path.join(ROOT, "assets", "art", "items")
S = 64  # the pick-ups' box, px


def coin(squash):
    """The coin seen turning: `squash` is the visible share of its width."""
    rx = max(22 * squash, 4)
    items = [ellipse(32, 32, rx, 22, GOLD, True)]
    if squash > 0.5:
        items += [ellipse(32, 32, rx * 0.6, 14, GOLD, 2),
                  rect(32 - 3 * squash, 24, 6 * squash, 16, UMBER, rx=2)]  # the square hole
        items += [ellipse(32 - rx * 0.45, 22, 3 * squash, 5, PAPER)]
    else:
        items += [rect(32 - 1.5, 14, 3, 36, UMBER)]  # the rim seen edge-on
    return items


def dart(x, y, angle):
    """One throwing dart, pointing up-right by `angle` degrees from upright."""
    return group([
        polygon([(0, -20), (5, -8), (0, -11), (-5, -8)], STONE, True),   # the blade
        rect(-2, -10, 4, 22, UMBER, 2, rx=2),                              # the grip
        circle(0, 14, 4, EMBER, 2),                                        # the ring
    ], f"translate({fmt(x)} {fmt(y)}) rotate({fmt(angle)})")


def darts():
    return [dart(24, 34, -20), dart(40, 34, 20), dart(32, 30, 0),
            rect(20, 36, 24, 7, EMBER, True, rx=3)]  # the band round the bundle


def heart_shape(cx, cy, r, fill):
    d = (f"M{fmt(cx)},{fmt(cy + r * 1.1)} C{fmt(cx - r * 1.6)},{fmt(cy + r * 0.1)} "
         f"{fmt(cx - r * 1.2)},{fmt(cy - r * 1.3)} {fmt(cx)},{fmt(cy - r * 0.5)} "
         f"C{fmt(cx + r * 1.2)},{fmt(cy - r * 1.3)} {fmt(cx + r * 1.6)},{fmt(cy + r * 0.1)} "
         f"{fmt(cx)},{fmt(cy + r * 1.1)} Z")
    return path(d, fill, True)


def heart():
    return [heart_shape(32, 32, 20, EMBER), ellipse(22, 24, 4, 6, PAPER, rotate=-30)]


def triple_dart():
    return [circle(32, 32, 26, INDIGO, True), circle(32, 32, 20, NIGHT),
            group([dart(0, 0, -35), dart(0, 0, 0), dart(0, 0, 35)], "translate(32 36) scale(0.8)")]


def scroll():
    return [rect(14, 18, 36, 28, PAPER, True, rx=3),
            line([(20, 26), (44, 26)], 2, UMBER), line([(20, 32), (40, 32)], 2, UMBER),
            line([(20, 38), (42, 38)], 2, UMBER),
            rect(8, 14, 8, 36, UMBER, True, rx=4), rect(48, 14, 8, 36, UMBER, True, rx=4),
            rect(28, 14, 8, 36, EMBER, 2, rx=2)]  # the ribbon


def key():
    return [circle(20, 32, 12, GOLD, True), circle(20, 32, 5, INK),
            rect(30, 29, 26, 7, GOLD, True, rx=2),
            rect(46, 35, 5, 9, GOLD, True), rect(38, 35, 5, 7, GOLD, True)]


def magnet():
    d = "M14,14 L26,14 L26,36 A6,6 0 0 0 38,36 L38,14 L50,14 L50,36 A18,18 0 0 1 14,36 Z"
    return [path(d, EMBER, True), rect(14, 10, 12, 10, STONE, True), rect(38, 10, 12, 10, STONE, True),
            line([(8, 50), (4, 56)], 3, GOLD), line([(56, 50), (60, 56)], 3, GOLD)]


def speed_boot():
    d = "M22,10 L40,10 L40,36 L54,42 Q58,44 56,50 L18,50 L18,30 Z"
    return [path(d, INDIGO, True), rect(16, 48, 42, 6, SLATE, True, rx=2),
            polygon([(22, 18), (6, 12), (10, 20), (4, 24), (12, 28), (22, 28)], PAPER, True),  # the wing
            line([(26, 16), (36, 16)], 2, GOLD)]


def star_points(cx, cy, outer, inner, n=5):
    pts = []
    for i in range(n * 2):
        r = outer if i % 2 == 0 else inner
        a = math.radians(-90 + i * 180 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def god_star():
    return [polygon(star_points(32, 34, 28, 12), GOLD, True), polygon(star_points(28, 30, 9, 4), PAPER)]


def crate(broken):
    if broken:
        # The shell left standing: the frame, no lid, the planks splintered.
        return [rect(4, 30, 56, 30, UMBER, True, rx=2),
                polygon([(4, 30), (14, 18), (22, 30)], EARTH, True),
                polygon([(42, 30), (52, 14), (60, 30)], EARTH, True),
                rect(10, 36, 44, 18, INK)]
    return [rect(4, 4, 56, 56, EARTH, True, rx=3),
            rect(4, 4, 56, 10, UMBER, True), rect(4, 50, 56, 10, UMBER, True),
            line([(12, 16), (52, 48)], 5, UMBER), line([(12, 16), (52, 48)], 2, INK),
            rect(8, 6, 10, 4, PAPER)]


def piece(kind):
    """A splinter of the crate, 24 x 24 px."""
    if kind == 1:
        return [polygon([(2, 8), (20, 2), (22, 10), (4, 16)], EARTH, True)]
    if kind == 2:
        return [rect(4, 6, 16, 12, UMBER, True, rx=2)]
    return [polygon([(4, 20), (10, 2), (16, 6), (12, 22)], EARTH, True)]


FLAG_W, FLAG_H = 64, 128


def finish_flag(wave):
    """The finish flag: a tall pole on a stone foot with a chequered banner; `wave` 0 is still,
    1 to 3 the banner's ripple as it flies."""
    pole = 12
    items = [rect(pole - 3, 6, 6, FLAG_H - 18, SLATE, True, rx=3), circle(pole, 6, 5, GOLD, True),
             rect(2, FLAG_H - 14, 24, 12, STONE, True, rx=4)]
    amp = [0, 4, -4, 2][wave]
    top, h, w = 12, 36, 46
    d = (f"M{pole + 3},{top} Q{pole + 3 + w / 2},{top - amp} {pole + 3 + w},{top + amp} "
         f"L{pole + 3 + w},{top + h + amp} Q{pole + 3 + w / 2},{top + h - amp} {pole + 3},{top + h} Z")
    items.append(path(d, PAPER, True))
    # The chequers: two rows of ink squares riding the same ripple.
    for row in range(2):
        for col in range(4):
            if (row + col) % 2:
                continue
            x = pole + 5 + col * 11
            y = top + 4 + row * 16 + amp * math.sin((col + 0.5) / 4 * math.pi) * (1 if wave % 2 else -1)
            items.append(rect(x, y, 10, 12, INK))
    return items


def teleport_pad():
    return [ellipse(64, 22, 58, 9, SLATE, True), ellipse(64, 20, 46, 6, INDIGO),
            ellipse(64, 19, 30, 3, MIST), line([(34, 12), (34, 2)], 2, MIST), line([(64, 10), (64, 0)], 2, MIST),
            line([(94, 12), (94, 2)], 2, MIST)]


def sign_post():
    return [rect(28, 40, 8, 56, UMBER, True, rx=2),
            rect(4, 6, 56, 38, EARTH, True, rx=4), rect(10, 12, 44, 26, UMBER, rx=3),
            circle(32, 25, 8, GOLD, True), rect(30, 16, 4, 7, INK), rect(30, 28, 4, 4, INK)]


HINT_W, HINT_H = 192, 112


def panel():
    return [rect(3, 3, HINT_W - 6, HINT_H - 6, PAPER, True, rx=12)]


def arrow_up(cx, cy, size, fill):
    return polygon([(cx, cy - size), (cx + size, cy + size * 0.4), (cx + size * 0.35, cy + size * 0.4),
                    (cx + size * 0.35, cy + size), (cx - size * 0.35, cy + size),
                    (cx - size * 0.35, cy + size * 0.4), (cx - size, cy + size * 0.4)], fill, True)


def hint_keyboard():
    """Jump on the keyboard: the long space bar with the up arrow key beside it."""
    return panel() + [rect(18, 56, 104, 30, STONE, True, rx=6), rect(22, 58, 96, 20, PAPER, 2, rx=5),
                      rect(134, 50, 40, 36, STONE, True, rx=6), arrow_up(154, 66, 10, INK),
                      arrow_up(96, 32, 12, EMBER)]


def hint_gamepad():
    """Jump on a gamepad: the pad's lower face button lit."""
    return panel() + [path("M30,40 Q30,24 56,24 L136,24 Q162,24 162,40 L170,82 Q172,96 154,94 "
                           "L132,80 L60,80 L38,94 Q20,96 22,82 Z", SLATE, True),
                      rect(48, 46, 8, 24, STONE), rect(40, 54, 24, 8, STONE),
                      circle(140, 40, 7, STONE, True), circle(126, 52, 7, STONE, True),
                      circle(154, 52, 7, STONE, True), circle(140, 64, 8, EMBER, True)]


def hint_touch():
    """Jump on the touch screen: the round jump button with a fingertip on it."""
    return panel() + [circle(96, 58, 34, INDIGO, True), arrow_up(96, 56, 16, PAPER),
                      ellipse(124, 84, 12, 16, SKIN, True, rotate=-30)]


def main():
    os.makedirs(OUT, exist_ok=True)
    pictures = {
        "coin_1": (S, S, coin(1.0)), "coin_2": (S, S, coin(0.7)), "coin_3": (S, S, coin(0.2)),
        "coin_4": (S, S, coin(0.7)),
        "darts": (S, S, darts()), "heart": (S, S, heart()), "triple_dart": (S, S, triple_dart()),
        "scroll": (S, S, scroll()), "key": (S, S, key()), "magnet": (S, S, magnet()),
        "speed_boot": (S, S, speed_boot()), "god_star": (S, S, god_star()),
        "crate": (S, S, crate(False)), "crate_broken": (S, S, crate(True)),
        "crate_piece_1": (24, 24, piece(1)), "crate_piece_2": (24, 24, piece(2)), "crate_piece_3": (24, 24, piece(3)),
        "finish_flag": (FLAG_W, FLAG_H, finish_flag(0)),
        "finish_flag_1": (FLAG_W, FLAG_H, finish_flag(1)), "finish_flag_2": (FLAG_W, FLAG_H, finish_flag(2)),
        "finish_flag_3": (FLAG_W, FLAG_H, finish_flag(3)),
        "teleport_pad": (128, 32, teleport_pad()),
        "dark_cover": (S, S, [rect(0, 0, S, S, INK)]),
        "sign_post": (64, 96, sign_post()),
        "hint_keyboard": (HINT_W, HINT_H, hint_keyboard()), "hint_gamepad": (HINT_W, HINT_H, hint_gamepad()),
        "hint_touch": (HINT_W, HINT_H, hint_touch()),
    }
    for name, (w, h, items) in pictures.items():
        write(os.path.join(OUT, name + ".svg"), svg(w, h, items, name.replace("_", " ")))
    print(f"{len(pictures)} item pictures written")


if __name__ == "__main__":
    main()
