#!/usr/bin/env bash
# Vantrel in a real window under Xvfb, used as a student uses it: real clicks
# at the places of the window table, typing and Tab, fields read back.
# Usage: xcheck.sh BUILD_DIR|PATH_TO_VANTREL [SCREENSHOT.png]
set -uo pipefail
program="$(realpath "$1")"
[ -d "$program" ] && program="$program/vantrel/vantrel"
shot="${2:-$(mktemp --suffix=.png)}"
source "$(dirname "$0")/../support/xlib.sh"
trap xstop EXIT
xstart || exit 1
cd "$(dirname "$program")"   # the line figure ships beside the program
"$program" & APP_PID=$!
win=$(xwindow "Vantrel version 2.02") || { echo "no window" >&2; exit 1; }
sleep 0.5

expect "client size" "$(xdotool getwindowgeometry "$win" | sed -n 's/.*Geometry: //p')" "657x284"
xshot "$win" "$shot"
expect "window background" "$(xpixel "$shot" 650 260)" "255,255,255"
expect "meter empty and gray" "$(xpixel "$shot" 585 60)" "224,224,224"
expect "lamp white at start" "$(xpixel "$shot" 544 7)" "255,255,255"
expect "Emeas at start" "$(xfield "$win" 432 49)" "MeterOff"

# The + of the cm row (2760, 1080, 135 x 195 twips).
xclick "$win" 188 78
expect "position after +cm" "$(xfield "$win" 192 97)" " 21"
expect "Emeas at 21 cm" "$(xfield "$win" 432 49)" " .9635"
expect "SWR at 21 cm" "$(xfield "$win" 432 25)" " 1.0379"

# A typed position is checked when Tab leaves the field.
xclick "$win" 192 97
xkey ctrl+a
xtype "37.5"
xkey Tab
expect "typed position checked" "$(xfield "$win" 192 97)" " 37"
for _ in 1 2 3 4 5; do xclick "$win" 204 78; done   # + of the mm row
expect "Emeas at the peak" "$(xfield "$win" 432 49)" " 1.9999"
xshot "$win" "$shot"
expect "Max lamp red at the peak" "$(xpixel "$shot" 544 7)" "255,0,0"
expect "Min lamp white at the peak" "$(xpixel "$shot" 600 7)" "255,255,255"
# The carriage's upright stands over the 37.5 cm mark: x = 37.5 is column 16 + (37.5 + 30.6) * 625 / 104.
expect "carriage upright" "$(xpixel "$shot" $((16 + 409)) $((136 + 20)))" "0,0,0"
expect "old carriage gone" "$(xpixel "$shot" $((16 + 304)) $((136 + 20)))" "255,255,255"

# Choosing a matched load from the list (3720, 120 twips; 7th entry).
xclick "$win" 300 $((8 + 6 * 13 + 6))
expect "matched load" "$(xfield "$win" 432 49)" " 1"

# Exit ends the program at once.
xclick "$win" 40 264
sleep 0.5
if kill -0 "$APP_PID" 2>/dev/null; then expect "ended by Exit" "running" "ended"; else expect "ended by Exit" "ended" "ended"; fi
APP_PID=""

# A named pipe where the line figure should be: opening it for reading would
# wait for a writer for good. The window paints at once, on its built-in
# figure, and ends on the desktop's close request (WM_DELETE_WINDOW).
wm_close="${WM_CLOSE:-$(dirname "$program")/../tests/wm_close}"
piped=$(mktemp -d)
mkfifo "$piped/KestrandFigure2.bmp"
(cd "$piped" && exec "$program") & APP_PID=$!
if win=$(xwindow "Vantrel version 2.02"); then
  sleep 0.5
  xshot "$win" "$shot"
  expect "pipe: window painted" "$(xpixel "$shot" 650 260)" "255,255,255"
  expect "pipe: meter painted" "$(xpixel "$shot" 585 60)" "224,224,224"
  # The carriage's upright over the 20 cm mark and the figure's tube outline under it.
  expect "pipe: carriage at 20 cm" "$(xpixel "$shot" $((16 + 304)) $((136 + 20)))" "0,0,0"
  expect "pipe: the figure's tube" "$(xpixel "$shot" $((16 + 364)) $((136 + 55)))" "0,0,0"
  expect "pipe: Emeas" "$(xfield "$win" 432 49)" "MeterOff"
  if [ -x "$wm_close" ]; then
    "$wm_close" "$win"
    for _ in $(seq 50); do kill -0 "$APP_PID" 2>/dev/null || break; sleep 0.1; done
    if kill -0 "$APP_PID" 2>/dev/null; then state="running"; else state="ended"; fi
    expect "pipe: ended by the close request" "$state" "ended"
  else
    expect "wm_close built" "missing: $wm_close" "present"
  fi
else
  expect "pipe: window shown" "no window" "window"
fi
kill "$APP_PID" 2>/dev/null
APP_PID=""
rm -rf "$piped"
echo "vantrel real window: $PASSES passed, $FAILS failed"
[ "$FAILS" -eq 0 ]
