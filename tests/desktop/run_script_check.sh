#!/usr/bin/env bash
# tools/run.sh passes the options after the program's name on to the program.
# A program that did not get them would open its window and stay: each run
# ends after 20 s at most.
# Usage: run_script_check.sh BUILD_DIR
set -uo pipefail
build="$(realpath "${1:?usage: run_script_check.sh BUILD_DIR}")"
root="$(cd "$(dirname "$0")/../.." && pwd)"
fails=0
check() {  # check WHAT ACTUAL EXPECTED
  if [ "$2" != "$3" ]; then echo "FAIL: $1: got [$2], expected [$3]" >&2; fails=$((fails + 1)); fi
}
export RFL_BUILD_DIR="$build" QT_QPA_PLATFORM=offscreen
for program in vantrel orbisk travel; do
  check "$program --version" "$(timeout 20 bash "$root/tools/run.sh" "$program" --version 2>/dev/null)" "$program 1.0"
  err=$(timeout 20 bash "$root/tools/run.sh" "$program" --zoom 7 2>&1 >/dev/null | tail -n 1)
  check "$program --zoom 7" "${err%%;*}" "$program: --zoom takes one of 100, 125, 150, 200, 250, 300, not '7'"
done
check "no name: Vantrel with the options" "$(timeout 20 bash "$root/tools/run.sh" --version 2>/dev/null)" "vantrel 1.0"
[ "$fails" -eq 0 ] && echo "run.sh passes the options on"
[ "$fails" -eq 0 ]
