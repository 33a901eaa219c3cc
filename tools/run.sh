#!/usr/bin/env bash
# Installs what is missing, builds, and starts one of the programs:
#   tools/run.sh            Vantrel, the measuring-line simulator
#   tools/run.sh orbisk     Orbisk, the Smith-chart calculator
#   tools/run.sh travel     Travel, the traveling-wave animator
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
program="${1:-vantrel}"
case "$program" in
  vantrel|orbisk|travel) ;;
  *) echo "usage: $0 [vantrel|orbisk|travel]" >&2; exit 2 ;;
esac

bash "$root/tools/setup.sh"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$root/build" --target "$program" -j"$(nproc)"
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "$program is built ($root/build/$program/$program), but there is no desktop to show its window on" >&2
  echo "(neither DISPLAY nor WAYLAND_DISPLAY is set): run this from a terminal of a desktop session." >&2
  exit 1
fi
# Vantrel reads its line figure from the current directory: start it where the file ships.
cd "$root/build/$program"
exec "./$program"
