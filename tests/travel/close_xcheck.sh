#!/usr/bin/env bash
# Travel's animation and the desktop, in real windows under Xvfb: the close
# request a window manager's close button sends (WM_PROTOCOLS /
# WM_DELETE_WINDOW) ends the program at once, also in the middle of the
# animation; clicks and keys made during the animation are handled after it,
# in order; the program answers the desktop's "are you alive" ping
# (_NET_WM_PING) during the animation; moving, hiding and covering the window
# leave the run as it is.
# Usage: close_xcheck.sh BUILD_DIR
set -uo pipefail
build="$(realpath "$1")"
program="$build/travel/travel"
wm_close="$build/tests/wm_close"
ping="$build/tests/travel/net_wm_ping"
for f in "$program" "$wm_close" "$ping"; do
  [ -x "$f" ] || { echo "FAIL: $f not built"; exit 1; }
done
source "$(dirname "$0")/../support/xlib.sh"
source "$(dirname "$0")/run_watch.sh"
work=$(mktemp -d)
COVER_PID=""
cleanup() { [ -n "$COVER_PID" ] && kill "$COVER_PID" 2>/dev/null; xstop; rm -rf "$work"; }
trap cleanup EXIT
xstart || { echo "FAIL: no X server"; exit 1; }

# Client coordinates of the controls (twips / 15 + half the size).
PLOT="56 24"; EXIT="56 48"; MAG="224 25"; REPS="104 89"; SPEED="208 89"; SWR="572 89"

start() {  # starts Travel; sets APP_PID and win
  "$program" & APP_PID=$!
  win=$(xwindow "Traveling Waves") || { echo "FAIL: no window"; exit 1; }
  sleep 0.3
}
# The text of a field typed anew: a real click into it, select all, type.
retype() { xclick "$win" $1 $2; xkey ctrl+a; xtype "$3"; }
now_ms() { echo $(( $(date +%s%N) / 1000000 )); }
# Waits for the program to end (at most 10 s): MS is the time since T0 in
# milliseconds, STATUS its exit status.
wait_end() {
  local t0=$1
  for _ in $(seq 500); do kill -0 "$APP_PID" 2>/dev/null || break; sleep 0.02; done
  MS=$(( $(now_ms) - t0 ))
  wait "$APP_PID"; STATUS=$?
  APP_PID=""
}
number_near() {  # number_near WHAT TEXT VALUE TOLERANCE
  awk -v t="$2" -v v="$3" -v d="$4" 'BEGIN { exit !(t + 0 > v - d && t + 0 < v + d) }' \
    && expect "$1" ok ok || expect "$1" "[$2]" "about $3"
}

# --- The close request ---------------------------------------------------------
# Idle: the program ends at once.
start
t0=$(now_ms); "$wm_close" "$win"; wait_end "$t0"; ms=$MS
[ "$ms" -le 500 ] && expect "idle close" ok ok || expect "idle close" "$ms ms" "at most 500 ms"
expect "idle close: exit status" "$STATUS" 0

# During the animation, at every speed, with one period and with two.
while read -r speed reps delay; do
  start
  retype $SPEED "$speed"
  retype $REPS "$reps"
  xclick "$win" $PLOT
  sleep "$delay"
  moving && expect "Speed $speed, $reps period(s): animating before the close" ok ok \
    || expect "Speed $speed, $reps period(s): animating before the close" "still" "moving"
  answer=$("$ping" "$win" 500) && expect "Speed $speed, $reps period(s): ping answered" ok ok \
    || expect "Speed $speed, $reps period(s): ping answered" "no answer" "an answer within 500 ms"
  t0=$(now_ms); "$wm_close" "$win"; wait_end "$t0"; ms=$MS
  [ "$ms" -le 500 ] && expect "Speed $speed, $reps period(s): close during the animation" ok ok \
    || expect "Speed $speed, $reps period(s): close during the animation" "$ms ms" "at most 500 ms"
  expect "Speed $speed, $reps period(s): exit status" "$STATUS" 0
done <<'EOF'
1 2 1.5
1 1 1.0
2 2 1.0
3 1 0.3
3 2 1.0
EOF

# --- Input during the animation --------------------------------------------------
# Typed text and a click on Plot wait for the run, then arrive in order: the
# new reflection (none) is typed into magGamma, "7" into Reps, whose check
# makes it "1" as Plot takes the focus, and Plot runs exactly once more.
start
retype $SPEED 2   # a period in 2 s
xclick "$win" $PLOT
retype $MAG 0
retype $REPS 7
xclick "$win" $PLOT
settle || expect "runs end" "still moving" "standing still"
expect "typed during the run: magGamma" "$(xfield "$win" $MAG)" "0"
expect "typed during the run: Reps, checked" "$(xfield "$win" $REPS)" "1"
number_near "second run without reflection" "$(xfield "$win" $SWR)" 1.01 0.001
# A double click on Plot during a run: two more runs of 2 s each after it.
xclick "$win" $PLOT
sleep 0.6   # beyond the double-click time, so the first click stays single
xdotool mousemove --window "$win" $PLOT click --repeat 2 --delay 80 1
t0=$(now_ms)
sleep 3.2   # into the second run after the first
moving && expect "double click: a second run" ok ok || expect "double click: a second run" "still" "moving"
settle
ms=$(( $(now_ms) - t0 ))
[ "$ms" -ge 4000 ] && expect "double click: two runs" ok ok || expect "double click: two runs" "$ms ms" "at least 4000 ms"
[ "$ms" -le 7000 ] && expect "double click: not three" ok ok || expect "double click: not three" "$ms ms" "at most 7000 ms"
# Exit clicked during a run ends the program when the run is over.
xclick "$win" $PLOT
xclick "$win" $EXIT
kill -0 "$APP_PID" 2>/dev/null && expect "Exit waits for the run" ok ok || expect "Exit waits for the run" "ended" "running"
wait_end "$(now_ms)"
expect "Exit after the run: exit status" "$STATUS" 0

# --- The window moved, hidden and covered during a run -----------------------------
# One undisturbed run (Speed 2: a period in 2 s) gives the picture to compare with.
start
retype $SPEED 2
xclick "$win" $PLOT
sleep 2.2
settle
xshot "$win" "$work/quiet.png"; plotbox "$work/quiet.png" "$work/quiet.png"
xclick "$win" $PLOT
t0=$(now_ms)
xdotool windowmove "$win" 40 60
xdotool windowunmap --sync "$win"   # as minimised: not on the screen
sleep 0.2
xdotool windowmap --sync "$win"
"$program" & COVER_PID=$!           # another window over it for a while
sleep 0.5
kill "$COVER_PID" 2>/dev/null; wait "$COVER_PID" 2>/dev/null; COVER_PID=""
settle
ms=$(( $(now_ms) - t0 ))
[ "$ms" -ge 1800 ] && [ "$ms" -le 3200 ] && expect "disturbed run lasts its period" ok ok \
  || expect "disturbed run lasts its period" "$ms ms" "about 2000 ms"
sleep 0.3
xshot "$win" "$work/moved.png"; plotbox "$work/moved.png" "$work/moved.png"
expect "disturbed run: same final picture" "$(compare -metric AE "$work/quiet.png" "$work/moved.png" null: 2>&1)" 0
t0=$(now_ms); "$wm_close" "$win"; wait_end "$t0"; ms=$MS
expect "close after the runs: exit status" "$STATUS" 0

echo "travel close and input: $PASSES passed, $FAILS failed"
[ "$FAILS" -eq 0 ]
