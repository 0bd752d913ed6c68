#!/usr/bin/env python3
"""Draws the pick-ups and the level zones (assets/art/items/):

- a coin in four spin frames (coin_1..4), a dart bundle, a heart, the triple-dart token, a scroll,
  the gate key, the magnet, the speed boot and the god-mode star: 64 x 64 px, centred;
- the breakable crate, its broken shell and three flying pieces;
- the finish flag, still and in three waving frames (64 x 128 px, the foot on the bottom edge);
- a teleport pad (128 x 32 px, standing on the bottom edge), the dark-room cover (one flat cell);
- the tutorial sign post (64 x 96 px) and its hint panels (192 x 112 px) for keyboard, gamepad
  and touch: the jump control of each, drawn as key caps, a pad's face buttons or a touch button;
  the same three for each other lesson a sign teaches (hint_<lesson>_<scheme>: run, air jump,
  drop through planks, wall jump, dash, dart, power dart, sword), and one panel for each pick-up
  or device a sign explains (hint_magnet, hint_speed_boots, hint_god_star, hint_key,
  hint_teleport).

Run: python3 tools/art/make_items.py
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from style import *  # noqa: E402,F403
import make_controls as controls  # noqa: E402  (the touch hints draw the real on-screen buttons)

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


# ---- hints for the other lessons. Every lesson has a keyboard, a gamepad and a touch panel, laid
# out alike: the control on the left and the action's own icon (the touch button's icon) on the
# right, so the three read as the same lesson. Pick-up lessons show the item itself instead, one
# panel for every scheme.

# Key-cap letters as strokes (the game's SVG loader draws no text), on a 0.7 x 1 box, y down.
GLYPHS = {
    "A": [[(0, 1), (0.35, 0), (0.7, 1)], [(0.13, 0.64), (0.57, 0.64)]],
    "D": [[(0, 0), (0, 1), (0.32, 1), (0.6, 0.82), (0.7, 0.5), (0.6, 0.18), (0.32, 0), (0, 0)]],
    "S": [[(0.66, 0.14), (0.5, 0), (0.17, 0), (0.02, 0.15), (0.02, 0.34), (0.18, 0.47), (0.54, 0.53),
           (0.7, 0.66), (0.7, 0.86), (0.54, 1), (0.16, 1), (0, 0.85)]],
    "K": [[(0, 0), (0, 1)], [(0.7, 0), (0, 0.62)], [(0.22, 0.43), (0.7, 1)]],
    "L": [[(0, 0), (0, 1), (0.66, 1)]],
    "J": [[(0.7, 0), (0.7, 0.74), (0.5, 1), (0.2, 1), (0, 0.8)]],
    "x": [[(0, 0.36), (0.56, 1)], [(0.56, 0.36), (0, 1)]],
    "2": [[(0, 0.2), (0.16, 0.03), (0.5, 0), (0.68, 0.16), (0.68, 0.36), (0, 1), (0.72, 1)]],
}


def flat(items):
    """The panel's items with the nested lists of key caps spread out."""
    out = []
    for item in items:
        out += flat(item) if isinstance(item, list) else [item]
    return out


def text(s, x, y, h, color=INK, width=5):
    """Glyphs `h` px high, the first one's top-left corner at (x, y)."""
    items = []
    for ch in s:
        for stroke in GLYPHS[ch]:
            items.append(line([(x + px * h, y + py * h) for px, py in stroke], width, color))
        x += 0.95 * h
    return items


def cap(x, y, w, h, glyph):
    """A key cap: the stone body, its paper top and the glyph drawn on it."""
    return [rect(x, y, w, h, STONE, True, rx=6), rect(x + 4, y + 3, w - 8, h - 10, PAPER, 2, rx=5)] + glyph


def letter_cap(x, y, w, h, ch):
    gh = h * 0.46
    return cap(x, y, w, h, text(ch, x + w / 2 - 0.35 * gh, y + 3 + (h - 10 - gh) / 2, gh))


def arrow_right(cx, cy, size, fill):
    """A fat arrow pointing right, centred on (cx, cy), `size` px half long."""
    s = size
    return polygon([(cx - s, cy - s * 0.35), (cx + s * 0.1, cy - s * 0.35), (cx + s * 0.1, cy - s * 0.8),
                    (cx + s, cy), (cx + s * 0.1, cy + s * 0.8), (cx + s * 0.1, cy + s * 0.35),
                    (cx - s, cy + s * 0.35)], fill, True)


def turned(item, degrees, cx, cy):
    return group([item], f"rotate({fmt(degrees)} {fmt(cx)} {fmt(cy)})")


def arrow_cap(x, y, w, h, degrees):
    """A cursor key: `degrees` turns the right-pointing arrow (90 points down)."""
    cx, cy = x + w / 2, y + 3 + (h - 10) / 2
    return cap(x, y, w, h, [turned(arrow_right(cx, cy, h * 0.26, INK), degrees, cx, cy)])


def shift_cap(x, y, w, h):
    """The shift key: its hollow up arrow."""
    cx, cy, s = x + w / 2, y + 3 + (h - 10) / 2, h * 0.24
    return cap(x, y, w, h, [polygon([(cx, cy - s), (cx + s, cy), (cx + s * 0.45, cy), (cx + s * 0.45, cy + s),
                                     (cx - s * 0.45, cy + s), (cx - s * 0.45, cy), (cx - s, cy)], PAPER, 3)])


def touch_button(name, cx, cy, size):
    """One of the real on-screen buttons (tools/art/make_controls.py), `size` px across."""
    body, icon = controls.BUTTONS[name]
    s = size / controls.SIZE
    return group(body + icon, f"translate({fmt(cx - size / 2)} {fmt(cy - size / 2)}) scale({fmt(s)})")


def action_icon(name, cx=156, cy=60, size=60):
    """The action's icon at the right of a keyboard or gamepad panel: its touch button."""
    return touch_button(name, cx, cy, size)


def fingertip(x, y):
    return ellipse(x, y, 12, 16, SKIN, True, rotate=-30)


# The gamepad, smaller than on the jump panel so the action fits beside it. Its controls, in the
# pad's own px (the jump panel's body): d-pad arms, face buttons by compass point, the shoulder.
PAD_BODY = ("M30,40 Q30,24 56,24 L136,24 Q162,24 162,40 L170,82 Q172,96 154,94 "
            "L132,80 L60,80 L38,94 Q20,96 22,82 Z")
FACE = {"north": (140, 38), "west": (124, 52), "east": (156, 52), "south": (140, 66)}


def gamepad(lit=(), dpad=(), shoulder=False, dx=0, dy=0, scale=1.0):
    """The pad with the named face buttons (`lit`) and d-pad arms (`dpad`: left, right, down) lit."""
    items = []
    if shoulder:  # the right shoulder button, lit, peeking over the pad's top edge
        items.append(rect(126, 14, 32, 16, EMBER, True, rx=6))
    items.append(path(PAD_BODY, SLATE, True))
    items += [rect(44, 40, 10, 30, STONE), rect(34, 50, 30, 10, STONE)]
    arms = {"left": (34, 50, 11, 10), "right": (53, 50, 11, 10), "down": (44, 59, 10, 11)}
    for arm in dpad:
        items.append(rect(*arms[arm], EMBER))
    for name, (x, y) in FACE.items():
        items.append(circle(x, y, 8, EMBER if name in lit else STONE, True))
    return group(items, f"translate({fmt(dx)} {fmt(dy)}) scale({fmt(scale)})")


def pad_hint(icon, **pad):
    """A gamepad panel: the pad with its control lit, the action's icon beside it."""
    return panel() + [gamepad(dx=2, dy=8, scale=0.72, **pad), action_icon(icon)]


def hint_run_keyboard():
    """Running on the keyboard: the left and right arrows, or A and D."""
    return panel() + [arrow_cap(12, 40, 40, 40, 180), arrow_cap(54, 40, 40, 40, 0),
                      letter_cap(102, 40, 38, 40, "A"), letter_cap(142, 40, 38, 40, "D"),
                      turned(arrow_right(78, 22, 12, EMBER), 180, 78, 22), arrow_right(116, 22, 12, EMBER)]


def hint_run_gamepad():
    """Running on a gamepad: the d-pad's left and right (the stick does the same)."""
    return panel() + [gamepad(dpad=("left", "right"), dy=6),
                      turned(arrow_right(36, 18, 9, EMBER), 180, 36, 18), arrow_right(62, 18, 9, EMBER)]


def hint_run_touch():
    """Running on the touch screen: the two arrow buttons at the bottom left."""
    return panel() + [touch_button("left", 56, 56, 76), touch_button("right", 136, 56, 76),
                      fingertip(160, 84)]


def hint_air_jump_keyboard():
    """The air jump on the keyboard: the jump keys, pressed twice."""
    return panel() + [rect(18, 62, 84, 30, STONE, True, rx=6), rect(22, 64, 76, 20, PAPER, 2, rx=5),
                      arrow_cap(110, 52, 40, 40, -90),
                      arrow_up(42, 34, 11, EMBER), arrow_up(70, 24, 11, EMBER)] + text("x2", 140, 14, 24)


def hint_air_jump_gamepad():
    return panel() + [gamepad(lit=("south",), dx=2, dy=8, scale=0.72),
                      arrow_up(148, 64, 12, EMBER), arrow_up(172, 44, 12, EMBER)] + text("x2", 136, 10, 22)


def hint_air_jump_touch():
    return panel() + [touch_button("jump", 76, 58, 88), fingertip(104, 88)] + text("x2", 130, 36, 30)


def plank_drop(cx, cy):
    """The drop: a plank with an arrow going down through it."""
    return [rect(cx - 26, cy - 4, 52, 10, GOLD, True, rx=2), line([(cx - 18, cy + 1), (cx - 6, cy + 1)], 2, UMBER),
            turned(arrow_right(cx, cy + 2, 16, EMBER), 90, cx, cy + 2)]


def hint_drop_keyboard():
    """Dropping through planks on the keyboard: Down or S."""
    return panel() + [arrow_cap(14, 38, 44, 44, 90), letter_cap(64, 38, 44, 44, "S")] + plank_drop(152, 56)


def hint_drop_gamepad():
    return panel() + [gamepad(dpad=("down",), dx=-2, dy=8, scale=0.72)] + plank_drop(156, 56)


def hint_drop_touch():
    return panel() + [touch_button("down", 62, 58, 84), fingertip(88, 88)] + plank_drop(146, 56)


def wall(cx, cy):
    """The wall jump: a stone face, the hero's path sliding down it and springing off."""
    return [rect(cx + 14, cy - 34, 16, 68, STONE, True, rx=3),
            line([(cx + 18, cy - 20), (cx + 26, cy - 20)], 2, SLATE),
            line([(cx + 18, cy + 6), (cx + 26, cy + 6)], 2, SLATE),
            line([(cx + 7, cy - 28), (cx + 8, cy + 16)], 4, EMBER),
            path(f"M{fmt(cx + 8)},{fmt(cy + 16)} Q{fmt(cx - 8)},{fmt(cy - 30)} {fmt(cx - 26)},{fmt(cy - 18)}", "none",
                 4).replace(f'stroke="{INK}"', f'stroke="{EMBER}"'),
            polygon([(cx - 33, cy - 14), (cx - 28, cy - 25), (cx - 20, cy - 13)], EMBER, 2)]


def hint_wall_jump_keyboard():
    """The wall slide and wall jump on the keyboard: hold towards the wall, then jump."""
    return panel() + [arrow_cap(10, 38, 40, 40, 0), arrow_cap(56, 38, 40, 40, -90)] + wall(150, 56)


def hint_wall_jump_gamepad():
    return panel() + [gamepad(lit=("south",), dpad=("right",), dx=-4, dy=8, scale=0.72)] + wall(150, 56)


def hint_wall_jump_touch():
    return panel() + [touch_button("right", 38, 58, 62), touch_button("jump", 96, 58, 62),
                      fingertip(114, 82)] + wall(150, 56)


def hint_dash_keyboard():
    """The dash on the keyboard: Left Shift."""
    return panel() + [shift_cap(10, 32, 90, 50), action_icon("dash", 146, 56, 76)]


def hint_dash_gamepad():
    """The dash on a gamepad: the right shoulder (or trigger)."""
    return pad_hint("dash", shoulder=True)


def hint_dash_touch():
    return panel() + [touch_button("dash", 96, 56, 92), fingertip(124, 86)]


def hint_dart_keyboard():
    return panel() + [letter_cap(24, 28, 60, 58, "K"), action_icon("dart", 144, 56, 80)]


def hint_dart_gamepad():
    return pad_hint("dart", lit=("west",))


def hint_dart_touch():
    return panel() + [touch_button("dart", 96, 56, 92), fingertip(124, 86)]


def hint_power_dart_keyboard():
    return panel() + [letter_cap(24, 28, 60, 58, "L"), action_icon("power_dart", 144, 56, 80)]


def hint_power_dart_gamepad():
    return pad_hint("power_dart", lit=("north",))


def hint_power_dart_touch():
    return panel() + [touch_button("power_dart", 96, 56, 92), fingertip(124, 86)]


def hint_sword_keyboard():
    return panel() + [letter_cap(24, 28, 60, 58, "J"), action_icon("melee", 144, 56, 80)]


def hint_sword_gamepad():
    return pad_hint("melee", lit=("east",))


def hint_sword_touch():
    return panel() + [touch_button("melee", 96, 56, 92), fingertip(124, 86)]


def sparkle(cx, cy, r):
    return polygon([(cx, cy - r), (cx + r * 0.25, cy - r * 0.25), (cx + r, cy), (cx + r * 0.25, cy + r * 0.25),
                    (cx, cy + r), (cx - r * 0.25, cy + r * 0.25), (cx - r, cy), (cx - r * 0.25, cy - r * 0.25)],
                   GOLD, 2)


def item_hint(item, extra):
    """A pick-up lesson: the item large in the middle with sparkles, and what it does beside it."""
    return panel() + [group(item, "translate(52 14) scale(1.3)"), sparkle(46, 26, 10), sparkle(140, 88, 8)] + extra


def hint_magnet():
    """The magnet: coins flying in to it."""
    coin_at = lambda x, y: group(coin(1.0), f"translate({fmt(x - 12)} {fmt(y - 12)}) scale(0.375)")  # noqa: E731
    return item_hint(magnet(), [coin_at(28, 60), coin_at(164, 34), coin_at(166, 70),
                                turned(arrow_right(150, 52, 9, EMBER), 180, 150, 52),
                                arrow_right(42, 78, 9, EMBER)])


def hint_speed_boots():
    """The speed boots: a boot with speed lines behind it."""
    items = []
    for dy, length in ((-14, 26), (0, 36), (14, 26)):
        items.append(line([(44 - length, 56 + dy), (44, 56 + dy)], 6, INK))
        items.append(line([(44 - length, 56 + dy), (44, 56 + dy)], 2, PAPER))
    return item_hint(speed_boot(), items + [arrow_right(164, 56, 14, EMBER)])


def hint_god_star():
    """The god star: the star, a shield of light round it."""
    return item_hint(god_star(), [circle(96, 58, 46, "none", 3),
                                  sparkle(160, 30, 10), sparkle(30, 86, 9)])


def hint_key():
    """The key: fetch it, it opens the gate."""
    gate = [rect(150, 26, 30, 64, UMBER, True, rx=2)] + [line([(150 + 8 * i, 30), (150 + 8 * i, 86)], 3, INK)
                                                        for i in range(1, 4)]
    return panel() + [group(key(), "translate(18 18) scale(1.2)"), arrow_right(122, 58, 14, EMBER)] + gate


def hint_teleport():
    """The teleport pair: step on a pad, come out of its twin."""
    return panel() + [group(teleport_pad(), "translate(6 70) scale(0.55)"),
                      group(teleport_pad(), "translate(116 70) scale(0.55)"),
                      path("M42,62 Q96,0 150,62", "none", 4).replace('stroke="#2B2238"', f'stroke="{EMBER}"'),
                      polygon([(150, 66), (138, 54), (156, 52)], EMBER, 2)]


# Lesson -> its panels for keyboard, gamepad and touch (the sign picks them by its `hint`).
HINTS = {
    "run": (hint_run_keyboard, hint_run_gamepad, hint_run_touch),
    "air_jump": (hint_air_jump_keyboard, hint_air_jump_gamepad, hint_air_jump_touch),
    "drop": (hint_drop_keyboard, hint_drop_gamepad, hint_drop_touch),
    "wall_jump": (hint_wall_jump_keyboard, hint_wall_jump_gamepad, hint_wall_jump_touch),
    "dash": (hint_dash_keyboard, hint_dash_gamepad, hint_dash_touch),
    "dart": (hint_dart_keyboard, hint_dart_gamepad, hint_dart_touch),
    "power_dart": (hint_power_dart_keyboard, hint_power_dart_gamepad, hint_power_dart_touch),
    "sword": (hint_sword_keyboard, hint_sword_gamepad, hint_sword_touch),
}
ITEM_HINTS = {"magnet": hint_magnet, "speed_boots": hint_speed_boots, "god_star": hint_god_star,
              "key": hint_key, "teleport": hint_teleport}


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
    for lesson, schemes in HINTS.items():
        for scheme, draw in zip(("keyboard", "gamepad", "touch"), schemes):
            pictures[f"hint_{lesson}_{scheme}"] = (HINT_W, HINT_H, flat(draw()))
    for lesson, draw in ITEM_HINTS.items():
        pictures[f"hint_{lesson}"] = (HINT_W, HINT_H, flat(draw()))
    for name, (w, h, items) in pictures.items():
        write(os.path.join(OUT, name + ".svg"), svg(w, h, items, name.replace("_", " ")))
    print(f"{len(pictures)} item pictures written")


if __name__ == "__main__":
    main()
