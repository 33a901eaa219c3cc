#!/usr/bin/env bash
# "Measure the load" handing its reading to Orbisk, in real windows under
# Xvfb: the window's menu opened by a real right-click, the load read off a
# sweep, and "Hand to Orbisk" pressed with a real click. First a running
# Orbisk listens on its local socket (a stand-in that records the line and
# answers "ok"); then none listens and the Orbisk beside the program is
# started with the reading as its arguments; last a stand-in that never
# answers, while the windows go on taking real input.
# Usage: handover_xcheck.sh BUILD_DIR [SCREENSHOT.png]
set -uo pipefail
build="$(realpath "$1")"
program="$build/vantrel/vantrel"
fake="$build/tests/fake_listener"
shot="${2:-$(mktemp --suffix=.png)}"
source "$(dirname "$0")/../support/xlib.sh"
cleanup() {
  [ -n "${FAKE_PID:-}" ] && kill "$FAKE_PID" 2>/dev/null && wait "$FAKE_PID" 2>/dev/null
  xstop
  [ -n "${PRIVATE:-}" ] && rm -rf "$PRIVATE"
}
trap cleanup EXIT
xstart || exit 1
# The local sockets of this check only: a user's real Orbisk on this machine
# listens in the usual temporary folder, never in this one.
PRIVATE=$(mktemp -d)
export TMPDIR="$PRIVATE"
socket="orbisk-$(id -u)"

# Chooses Load 17 with the keyboard (the list's first entry clicked, then
# Down), opens the menu over the meter with a real right-click and chooses
# "Measure the load", then reads the load off a sweep and hands it over.
measure_and_hand_over() {  # measure_and_hand_over WINDOW
  xclick "$1" 300 14
  for _ in $(seq 31); do xkey Down; done
  xdotool mousemove --window "$1" 580 60 click 3
  sleep 0.4
  # The four picture entries, then the lab's: Record a sweep, Measure the load.
  xkey Down Down Down Down Down Down
  xkey Return
  measure=$(xwindow "Measure the load") || { expect "Measure the load window" "none" "shown"; return 1; }
  sleep 0.5
  xclick "$measure" $(( (4680 + 900) / 15 )) $(( (1470 + 142) / 15 ))   # Read it off a sweep
  expect "SWR read off the sweep" "$(xfield "$measure" $(( (3240 + 600) / 15 )) $(( (1140 + 142) / 15 )))" "4.7633"
  expect "distance in wavelengths" "$(xfield "$measure" $(( (3240 + 600) / 15 )) $(( (3480 + 142) / 15 )))" "0.292"
  xclick "$measure" $(( (120 + 900) / 15 )) $(( (4260 + 142) / 15 ))    # Hand to Orbisk
  sleep 0.5
}

# --- a running Orbisk: the reading goes to its socket ------------------------
got="$PRIVATE/got.txt"
"$fake" "$socket" "$got" ok >"$PRIVATE/fake.log" 2>&1 & FAKE_PID=$!
for _ in $(seq 100); do grep -q listening "$PRIVATE/fake.log" 2>/dev/null && break; sleep 0.1; done
cd "$build/vantrel"
"$program" & APP_PID=$!
win=$(xwindow "Vantrel version 2.02") || { echo "no window" >&2; exit 1; }
sleep 0.5
measure_and_hand_over "$win"
for _ in $(seq 50); do [ -s "$got" ] && break; sleep 0.1; done
expect "the line the running Orbisk got" "$(cat "$got" 2>/dev/null)" "--vswr 4.7633 --min 0.292"
xshot "$measure" "$shot"
expect "the measure window's size" "$(size "$measure")" "440x356"
kill "$FAKE_PID" 2>/dev/null; wait "$FAKE_PID" 2>/dev/null; FAKE_PID=""
kill "$APP_PID" 2>/dev/null; wait "$APP_PID" 2>/dev/null; APP_PID=""

# --- none listens: the Orbisk beside the program is started ------------------
# A copy of the program with a stand-in Orbisk beside it that notes its
# arguments one to a line (an argument list: no shell splits or joins them).
# A plain file where the socket would be is no Orbisk: it is not talked to.
rm -f "$PRIVATE/$socket"
echo "not a socket" > "$PRIVATE/$socket"
bin="$PRIVATE/bin"
mkdir -p "$bin"
cp "$program" "$bin/vantrel"
cp KestrandFigure2.bmp "$bin/"
started="$PRIVATE/started.txt"
printf '#!/bin/sh\nfor a in "$@"; do printf "%%s\\n" "$a"; done > "%s"\n' "$started" > "$bin/orbisk"
chmod +x "$bin/orbisk"
cd "$bin"
./vantrel & APP_PID=$!
win=$(xwindow "Vantrel version 2.02") || { echo "no window" >&2; exit 1; }
sleep 0.5
measure_and_hand_over "$win"
for _ in $(seq 50); do [ -s "$started" ] && break; sleep 0.1; done
expect "Orbisk started with the reading" "$(tr '\n' '|' < "$started" 2>/dev/null)" "--vswr|4.7633|--min|0.292|"

# --- an Orbisk that never answers: the windows go on meanwhile ---------------
# The stand-in takes the line and sends a byte now and then, never an answer:
# during the exchange the measure window still gives a field's text to a real
# copy and closes at a real click on Close.
kill "$APP_PID" 2>/dev/null; wait "$APP_PID" 2>/dev/null; APP_PID=""
rm -f "$PRIVATE/$socket"
"$fake" "$socket" "$PRIVATE/dripped.txt" --drip >"$PRIVATE/drip.log" 2>&1 & FAKE_PID=$!
for _ in $(seq 100); do grep -q listening "$PRIVATE/drip.log" 2>/dev/null && break; sleep 0.1; done
cd "$build/vantrel"
"$program" & APP_PID=$!
win=$(xwindow "Vantrel version 2.02") || { echo "no window" >&2; exit 1; }
sleep 0.5
measure_and_hand_over "$win"
expect "a field copied during the exchange" \
  "$(xfield "$measure" $(( (3240 + 600) / 15 )) $(( (1140 + 142) / 15 )))" "4.7633"
xclick "$measure" $(( (4680 + 900) / 15 )) $(( (4260 + 142) / 15 ))   # Close
sleep 0.5
expect "the measure window closed during the exchange" \
  "$(xdotool search --onlyvisible --name '^Measure the load$' 2>/dev/null | wc -l)" "0"
expect "Vantrel still running" "$(kill -0 "$APP_PID" 2>/dev/null && echo running)" "running"

echo "handover_xcheck: $PASSES passed, $FAILS failed"
[ "$FAILS" -eq 0 ]
