#!/usr/bin/env bash
# Installs what is missing, builds and runs every test: the suite (the offscreen
# tests and the real-window checks, each check under an Xvfb of its own), the
# offscreen tests again under AddressSanitizer and UndefinedBehaviorSanitizer,
# then the further stages of tools/test.d/ (fuzzing, the package).
# JOBS=N sets the parallel build and test jobs (all cores by default).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
jobs="${JOBS:-$(nproc)}"
start=$SECONDS

bash "$root/tools/setup.sh"

echo "== build and test"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$root/build" -j"$jobs"
(cd "$root/build" && ctest --output-on-failure -j"$jobs")

echo "== build and test under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S "$root" -B "$root/build-asan" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DRFL_SANITIZE=ON >/dev/null
cmake --build "$root/build-asan" -j"$jobs"
(cd "$root/build-asan" && ctest --output-on-failure -j"$jobs")

# Further stages (fuzzing, packaging, ...), each a script given the root and the two build directories.
for stage in "$root"/tools/test.d/*.sh; do
  [ -f "$stage" ] || continue
  echo "== $(basename "$stage" .sh)"
  bash "$stage" "$root" "$root/build" "$root/build-asan"
done
echo "== every stage passed in $((SECONDS - start)) s"
