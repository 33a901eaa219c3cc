#!/usr/bin/env bash
# The pages' benchmarks beside the desktop's, in one run (bench/web/run.mjs):
# builds what is missing (the pages, the desktop's benchmarks in BUILD_DIR),
# then prints each number with its goal.
#   bash bench/web/run.sh [BUILD_DIR]      ROUNDS=N for more rounds (3 by default)
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="$(realpath "${1:-$root/build}")"
bash "$root/tools/setup.sh"
bash "$root/tools/build-web.sh" >&2
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build "$build" --target orbisk_bench travel_bench -j"${JOBS:-6}" >&2
cd "$root"
RFL_BUILD_DIR="$build" RFL_WEB_DIR="$root/build-web" node bench/web/run.mjs
