#!/usr/bin/env bash
# Renders the program's icon PNGs from the two drawings beside this script. The small sizes
# come from the drawing with the bolder outline, which keeps the piece's shape at 16 pixels.
# Needs ImageMagick with an SVG reader (librsvg2-bin gives it one).
set -euo pipefail
cd "$(dirname "$0")"
for size in 16 22 24; do
  /usr/bin/convert -background none -density 300 vexlo-puzzle-small.svg \
    -resize "${size}x${size}" "vexlo-puzzle-${size}.png"
done
for size in 32 48 64 128 256; do
  /usr/bin/convert -background none -density 300 vexlo-puzzle.svg \
    -resize "${size}x${size}" "vexlo-puzzle-${size}.png"
done
