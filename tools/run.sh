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
# Vantrel reads its line figure from the current directory: start it where the file ships.
cd "$root/build/$program"
exec "./$program"
