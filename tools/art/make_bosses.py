#!/usr/bin/env python3
"""Boss shot pictures: the thrown stone and its break puff, the whirling tornado shot, the orb of
the spread, the falling spike, the spike's blast, and the shot launcher's marker.

Sizes (px, 64 per unit): stone 48x48, stone_puff_1..3 96x96, tornado_1..3 64x64, orb 32x32,
spike 64x24 (drawn along +x: turned by -90 degrees it points down), blast_1..3 96x96,
launcher 64x64. The flames are particle sets (prefabs/bosses/SuperFlame), not pictures.
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from style import (EMBER, GOLD, INDIGO, INK, MIST, PAPER, SKY, SLATE, STONE, UMBER,  # noqa: E402
                   circle, fmt, group, line, path, polygon, svg, write)

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
OUT = os.path.join(ROOT, "assets", "art", "bosses")


def faded(items, opacity):
    return [group(items).replace("<g>", f'<g opacity="{fmt(opacity)}">')]


def rock(cx, cy, r, n=7, jitter=(1, 0.86, 0.97, 0.82, 1, 0.9, 0.84), turn=10):
    pts = []
    for i in range(n):
        a = math.radians(turn + 360 * i / n)
        k = jitter[i % len(jitter)]
        pts.append((cx + r * k * math.cos(a), cy + r * k * math.sin(a)))
    return pts


def stone():
    body = polygon(rock(24, 24, 20), STONE, True)
    shade = polygon([(26, 40), (40, 30), (42, 22), (34, 34)], SLATE)
    shine = polygon([(12, 18), (18, 10), (24, 10), (16, 20)], PAPER)
    crack = line([(20, 28), (25, 24), (24, 19)], 2)
    return [body, shade, shine, crack]


def stone_puff(i):
    t = (i + 1) / 3
    items = []
    for k in range(6):
        a = math.radians(k * 60 + 15 * i)
        d = 10 + 28 * t
        items.append(polygon(rock(48 + d * math.cos(a), 48 + d * math.sin(a), 9 - 2 * i, 5, turn=k * 30),
                             STONE if k % 2 else SLATE, True))
    items.append(circle(48, 48, 12 + 10 * t, PAPER, True))
    return faded(items, 1 - 0.25 * i)


def tornado(i):
    # Three bands that swing round the funnel: each frame turns them a third of the way on.
    items = [polygon([(14, 10), (50, 10), (40, 30), (36, 46), (32, 58), (28, 46), (24, 30)], MIST, True)]
    for k, (y, half) in enumerate(((16, 16), (28, 10), (40, 6), (50, 3))):
        shift = math.sin(math.radians(120 * i + 70 * k)) * 5
        items.append(line([(32 - half + shift, y), (32 + half + shift, y - 3)], 3, PAPER))
    items.append(line([(32 + 7 * math.cos(math.radians(120 * i)), 58), (32, 62)], 3))
    return items


def orb():
    return [circle(16, 16, 12, EMBER, True), circle(16, 16, 7, GOLD), circle(12, 12, 3, PAPER)]


def spike():
    blade = polygon([(2, 4), (44, 4), (62, 12), (44, 20), (2, 20)], SLATE, True)
    edge = polygon([(44, 6), (60, 12), (44, 12)], STONE)
    shine = line([(8, 9), (40, 9)], 2, PAPER)
    cap = polygon([(2, 2), (10, 2), (10, 22), (2, 22)], UMBER, True)
    return [blade, edge, shine, cap]


def blast(i):
    t = (i + 1) / 3
    r = 16 + 28 * t
    pts = []
    for k in range(16):
        rr = r if k % 2 == 0 else r * 0.55
        a = math.radians(k * 22.5 + 11 * i)
        pts.append((48 + rr * math.cos(a), 48 + rr * math.sin(a)))
    return faded([polygon(pts, EMBER, True), circle(48, 48, r * 0.45, GOLD), circle(48, 48, r * 0.2, PAPER)],
                 1 - 0.25 * i)


def launcher():
    base = polygon([(8, 58), (56, 58), (50, 40), (14, 40)], SLATE, True)
    barrel = path("M22 40 L22 14 Q32 4 42 14 L42 40 Z", INDIGO, True)
    ring = line([(22, 22), (42, 22)], 3)
    glow = circle(32, 14, 5, SKY, True)
    return [base, barrel, ring, glow]


def main():
    os.makedirs(OUT, exist_ok=True)
    pics = {
        "stone": (48, 48, stone()),
        **{f"stone_puff_{i + 1}": (96, 96, stone_puff(i)) for i in range(3)},
        **{f"tornado_{i + 1}": (64, 64, tornado(i)) for i in range(3)},
        "orb": (32, 32, orb()),
        "spike": (64, 24, spike()),
        **{f"blast_{i + 1}": (96, 96, blast(i)) for i in range(3)},
        "launcher": (64, 64, launcher()),
    }
    for name, (w, h, items) in pics.items():
        write(os.path.join(OUT, name + ".svg"), svg(w, h, items, f"boss shot {name}"))
    print(f"{len(pics)} boss shot pictures written")


if __name__ == "__main__":
    main()
