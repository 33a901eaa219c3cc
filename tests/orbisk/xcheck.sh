#!/usr/bin/env bash
# Real-window check of Orbisk on an X server (Xvfb): draws the full chart,
# rotates a 100-ohm load an eighth of a wavelength toward the generator, and
# checks the screenshot's pixels.
# Usage: xcheck.sh BUILD_DIR|PATH_TO_ORBISK
set -u

if [ $# -lt 1 ]; then
    echo "usage: $0 BUILD_DIR|PATH_TO_ORBISK" >&2
    exit 2
fi
program=$(realpath "$1")
[ -d "$program" ] && program="$program/orbisk/orbisk"
source "$(dirname "$0")/../support/xlib.sh"
work=$(mktemp -d)
failures=0

cleanup() {
    xstop
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

xstart || { echo "FAIL: Xvfb did not start" >&2; exit 1; }

"$program" >"$work/program.log" 2>&1 &
APP_PID=$!
window=""
for _ in $(seq 100); do
    window=$(xdotool search --name "^Simple Lossless Transmission Line Impedance Solutions$" 2>/dev/null | head -1)
    [ -n "$window" ] && break
    sleep 0.1
done
[ -n "$window" ] || { echo "FAIL: the Orbisk window did not appear" >&2; exit 1; }
sleep 0.5
xdotool windowfocus --sync "$window"

# Control centers in client pixels: (left + width / 2, top + height / 2) of the table, twips / 15.
center() { echo $(( ($1 + $3 / 2) / 15 )) $(( ($2 + $4 / 2) / 15 )); }
click_at() { xdotool mousemove --window "$window" $1 $2 click 1; sleep 0.2; }
type_into() {  # field center x, y, text: select what it holds, type, leave with Tab
    click_at $1 $2
    xdotool key ctrl+a
    xdotool type --delay 10 "$3"
    xdotool key Tab
    sleep 0.2
}

click_at $(center 240 840 855 255)                 # FullSC
type_into $(center 2400 120 495 285) "100"         # Realvalue
type_into $(center 6000 840 495 285) "0.125"       # Length
click_at $(center 4680 480 1215 255)               # RotatetoGen
sleep 0.5

shot="$work/shot.png"
import -window "$window" "$shot" || { echo "FAIL: no screenshot" >&2; exit 1; }

pixel() { convert "$shot" -format "%[pixel:p{$1,$2}]" info:; }
# Pixels of one color in a (2r+1)-square around (x, y).
count_near() {
    local x=$1 y=$2 r=$3 color=$4
    convert "$shot" -crop $((2 * r + 1))x$((2 * r + 1))+$((x - r))+$((y - r)) +repage txt:- | grep -ci "$color" || true
}
expect_pixel() {  # x y color-name what
    local got
    got=$(pixel $1 $2)
    [ "$got" = "$3" ] || fail "$4 at ($1, $2): $got, expected $3"
}

size=$(identify -format "%wx%h" "$shot")
[ "$size" = "550x474" ] || fail "window size $size, expected 550x474"
expect_pixel 5 460 "srgb(0,0,192)" "window background"
expect_pixel 540 200 "srgb(0,0,192)" "window background"
expect_pixel 85 85 "srgb(255,255,255)" "chart corner"
expect_pixel 460 460 "srgb(255,255,255)" "chart corner"

# The chart: SC at (80, 80), 385 pixels for 2.4 units, y upward from 1.2.
chart_x() { python3 -c "print(80 + int(($1 + 1.2) * 385 / 2.4))"; }
chart_y() { python3 -c "print(80 + int((1.2 - ($1)) * 385 / 2.4))"; }
# The rim at the top of the chart, light blue.
n=$(count_near $(chart_x 0) $(chart_y 1) 1 "#8888FF")
[ "$n" -gt 0 ] || fail "no light-blue grid pixel at the top of the rim"
# The rim at the bottom.
n=$(count_near $(chart_x 0) $(chart_y -1) 1 "#8888FF")
[ "$n" -gt 0 ] || fail "no light-blue grid pixel at the bottom of the rim"
# The green arc: the lower right quarter of the circle of radius 1/3.
n=$(count_near $(chart_x 0.2357) $(chart_y -0.2357) 2 "#00FF00")
[ "$n" -gt 0 ] || fail "no green arc pixel in the lower right quarter"
n=$(count_near $(chart_x -0.2357) $(chart_y 0.2357) 2 "#00FF00")
[ "$n" -eq 0 ] || fail "green pixels in the upper left quarter, where the arc does not run"
# The gray radial line straight down, and the black rotated point at (0, -1/3).
n=$(count_near $(chart_x 0) $(chart_y -0.8) 1 "#909090")
[ "$n" -gt 0 ] || fail "no gray radial line below the center"
n=$(count_near $(chart_x 0) $(chart_y -0.33333) 1 "#000000")
[ "$n" -gt 0 ] || fail "no black rotated point at (0, -1/3)"

if [ "$failures" -ne 0 ]; then
    cp "$shot" "${TMPDIR:-/tmp}/orbisk_xcheck_failed.png" 2>/dev/null &&
        echo "screenshot kept in ${TMPDIR:-/tmp}/orbisk_xcheck_failed.png" >&2
    exit 1
fi
echo "orbisk xcheck: all pixel checks passed"
