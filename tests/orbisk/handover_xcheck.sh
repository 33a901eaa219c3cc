#!/usr/bin/env bash
# Real-window check of a load handed to Orbisk under Xvfb: started with a
# measured VSWR and minimum it opens with R and X filled and the construction
# drawn; a second start with options fills the open window and opens none of
# its own, and one with a bad value says why on standard error (status 2)
# and leaves the window as it was; a layer turned on in the real context menu
# is remembered for the next start.
# Usage: handover_xcheck.sh BUILD_DIR|PATH_TO_ORBISK
# A line over the limit is refused whole (status 2, the reason); connections
# that send nothing, held open at the window's descriptor limit, leave its
# socket listening; of two started at the same instant one takes the name
# and the other's end leaves it working; an Orbisk that never answers is
# given up on.
# Prints "FAIL: ..." for every failed check and exits non-zero then.
set -uo pipefail
program=$(realpath "${1:?usage: handover_xcheck.sh BUILD_DIR|PATH_TO_ORBISK}")
[ -d "$program" ] && program="$program/orbisk/orbisk"
source "$(dirname "$0")/../support/xlib.sh"
work=$(mktemp -d)
trap 'for p in ${FLOOD_PID:-} ${FAKE_PID:-}; do kill "$p" 2>/dev/null; done; xstop; rm -rf "$work"' EXIT
xstart || { echo "FAIL: no X server"; exit 1; }
# The window's socket in a folder of this run: no other Orbisk on the machine answers.
kept="${TMPDIR:-/tmp}"
export TMPDIR="$work/tmp"
mkdir -m 700 "$TMPDIR"
title="Simple Lossless Transmission Line Impedance Solutions"

# Field centers in client pixels: (left + width / 2, top + height / 2) of the table, twips / 15.
center() { echo $(( ($1 + $3 / 2) / 15 )) $(( ($2 + $4 / 2) / 15 )); }
field() { xfield "$WIN" $(center "$@") | sed 's/^ *//'; }
R() { field 2400 120 495 285; }
X() { field 2400 480 495 285; }
L() { field 6000 840 495 285; }
Z0() { field 6000 120 495 285; }
# The chart: SC at (80, 80), 385 pixels for 2.4 units, y upward from 1.2.
chart_x() { python3 -c "print(80 + int(($1 + 1.2) * 385 / 2.4))"; }
chart_y() { python3 -c "print(80 + int((1.2 - ($1)) * 385 / 2.4))"; }
# Pixels of one color (#RRGGBB) in a (2r+1)-square around (x, y) of a screenshot.
count_near() {
  convert "$1" -crop $((2 * $4 + 1))x$((2 * $4 + 1))+$(($2 - $4))+$(($3 - $4)) +repage txt:- | grep -ci "$5" || true
}
windows() { xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | wc -l; }
start() {
  "$program" "$@" >"$work/first.log" 2>&1 &
  APP_PID=$!
  WIN=$(xwindow "^$title\$") || { echo "FAIL: no Orbisk window"; exit 1; }
  sleep 0.5
  xdotool windowfocus --sync "$WIN"
}

# --- started with a measurement --------------------------------------------
start --vswr 4.7633 --min 0.292
xshot "$WIN" "$work/measured.png"
expect "R from the measurement" "$(R)" "96.2"
expect "X from the measurement" "$(X)" "110.3"
rho=$(python3 -c "print((4.7633 - 1) / (4.7633 + 1))")
# The minimum on the left of the real axis at r = 1/VSWR, purple, and the
# green arc through the bottom of the constant-VSWR circle, not through its top.
expect "the minimum at r = 1/VSWR" "$([ "$(count_near "$work/measured.png" $(chart_x -$rho) $(chart_y 0) 3 '#B000B0')" -gt 0 ] && echo drawn)" "drawn"
expect "the arc toward the load" "$([ "$(count_near "$work/measured.png" $(chart_x 0) $(chart_y -$rho) 2 '#00FF00')" -gt 0 ] && echo drawn)" "drawn"
expect "no arc above the minimum" "$(count_near "$work/measured.png" $(chart_x 0) $(chart_y $rho) 2 '#00FF00')" "0"
# The full chart under it: the rim at the top, light blue.
expect "the chart's grid" "$([ "$(count_near "$work/measured.png" $(chart_x 0) $(chart_y 1) 1 '#8888FF')" -gt 0 ] && echo drawn)" "drawn"

# --- a second start fills this window --------------------------------------
"$program" --load 95-110j --length 0.625 >"$work/second.log" 2>&1
expect "the second start's status" "$?" "0"
expect "the second start's output" "$(cat "$work/second.log")" ""
sleep 0.3
expect "windows after the second start" "$(windows)" "1"
expect "R handed over" "$(R)" "95"
expect "X handed over" "$(X)" "-110"
expect "length handed over, reduced" "$(L)" ".125"

# --- a bad value: the reason, status 2, the window as it was ----------------
xshot "$WIN" "$work/before_bad.png"
"$program" --vswr 0.5 --min 0.1 >"$work/bad.out" 2>"$work/bad.err"
expect "a bad value's status" "$?" "2"
expect "a bad value's reason" "$(cat "$work/bad.err")" \
  "orbisk: --vswr takes a standing-wave ratio of 1 or more (or Infinite), not '0.5'; see --help"
expect "a bad value prints nothing else" "$(cat "$work/bad.out")" ""
sleep 0.3
expect "windows after a bad value" "$(windows)" "1"
expect "R after a bad value" "$(R)" "95"

# --- a line over the limit: refused whole, the window as it was ------------
"$program" --z0 75 --load "$(head -c 5000 /dev/zero | tr '\0' 0)95+110j" >"$work/long.out" 2>"$work/long.err"
expect "a long line's status" "$?" "2"
expect "a long line's reason" "$(cat "$work/long.err")" \
  "orbisk: the options make a line of more than 4096 bytes: nothing was changed"
sleep 0.3
expect "windows after a long line" "$(windows)" "1"
expect "R after a long line" "$(R)" "95"
expect "X after a long line" "$(X)" "-110"
expect "Z0 after a long line" "$(Z0)" "50"

# --- idle connections at the descriptor limit -------------------------------
# The window's limit lowered to a few descriptors beyond those it has open,
# then 300 connections that send nothing, held open: the window closes them
# (at once beyond its cap, the others after a few seconds), its socket stays,
# and a hand-over is taken again while they are still held.
socket="$TMPDIR/orbisk-$(id -u)"
limit=$(( $(ls /proc/"$APP_PID"/fd | sort -n | tail -1) + 4 ))
kept_limit=$(prlimit --pid "$APP_PID" --nofile --noheadings --output SOFT | tr -d ' ')
prlimit --pid "$APP_PID" --nofile="$limit:"
cat >"$work/flood.py" <<'EOF'
import socket, sys, time
held = []
for _ in range(300):
    s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    s.setblocking(False)
    try:
        s.connect(sys.argv[1])
    except OSError:
        pass  # the queue is full: that one is not held
    held.append(s)
print("held", flush=True)
time.sleep(120)
EOF
python3 "$work/flood.py" "$socket" >"$work/flood.log" 2>&1 & FLOOD_PID=$!
for _ in $(seq 100); do grep -q held "$work/flood.log" && break; sleep 0.1; done
taken=""
for _ in $(seq 30); do
  "$program" --load 33 >/dev/null 2>&1 && { taken=yes; break; }
  sleep 1
done
expect "a hand-over taken during the flood" "$taken" "yes"
expect "R from the hand-over during the flood" "$(R)" "33"
expect "the socket during the flood" "$([ -S "$socket" ] && echo there)" "there"
expect "windows after the flood" "$(windows)" "1"
kill "$FLOOD_PID" 2>/dev/null; wait "$FLOOD_PID" 2>/dev/null
prlimit --pid "$APP_PID" --nofile="$kept_limit:"

# --- a layer from the real menu, remembered --------------------------------
xdotool mousemove --window "$WIN" $(chart_x 0.5) $(chart_y 0.5) click 3
sleep 0.5
# Copy picture, Save picture as…, Save window as…, Print…, then the chart's
# own: Load from VSWR and minimum…, Admittance grid, Wavelength scales.
xkey Down Down Down Down Down Down Down Return
sleep 0.3
expect "the layer kept in the settings" "$(grep -c '^scales=1$' "$XDG_CONFIG_HOME/rflineteaching/orbisk.conf" 2>/dev/null)" "1"
xshot "$WIN" "$work/scales.png"
# The scale's green numbers outside the rim, where the chart alone has none.
green() { convert "$1" -crop 385x30+80+80 +repage txt:- | grep -ci '#007000' || true; }
expect "the scales drawn" "$([ "$(green "$work/scales.png")" -gt 0 ] && echo drawn)" "drawn"
expect "no scales before" "$(green "$work/measured.png")" "0"
xkey ctrl+q
wait "$APP_PID" 2>/dev/null
APP_PID=""
# Gone with its window: its socket is free, and the next start listens again.
start --load 50+50j
xshot "$WIN" "$work/next.png"
expect "the remembered layer at the next start" "$([ "$(green "$work/next.png")" -gt 0 ] && echo drawn)" "drawn"
"$program" --load 25 >/dev/null 2>&1
sleep 0.3
expect "the next start's socket" "$(R)" "25"

# --- two started at the same instant: one takes the name --------------------
# In rounds, two Orbisks started together: one holds the name's lock and
# listens, a hand-over opens no third window, the other's end (its window
# closed as a window manager does) leaves the socket working, and the
# owner's end removes it.
wm_close="$(dirname "$program")/../tests/wm_close"
if [ -x "$wm_close" ]; then
  xkey ctrl+q
  wait "$APP_PID" 2>/dev/null
  APP_PID=""
  socket="$TMPDIR/orbisk-$(id -u)"
  lock_holder() { grep " FLOCK .* WRITE .*:$(stat -c %i "$socket.lock" 2>/dev/null) " /proc/locks | awk '{print $5}'; }
  close_program() {  # close_program PID: its window closed, then waited for
    "$wm_close" "$(xdotool search --pid "$1" --onlyvisible --name "^$title\$" | head -1)"
    for _ in $(seq 100); do kill -0 "$1" 2>/dev/null || break; sleep 0.1; done
    wait "$1" 2>/dev/null
  }
  for round in 1 2 3; do
    "$program" >/dev/null 2>&1 & first=$!
    "$program" >/dev/null 2>&1 & second=$!
    for _ in $(seq 300); do [ "$(windows)" -eq 2 ] && break; sleep 0.1; done
    sleep 0.5
    owner=$(lock_holder)
    expect "round $round: one of the two holds the name" \
      "$([ "$owner" = "$first" ] || [ "$owner" = "$second" ] && echo one)" "one"
    other=$([ "$owner" = "$first" ] && echo "$second" || echo "$first")
    "$program" --load 44 >/dev/null 2>&1
    expect "round $round: the hand-over's status" "$?" "0"
    expect "round $round: windows after the hand-over" "$(windows)" "2"
    close_program "$other"
    expect "round $round: the socket after the other ended" "$([ -S "$socket" ] && echo there)" "there"
    "$program" --load 45 >/dev/null 2>&1
    expect "round $round: a hand-over after the other ended" "$?" "0"
    close_program "$owner"
    expect "round $round: the socket after the owner ended" "$([ -e "$socket" ] && echo there || echo gone)" "gone"
    kill "$first" "$second" 2>/dev/null
  done
fi

# --- an Orbisk that never answers: given up on, no window of its own --------
fake="$(dirname "$program")/../tests/fake_listener"
if [ -x "$fake" ]; then
  export TMPDIR="$work/drip"
  mkdir -m 700 "$TMPDIR"
  "$fake" "orbisk-$(id -u)" "$work/dripped.txt" --drip >"$work/fake.log" 2>&1 & FAKE_PID=$!
  for _ in $(seq 100); do grep -q listening "$work/fake.log" && break; sleep 0.1; done
  before=$(windows)
  timeout 60 "$program" --load 5 >"$work/drip.out" 2>"$work/drip.err"
  expect "status against a dripping peer" "$?" "2"
  expect "the reason against a dripping peer" "$(cat "$work/drip.err")" \
    "orbisk: the running window did not answer within 5 seconds"
  expect "no window opened against a dripping peer" "$(windows)" "$before"
  kill "$FAKE_PID" 2>/dev/null; wait "$FAKE_PID" 2>/dev/null
fi

if [ "$FAILS" -ne 0 ]; then
  cp "$work/measured.png" "$kept/orbisk_handover_failed.png" 2>/dev/null &&
    echo "screenshot kept in $kept/orbisk_handover_failed.png" >&2
  exit 1
fi
echo "orbisk handover xcheck: $PASSES checks passed"
