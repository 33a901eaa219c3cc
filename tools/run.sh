#!/usr/bin/env bash
# Installs what is missing, builds, and starts one of the programs:
#   tools/run.sh            Vantrel, the measuring-line simulator
#   tools/run.sh orbisk     Orbisk, the Smith-chart calculator
#   tools/run.sh travel     Travel, the traveling-wave animator
#   tools/run.sh web        the three as web pages: builds them into build-web/
#                           and serves that folder on 127.0.0.1 (a free port,
#                           or RFL_WEB_PORT), printing the address to open
# Options after the name go to the program: tools/run.sh orbisk --zoom 200
# (without a name, to Vantrel: tools/run.sh --zoom 150). RFL_BUILD_DIR names
# another build folder than build/. It installs only what its part needs
# (tools/setup.sh desktop, or web), and says so on standard error: standard
# output is the program's (tools/run.sh orbisk --version prints the version).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
program=vantrel
if [ "${1:-}" = web ]; then
  bash "$root/tools/setup.sh" web
  bash "$root/tools/build-web.sh" >&2
  # A port nobody listens on, unless one is asked for.
  port="${RFL_WEB_PORT:-$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')}"
  echo "The pages are served at http://127.0.0.1:$port/ (index.html links the three); Ctrl+C stops."
  echo "Each page also works opened straight from disk: $root/build-web/orbisk.html"
  exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$root/build-web"
fi
case "${1:-}" in
  vantrel|orbisk|travel) program=$1; shift ;;
  ""|-*) ;;
  *) echo "usage: $0 [vantrel|orbisk|travel] [OPTION...] | $0 web" >&2; exit 2 ;;
esac
build="${RFL_BUILD_DIR:-$root/build}"

bash "$root/tools/setup.sh" desktop
# A folder already configured is only built (its own options stay); the
# build's messages go to standard error, the program's output stays its own.
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build "$build" --target "$program" -j"$(nproc)" >&2
# What only prints a text needs no desktop.
needs_window=1
for a in "$@"; do case "$a" in -h|--help|--version) needs_window=0 ;; esac; done
if [ "$needs_window" -eq 1 ] && [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "$program is built ($build/$program/$program), but there is no desktop to show its window on" >&2
  echo "(neither DISPLAY nor WAYLAND_DISPLAY is set): run this from a terminal of a desktop session." >&2
  exit 1
fi
# Vantrel reads its line figure from the current directory: start it where the file ships.
cd "$build/$program"
exec "./$program" "$@"
