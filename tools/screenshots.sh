#!/usr/bin/env bash
# Takes the screenshots in docs/screenshots/ (shown in the README and in
# docs/teachers.md) of the three real windows, under an Xvfb of
# its own on a display that the server picks itself (xstart):
#   tools/screenshots.sh [BUILD_DIR]
set -uo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(realpath "${1:-$root/build}")"
out="$root/docs/screenshots"
source "$root/tests/support/xlib.sh"
trap xstop EXIT
xstart || exit 1
mkdir -p "$out"

# Vantrel: a 100-ohm load, the probe at 27 cm.
cd "$build/vantrel"
./vantrel & APP_PID=$!
win=$(xwindow "Vantrel version 2.02") || exit 1
sleep 0.5
xclick "$win" 300 $((8 + 7 * 13 + 6))
xclick "$win" 192 97; xkey ctrl+a; xtype "27"; xkey Tab
xclick "$win" 188 78; xclick "$win" 188 118
xshot "$win" "$out/vantrel.png"; kill "$APP_PID"; wait "$APP_PID" 2>/dev/null

# Orbisk: the full chart, 100 + j50 ohm rotated 0.15 wavelength toward the generator.
orbisk_chart() {
  xclick "$win" 44 64
  xclick "$win" 176 17; xkey ctrl+a; xtype "100"; xkey Tab
  xclick "$win" 176 41; xkey ctrl+a; xtype "50"; xkey Tab
  xclick "$win" 416 65; xkey ctrl+a; xtype ".15"; xkey Tab
  xclick "$win" 176 64
  xclick "$win" 352 40
}
cd "$build/orbisk"
./orbisk & APP_PID=$!
win=$(xwindow "Simple Lossless") || exit 1
sleep 0.5
orbisk_chart
xshot "$win" "$out/orbisk.png"; kill "$APP_PID"; wait "$APP_PID" 2>/dev/null

# Travel: after Plot, at the fast pace.
cd "$build/travel"
./travel & APP_PID=$!
win=$(xwindow "Traveling Waves") || exit 1
sleep 0.5
xclick "$win" 208 89; xkey ctrl+a; xtype "3"; xkey Tab
xclick "$win" 56 24
sleep 2.5
xshot "$win" "$out/travel.png"; kill "$APP_PID"; wait "$APP_PID" 2>/dev/null

# Orbisk for a projector: the same chart at 150 % (Ctrl++ twice), with the
# menu of a right click on the chart (zoom, pictures, help).
cd "$build/orbisk"
./orbisk & APP_PID=$!
win=$(xwindow "Simple Lossless") || exit 1
sleep 0.5
orbisk_chart
xdotool windowmove --sync "$win" 0 0
xkey ctrl+plus ctrl+plus
sleep 0.5
xdotool mousemove --window "$win" 200 450 click 3
sleep 0.5
import -window root -crop "$(xdotool getwindowgeometry "$win" | sed -n 's/.*Geometry: //p')+0+0" +repage "$out/orbisk-zoom-menu.png"
xkey Escape
# Its help window (F1).
xkey F1
sleep 1
help=$(xdotool search --onlyvisible --name "Orbisk Help" | head -n 1)
[ -n "$help" ] && xshot "$help" "$out/orbisk-help.png"
kill "$APP_PID"; wait "$APP_PID" 2>/dev/null
APP_PID=""
echo "screenshots in $out"
