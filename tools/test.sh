#!/usr/bin/env bash
# Installs what is missing, builds and runs every test: the suite on the
# offscreen platform, the same suite under AddressSanitizer and
# UndefinedBehaviorSanitizer, and the real-window checks under an Xvfb server.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
jobs="$(nproc)"
[ "$jobs" -gt 8 ] && jobs=8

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

echo "== real windows under Xvfb"
status=0
passed=0
failed=0
display=91
for program in vantrel orbisk travel; do
  script="$root/tests/$program/xcheck.sh"
  [ -f "$script" ] || continue
  if bash "$script" "$root/build/$program/$program" "$display"; then
    echo "xcheck $program: passed"
    passed=$((passed + 1))
  else
    echo "xcheck $program: FAILED"
    failed=$((failed + 1))
    status=1
  fi
  display=$((display + 1))
done
echo "xcheck: $passed passed, $failed failed"
exit $status
