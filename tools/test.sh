#!/usr/bin/env bash
# Installs what is missing, builds and runs every test: the suite (the offscreen
# tests and the real-window checks, each check under an Xvfb of its own), the
# offscreen tests again under AddressSanitizer and UndefinedBehaviorSanitizer,
# then the further stages of tools/test.d/ (fuzzing, the package). Each stage
# prints the seconds it took.
# JOBS=N sets the parallel build and test jobs (all cores by default).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
jobs="${JOBS:-$(nproc)}"
start=$SECONDS

# stage NAME COMMAND...: runs the command, then says how long it took.
stage() {
  local name="$1" t0=$SECONDS
  shift
  echo "== $name"
  "$@"
  echo "== $name: $((SECONDS - t0)) s"
}

stage "set-up" bash "$root/tools/setup.sh"

build_and_test() {  # build_and_test DIR CMAKE_OPTIONS...
  local dir="$1"
  shift
  cmake -S "$root" -B "$dir" -G Ninja "$@" >/dev/null
  cmake --build "$dir" -j"$jobs"
  (cd "$dir" && ctest --output-on-failure -j"$jobs")
}
stage "build and test" build_and_test "$root/build" -DCMAKE_BUILD_TYPE=Release
stage "build and test under AddressSanitizer and UndefinedBehaviorSanitizer" \
  build_and_test "$root/build-asan" -DCMAKE_BUILD_TYPE=Debug -DRFL_SANITIZE=ON

# Further stages (fuzzing, packaging, ...), each a script given the root and the two build directories.
for script in "$root"/tools/test.d/*.sh; do
  [ -f "$script" ] || continue
  stage "$(basename "$script" .sh)" bash "$script" "$root" "$root/build" "$root/build-asan"
done
echo "== every stage passed in $((SECONDS - start)) s"
