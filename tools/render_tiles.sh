#!/usr/bin/env bash
# Renders the terrain tile SVGs to the PNGs that the Tiled tileset shows while editing
# (Tiled cannot draw SVG). The game itself draws the SVGs; the PNGs are for the editor only.
# Usage: tools/render_tiles.sh      (needs rsvg-convert: apt-get install librsvg2-bin)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
src="$root/assets/art/tiles"
out="$root/assets/levels/tiles/png"
command -v rsvg-convert >/dev/null || { echo "render_tiles: rsvg-convert is missing (apt-get install librsvg2-bin)" >&2; exit 2; }
mkdir -p "$out"
# Drop PNGs whose SVG is gone, so the folder mirrors the art.
for png in "$out"/*.png; do
  [ -e "$png" ] || continue
  [ -e "$src/$(basename "$png" .png).svg" ] || rm -- "$png"
done
count=0
for svg in "$src"/*.svg; do
  rsvg-convert --width 64 --height 64 --output "$out/$(basename "$svg" .svg).png" "$svg"
  count=$((count + 1))
done
echo "render_tiles: $count tiles rendered to ${out#$root/}"
