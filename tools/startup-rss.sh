#!/usr/bin/env bash
# Start-up time and peak memory of the three programs, each started RUNS times
# (5 by default), every run under a fresh Xvfb of its own (xstart):
#   tools/startup-rss.sh [BUILD_DIR] [RUNS]
# and a table of the medians (with the fastest and the slowest start).
#
# Start-up: the time from just before the program is started until its window
# is on the screen with its contents drawn. The window is looked for with
# `xdotool search --onlyvisible` (mapped and viewable) in a tight loop, and
# then screenshots of it are taken (`import`) until one holds more than two
# colors: a window mapped but not yet painted is one flat color (the X
# server's background), a painted one shows its controls and texts. One
# screenshot takes about 25 ms, one search about 10 ms; that is the figure's
# resolution. The time to start the X server itself is not counted. The first
# run may read the program from the disk; the others find it in the page cache.
#
# Peak memory: VmHWM (the resident set's high-water mark) from
# /proc/PID/status, read a second after the window was drawn, just before the
# program is ended.
set -uo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(realpath "${1:-$root/build}")"
runs="${2:-5}"
source "$root/tests/support/xlib.sh"
trap xstop EXIT

now() { date +%s%N; }
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

measure() {  # measure PROGRAM TITLE: one run; sets MS and KIB
  local program=$1 title=$2 t0 id="" painted=""
  xstart 2>/dev/null || { echo "$program: Xvfb did not start" >&2; return 1; }
  cd "$build/$program"   # Vantrel reads its line figure from the current directory
  t0=$(now)
  "./$program" >/dev/null 2>&1 & APP_PID=$!
  for _ in $(seq 2000); do
    id=$(xdotool search --onlyvisible --name "$title" 2>/dev/null | head -n 1)
    [ -n "$id" ] && break
  done
  [ -n "$id" ] || { echo "$program: no window" >&2; xstop; return 1; }
  for _ in $(seq 400); do
    [ "$(import -window "$id" -format '%k' info: 2>/dev/null || echo 0)" -gt 2 ] && { painted=$(now); break; }
  done
  [ -n "$painted" ] || { echo "$program: the window stayed blank" >&2; xstop; return 1; }
  sleep 1
  KIB=$(awk '/^VmHWM:/ { print $2 }' "/proc/$APP_PID/status")
  MS=$(( (painted - t0) / 1000000 ))
  xstop
}

programs=(vantrel orbisk travel)
titles=("Vantrel version 2.02" "^Simple Lossless Transmission Line Impedance Solutions$" "Traveling Waves")
printf '%-8s %14s %14s %16s\n' program "start-up (ms)" "min-max (ms)" "peak RSS (MiB)"
for i in "${!programs[@]}"; do
  program=${programs[$i]}
  [ -x "$build/$program/$program" ] || { echo "no $build/$program/$program: build it first" >&2; exit 1; }
  times=() kib=()
  for _ in $(seq "$runs"); do
    measure "$program" "${titles[$i]}" || exit 1
    times+=("$MS") kib+=("$KIB")
  done
  t=$(printf '%s\n' "${times[@]}" | median)
  range="$(printf '%s\n' "${times[@]}" | sort -n | head -n 1)-$(printf '%s\n' "${times[@]}" | sort -n | tail -n 1)"
  m=$(printf '%s\n' "${kib[@]}" | median)
  printf '%-8s %14s %14s %16.1f\n' "$program" "$t" "$range" "$(awk -v k="$m" 'BEGIN { print k / 1024 }')"
done
echo "medians of $runs runs each, $(nproc) cores, $(uname -m)"
