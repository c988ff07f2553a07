#!/usr/bin/env bash
# Renders the icon's PNG sizes from tollberry.svg (run by hand after changing the drawing; the
# PNGs are committed so a build needs no SVG renderer). Needs rsvg-convert (librsvg2-bin).
set -euo pipefail
cd "$(dirname "$0")"
for size in 16 24 32 48 64 128 256 512; do
  rsvg-convert -w "$size" -h "$size" tollberry.svg -o "tollberry-$size.png"
done
