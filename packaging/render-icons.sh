#!/usr/bin/env bash
# Renders the PNG icons of the hicolor theme; the PNGs are committed, run this
# again after changing a source. Needs rsvg-convert (librsvg2-bin) and
# ImageMagick's convert.
#   icons/<id>.svg             -> icons/<N>x<N>/<id>.png for N = 32 ... 256
#   icons/16x16/<id>.xpm       -> icons/16x16/<id>.png
# The 16-pixel icons are drawn pixel by pixel in the XPM text (one character a
# pixel, its color in the table above the rows): a scaled-down SVG turns to a
# blur at that size.
set -euo pipefail
cd "$(dirname "$0")/icons"
for svg in *.svg; do
  id="${svg%.svg}"
  for n in 32 48 64 128 256; do
    mkdir -p "${n}x${n}"
    rsvg-convert -w "$n" -h "$n" "$svg" -o "${n}x${n}/$id.png"
  done
done
for xpm in 16x16/*.xpm; do
  # No time chunks: the same drawing gives the same file.
  convert "$xpm" -strip -define png:exclude-chunks=date,time "${xpm%.xpm}.png"
done
