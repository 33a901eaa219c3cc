#!/usr/bin/env bash
# Installs what is missing, builds, and starts one of the programs:
#   tools/run.sh            Vantrel, the measuring-line simulator
#   tools/run.sh orbisk     Orbisk, the Smith-chart calculator
#   tools/run.sh travel     Travel, the traveling-wave animator
# Options after the name go to the program: tools/run.sh orbisk --zoom 200
# (without a name, to Vantrel: tools/run.sh --zoom 150). RFL_BUILD_DIR names
# another build folder than build/.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
program=vantrel
case "${1:-}" in
  vantrel|orbisk|travel) program=$1; shift ;;
  ""|-*) ;;
  *) echo "usage: $0 [vantrel|orbisk|travel] [OPTION...]" >&2; exit 2 ;;
esac
build="${RFL_BUILD_DIR:-$root/build}"

bash "$root/tools/setup.sh"
# A folder already configured is only built (its own options stay); the
# build's messages go to standard error, the program's output stays its own.
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build "$build" --target "$program" -j"$(nproc)" >&2
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "$program is built ($build/$program/$program), but there is no desktop to show its window on" >&2
  echo "(neither DISPLAY nor WAYLAND_DISPLAY is set): run this from a terminal of a desktop session." >&2
  exit 1
fi
# Vantrel reads its line figure from the current directory: start it where the file ships.
cd "$build/$program"
exec "./$program" "$@"
