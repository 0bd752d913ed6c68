#!/usr/bin/env python3
"""Draws the background layers (assets/art/background/) and the jump-dust and landing-puff
effect frames (assets/art/fx/).

The background is drawn in layers that scroll at their own rates: the sky is the camera's plain
colour; clouds, far mountains and near hills are each a band 20 units wide that repeats
horizontally (every outline is built from whole periods across the width, so the right edge
continues the left); clouds are single small pictures placed along the same 20 units. Each band is fully opaque along its bottom row and sits on a plain picture of
that same colour (`*_fill.svg`), which the game stretches down past the bottom of any view: bands
stay short (cheap to draw, little memory) and a pit never shows the sky below the hills. Below
the hills the fill darkens in two steps into night blue, so pits show depth.

Run: python3 tools/art/make_scenery.py
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from style import *  # noqa: E402,F403

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
BG = os.path.join(ROOT, "assets", "art", "background")
FX = os.path.join(ROOT, "assets", "art", "fx")

BG_W = 1280  # 20 units at 64 px per unit; the bands repeat every 20 units


def ridge(width, base, waves, step=8):
    """A periodic skyline: base height minus a sum of whole-period sine waves."""
    pts = []
    for i in range(0, width + 1, step):
        y = base
        for amplitude, periods, phase in waves:
            y -= amplitude * math.sin(2 * math.pi * periods * i / width + phase)
        pts.append((i, y))
    return pts


def peaks(width, base, shape):
    """Sharp mountains: triangles spaced evenly; `shape` is (count, height, jitter list)."""
    count, height, jitter = shape
    pts = [(0, base)]
    span = width / count
    for k in range(count):
        left = k * span
        h = height * jitter[k % len(jitter)]
        pts += [(left + span * 0.5, base - h), (left + span, base)]
    return pts


def ground_shape(skyline, height, colour):
    """Fills below a skyline. The shape runs past the left, right and bottom edges so that only
    the skyline shows an outline and the picture tiles without a seam."""
    pad = 2 * OUTLINE
    first, last = skyline[0], skyline[-1]
    pts = [(first[0] - pad, first[1])] + skyline + [(last[0] + pad, last[1]),
                                                    (last[0] + pad, height + pad), (first[0] - pad, height + pad)]
    return polygon(pts, colour, True)


def cloud(cx, cy, s):
    parts = [(-22, 4, 14), (-6, -6, 18), (14, -2, 15), (28, 6, 10)]
    items = [ellipse(cx + 2 * s, cy + 12 * s, 44 * s, 10 * s, PAPER, True)]
    items += [circle(cx + dx * s, cy + dy * s, r * s, PAPER, True) for dx, dy, r in parts]
    # Cover the inner outlines so the cloud reads as one shape.
    items += [circle(cx + dx * s, cy + dy * s, max(r * s - OUTLINE / 2 - 0.5, 0), PAPER) for dx, dy, r in parts]
    items.append(ellipse(cx + 2 * s, cy + 12 * s, 44 * s - 2, 10 * s - 2, PAPER))
    return items


def far_layer():
    """Mountains: a band 3.9 units tall, cut just below the foot of the peaks (the fill goes on)."""
    h = 250
    base = 240
    items = []
    jitter = [1.0, 0.75, 0.9, 0.65, 0.85]
    back = peaks(BG_W, base, (5, 230, jitter))
    items.append(ground_shape(back, h, MIST))
    # Snow caps: the top of each peak, cut by a zigzag.
    span = BG_W / 5
    for k, j in enumerate(jitter):
        top = (k * span + span / 2, base - 230 * j)
        slope = (230 * j) / (span / 2)
        d = 42
        left = (top[0] - d / slope, top[1] + d)
        right = (top[0] + d / slope, top[1] + d)
        zig = [left, (left[0] + (right[0] - left[0]) * 0.3, top[1] + d - 10),
               (top[0], top[1] + d + 4), (left[0] + (right[0] - left[0]) * 0.7, top[1] + d - 10), right]
        # Pale, not white: over raised ground a white cap reads as a spike.
        items.append(polygon([top] + list(reversed(zig)), SKY, True))
    return svg(BG_W, h, items, "background far: mountains")


def near_layer():
    """Hills with trees: a band 3.5 units tall, cut just below the lowest dip of the front hills."""
    h = 224
    items = []
    hills = ridge(BG_W, 110, [(40, 2, 0.3), (20, 5, 2.0), (7, 11, 0.7)])
    items.append(ground_shape(hills, h, MOSS))
    front = ridge(BG_W, 175, [(30, 3, 1.7), (12, 7, 0.2)])
    items.append(ground_shape(front, h, LEAF))
    # A few round trees on the back hills, away from the edges so the layer still tiles.
    for x in (140, 410, 455, 760, 1050, 1100):
        y = next(py for px, py in hills if px >= x)
        items += [rect(x - 4, y - 26, 8, 30, UMBER, True, rx=2),
                  circle(x, y - 34, 18, LEAF, True),
                  circle(x - 5, y - 39, 6, PAPER)]
    return svg(BG_W, h, items, "background near: hills")


def cloud_picture():
    """One cloud on its own: the clouds are separate small pictures, not a see-through band
    as wide as the screen that would be blended pixel by pixel."""
    items = cloud(64, 40, 1.0)
    return svg(128, 64, items, "background cloud")


def fill(colour, title):
    """A plain square of one colour, stretched by the game below a band."""
    return svg(8, 8, [rect(0, 0, 8, 8, colour)], title)


def puffs(circles, opacity):
    """Overlapping puffs drawn as one cloud: every outline first, then every fill on top."""
    circles = [(x, y, r) for x, y, r in circles if r >= 3]
    op = f' opacity="{fmt(opacity)}"' if opacity < 1 else ""
    outlines = [f'<circle cx="{fmt(x)}" cy="{fmt(y)}" r="{fmt(r + OUTLINE / 2)}" fill="{INK}"{op}/>'
                for x, y, r in circles]
    fills = [f'<circle cx="{fmt(x)}" cy="{fmt(y)}" r="{fmt(r - OUTLINE / 2)}" fill="{PAPER}"{op}/>'
             for x, y, r in circles]
    return outlines + fills


FADE = (1.0, 1.0, 0.85, 0.55)  # opacity per frame: the last frames thin out


def dust_frame(i, t):
    """Jump dust at time t (0..1): puffs kicked out sideways and up from the feet."""
    circles = [(64, 52 - 4 * t, 14 * (1 - 0.6 * t))]
    for side in (-1, 1):
        for dx, dy, r in ((16, -4, 11), (32, -10, 8)):
            spread = 0.5 + 0.8 * t
            circles.append((64 + side * dx * spread, 56 + dy * t, r * (1.05 - 0.5 * t)))
    return svg(128, 64, puffs(circles, FADE[i]), "jump dust")


def land_frame(i, t):
    """Landing puff at time t (0..1): a row of puffs rolling out flat along the ground."""
    circles = []
    for side in (-1, 1):
        for dx, r in ((18, 13), (40, 11), (62, 8)):
            x = 96 + side * dx * (0.55 + 0.75 * t)
            size = r * (1.1 - 0.45 * t)
            circles.append((x, 62 - size - 4 * t, size))
    return svg(192, 64, puffs(circles, FADE[i]), "landing puff")


def main():
    os.makedirs(BG, exist_ok=True)
    os.makedirs(FX, exist_ok=True)
    write(os.path.join(BG, "far.svg"), far_layer())
    write(os.path.join(BG, "far_fill.svg"), fill(MIST, "background far: fill below"))
    write(os.path.join(BG, "near.svg"), near_layer())
    # Below the hills a pit darkens in steps: the hills' shade, rock shade, then night all the way
    # down, so a bottomless pit reads as a drop, not as a grassy dip.
    write(os.path.join(BG, "near_fill.svg"), fill(NIGHT, "background near: the depth below"))
    write(os.path.join(BG, "near_edge_fill.svg"), fill(MOSS, "background near: first step down"))
    write(os.path.join(BG, "near_shade_fill.svg"), fill(SLATE, "background near: second step down"))
    write(os.path.join(BG, "cloud.svg"), cloud_picture())
    for i, t in enumerate((0.0, 0.35, 0.7, 1.0)):
        write(os.path.join(FX, f"jump_dust_{i + 1}.svg"), dust_frame(i, t))
        write(os.path.join(FX, f"land_puff_{i + 1}.svg"), land_frame(i, t))
    print("backgrounds and effects written")


if __name__ == "__main__":
    main()
