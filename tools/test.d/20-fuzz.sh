#!/usr/bin/env bash
# Fuzzing stage: builds the libFuzzer targets of fuzz/ with clang in
# ROOT/build-fuzz and runs each on its seed corpus for a bounded time (all
# at once). New inputs go to a scratch corpus, never into the committed
# one; a crash, a leak, a sanitizer report or a time-out fails the stage.
# 20 seconds by default: from the seed corpus the readers of fields and pictures reach all the
# coverage and features that 40 seconds reach, on this project's machines
# (the field readers within about 4 s, the picture reader within about 12 s);
# tools/fuzz-long.sh is the long search. The fuzzers run at a lower priority:
# they fill the processors beside the test suites, whose real-window checks
# wait real time.
# Usage: bash tools/test.d/20-fuzz.sh ROOT BUILD BUILD_ASAN [SECONDS]
set -euo pipefail
root="$1"
seconds="${4:-${FUZZ_SECONDS:-20}}"
build="$root/build-fuzz"
cxx="$(command -v clang++-14 || command -v clang++)"

cmake -S "$root/fuzz" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$(( $(nproc) > 6 ? 6 : $(nproc) ))"

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
artifacts="$build/artifacts"
mkdir -p "$artifacts"

targets=(fuzz_field_number fuzz_field_text fuzz_picture fuzz_hand_over fuzz_lab_input fuzz_exercise_state)
pids=()
for t in "${targets[@]}"; do
  mkdir -p "$scratch/$t"
  (cd "$build" && exec nice -n 10 "./$t" -max_total_time="$seconds" -timeout=5 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="$artifacts/$t-" "$scratch/$t" "$root/fuzz/corpus/$t") >"$build/$t.log" 2>&1 &
  pids+=($!)
done

passed=0
failed=0
for i in "${!targets[@]}"; do
  t="${targets[$i]}"
  if wait "${pids[$i]}"; then
    runs="$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$build/$t.log" | grep -o '[0-9]*$' || echo '?')"
    echo "fuzz $t: passed, $runs inputs in ${seconds} s"
    passed=$((passed + 1))
  else
    echo "fuzz $t: FAILED (crash input in $artifacts), the end of its log:"
    tail -40 "$build/$t.log"
    failed=$((failed + 1))
  fi
done
echo "fuzz: $passed of ${#targets[@]} targets clean"
[ "$failed" -eq 0 ]
