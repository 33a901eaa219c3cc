#!/usr/bin/env bash
# Travel in a real window under Xvfb, used as a student uses it: the fast pace
# typed into Speed, a real click on Plot, the animation watched on the screen,
# then the schematic, the waves, the pattern and the ratio checked.
# Usage: xcheck.sh BUILD_DIR|PATH_TO_TRAVEL [SCREENSHOT.png]
set -uo pipefail
program="$(realpath "$1")"
[ -d "$program" ] && program="$program/travel/travel"
shot="${2:-$(mktemp --suffix=.png)}"
source "$(dirname "$0")/../support/xlib.sh"
trap xstop EXIT
xstart || exit 1
"$program" & APP_PID=$!
win=$(xwindow "Traveling Waves") || { echo "no window" >&2; exit 1; }
sleep 0.5

# Client coordinates of a user point of Plotbox: the surface at (240, 1560)
# twips = (16, 104) pixels, a 2-pixel border, a 637 x 373 user area for
# x from -2 to 22 and y from 3.5 down to -2.2.
px() { awk -v x="$1" 'BEGIN { printf "%d", 18 + (x + 2) * 637 / 24 }'; }
py() { awk -v y="$1" 'BEGIN { printf "%d", 106 + (3.5 - y) * 373 / 5.7 }'; }
at() { xpixel "$shot" "$(px "$1")" "$(py "$2")"; }
# Pixels of one color in the wave strip (y from 2.1 to -2.1).
strip_count() {
  convert "$shot" -crop "637x275+18+$(py 2.1)" +repage txt:- | grep -ci "$1"
}

expect "client size" "$(xdotool getwindowgeometry "$win" | sed -n 's/.*Geometry: //p')" "670x491"
xshot "$win" "$shot"
expect "window background" "$(xpixel "$shot" 660 10)" "224,224,224"
expect "Plotbox blank at start" "$(at 10 0)" "255,255,255"
expect "Plotbox border" "$(xpixel "$shot" 16 300)" "128,128,128"

# Speed (3000, 1200 twips; 17 x 19 pixels): "3", a period in about a second.
xclick "$win" 208 89
xkey ctrl+a
xtype "3"
xclick "$win" 56 24   # Plot (360, 240 twips)
# Half a second in, an unpaced animation would long be over; the paced one is
# mid-period, where the incident wave shows beside the reflected one.
sleep 0.35
xshot "$win" "$shot"
expect "schematic drawn at once" "$(at 20.5 2.95)" "0,0,0"
blue=$(strip_count "#0000FF")
[ "$blue" -gt 300 ] && expect "incident wave on screen while animating" ok ok \
  || expect "incident wave on screen while animating" "$blue blue pixels" "more than 300"

# The animation ends after about a second; the ratio is written then. In the
# last frame (t = 1) the reflected wave lies exactly over the incident one.
sleep 1.6
xshot "$win" "$shot"
blue=$(strip_count "#0000FF")
[ "$blue" -lt 50 ] && expect "last frame: incident under reflected" ok ok \
  || expect "last frame: incident under reflected" "$blue blue pixels" "fewer than 50"
expect "upper conductor, outline" "$(at 10 3.3)" "0,0,0"
expect "upper conductor, hollow" "$(at 10 3.25)" "255,255,255"
expect "lower conductor, outline" "$(at 10 2.6)" "0,0,0"
expect "load, solid" "$(at 20.45 3.0)" "0,0,0"
expect "source circle, left rim" "$(at -1.5 2.95)" "0,0,0"
expect "source circle, right rim" "$(at -0.5 2.95)" "0,0,0"
expect "source lead" "$(at -1 3.2)" "0,0,0"
expect "zero axis" "$(at 10 0)" "0,0,0"
for x in 0 5 10 15; do expect "pattern peak at x = $x" "$(at "$x" 1)" "0,0,0"; done
expect "last frame's reflected wave" "$(at 2.5 -1)" "255,0,0"
black=$(strip_count "#000000")
[ "$black" -gt 1000 ] && expect "pattern and total dots" ok ok \
  || expect "pattern and total dots" "$black black pixels" "more than 1000"

swr=$(xfield "$win" 572 89)   # VoltSWR (8160, 1200 twips)
awk -v v="$swr" 'BEGIN { exit !(v + 0 > 79.55 && v + 0 < 79.65) }' \
  && expect "VoltSWR about 79.6" ok ok || expect "VoltSWR about 79.6" "[$swr]" "about 79.6"

# Exit ends the program at once.
xclick "$win" 56 48
sleep 0.5
if kill -0 "$APP_PID" 2>/dev/null; then expect "ended by Exit" "running" "ended"; else expect "ended by Exit" "ended" "ended"; fi
APP_PID=""
echo "travel real window: $PASSES passed, $FAILS failed"
[ "$FAILS" -eq 0 ]
