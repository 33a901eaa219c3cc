#!/usr/bin/env bash
# The long fuzz run: each target of fuzz/ for 30 minutes (all at once),
# or for the seconds given. Crash inputs land in build-fuzz/artifacts/.
# Usage: bash tools/fuzz-long.sh [SECONDS]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/tools/setup.sh"
exec bash "$root/tools/test.d/20-fuzz.sh" "$root" "$root/build" "$root/build-asan" "${1:-1800}"
