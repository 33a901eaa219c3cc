#!/usr/bin/env bash
# Renders the PNG sizes of the hicolor theme from the scalable icons:
# icons/<id>.svg -> icons/<N>x<N>/<id>.png. The PNGs are committed; run this
# again after changing an SVG. Needs rsvg-convert (librsvg2-bin).
set -euo pipefail
cd "$(dirname "$0")/icons"
for svg in *.svg; do
  id="${svg%.svg}"
  for n in 16 32 48 64 128 256; do
    mkdir -p "${n}x${n}"
    rsvg-convert -w "$n" -h "$n" "$svg" -o "${n}x${n}/$id.png"
  done
done
