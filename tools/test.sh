#!/usr/bin/env bash
# Installs what is missing, builds and runs every test: the suite (the offscreen
# tests and the real-window checks, each check under an Xvfb of its own), the
# offscreen tests again under AddressSanitizer and UndefinedBehaviorSanitizer
# (built with clang), and the further stages of tools/test.d/ (fuzzing, the package, ...).
#
# The stages run side by side where they can:
#   set-up
#   build       -> test           the release tree and its suite
#   build-asan  -> test-asan      the sanitizers' tree and its suite
#   tools/test.d/*.sh             each once both trees are built, beside the suites;
#                                 called as SCRIPT ROOT BUILD_DIR ASAN_BUILD_DIR
# The sanitizers' tree builds at a lower priority: the release tree is built
# first and its real-window checks, which wait real time, keep their pace
# while the other tree's compilers fill the processors they leave.
# Each stage's output goes to build-logs/NAME.log; each prints when it starts
# and how many seconds it took, and a failed stage prints its log in full. Any
# failed stage fails the run; the stages that do not need it still run.
# JOBS=N sets the parallel build and test jobs of each tree (all cores by default).
set -uo pipefail
set -m   # each stage in a process group of its own, ended as a whole on an interrupt
root="$(cd "$(dirname "$0")/.." && pwd)"
jobs="${JOBS:-$(nproc)}"
logs="$root/build-logs"
mkdir -p "$logs"
state="$(mktemp -d)"   # one file per finished stage: its exit status
start=$SECONDS

say() { flock "$state" cat; }   # prints its input whole, never mixed with another stage's lines

# stage NAME COMMAND...: runs the command with its output in build-logs/NAME.log,
# says when it starts and how long it took; the log in full when it fails.
stage() {
  local name="$1" t0=$SECONDS status
  shift
  echo "== $name: started" | say
  "$@" </dev/null >"$logs/$name.log" 2>&1
  status=$?
  echo "$status" >"$state/$name"
  if [ "$status" -eq 0 ]; then
    # The summary lines of a test runner, if any: ctest's, node's, the plain "N passed, N failed".
    { grep -E 'tests passed|[0-9]+ passed, [0-9]+ failed|targets clean|^(# |ℹ )(pass|fail) [0-9]+$' "$logs/$name.log" \
        | tail -n 3 | sed "s/^/   $name: /"
      echo "== $name: $((SECONDS - t0)) s"; } | say
  else
    { echo "== $name: FAILED with status $status after $((SECONDS - t0)) s; its log ($logs/$name.log):"
      cat "$logs/$name.log"
      echo "== end of the log of $name"; } | say
  fi
  return "$status"
}

# not_run NAME WHY: a stage that cannot run counts as failed.
not_run() { echo 1 >"$state/$1"; echo "== $1: not run, $2" | say; }

# await NAME...: waits until the stages have finished; true when all passed.
await() {
  local name
  for name in "$@"; do
    while [ ! -f "$state/$name" ]; do sleep 0.2; done
    [ "$(cat "$state/$name")" = 0 ] || return 1
  done
}

configure_and_build() {  # configure_and_build NICENESS DIR CMAKE_OPTIONS...
  local niceness="$1" dir="$2"
  shift 2
  cmake -S "$root" -B "$dir" -G Ninja "$@" && nice -n "$niceness" cmake --build "$dir" -j"$jobs"
}
run_suite() { (cd "$1" && ctest --output-on-failure -j"$jobs"); }

release() {
  stage build configure_and_build 0 "$root/build" -DCMAKE_BUILD_TYPE=Release || { not_run test "the build failed"; return 1; }
  stage test run_suite "$root/build"
}
# The sanitizers' tree is built with clang (tools/packages.d/fuzz.txt installs
# it, with its sanitizer runtimes): its UndefinedBehaviorSanitizer checks the
# dynamic type of every downcast and member call (vptr), where GCC's misses a
# static_cast to a class the object is not. A tree configured with another
# compiler is configured afresh.
sanitizer_compilers=(-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++)
sanitized() {
  local cache="$root/build-asan/CMakeCache.txt"
  if [ -f "$cache" ] && ! grep -q '^CMAKE_CXX_COMPILER:[A-Z]*=.*clang++$' "$cache"; then
    rm -rf "$cache" "$root/build-asan/CMakeFiles"
  fi
  stage build-asan configure_and_build 10 "$root/build-asan" -DCMAKE_BUILD_TYPE=Debug -DRFL_SANITIZE=ON \
    "${sanitizer_compilers[@]}" || { not_run test-asan "the build failed"; return 1; }
  stage test-asan run_suite "$root/build-asan"
}
further() {
  local script name pids=() status=0
  if ! await build build-asan; then
    for script in "$root"/tools/test.d/*.sh; do
      [ -f "$script" ] && not_run "$(basename "$script" .sh)" "a build failed"
    done
    return 1
  fi
  for script in "$root"/tools/test.d/*.sh; do
    [ -f "$script" ] || continue
    name="$(basename "$script" .sh)"
    stage "$name" bash "$script" "$root" "$root/build" "$root/build-asan" &
    pids+=($!)
  done
  for pid in "${pids[@]}"; do wait "$pid" || status=1; done
  return "$status"
}

stage set-up bash "$root/tools/setup.sh" || exit 1

groups=()
interrupted() {
  local pid
  for pid in "${groups[@]}"; do kill -TERM -- "-$pid" 2>/dev/null; done
  wait
  rm -rf "$state"
  echo "== interrupted after $((SECONDS - start)) s"
  exit 130
}
trap interrupted INT TERM

release & groups+=($!)
sanitized & groups+=($!)
further & groups+=($!)
failed=0
for pid in "${groups[@]}"; do wait "$pid" || failed=1; done

failures=$(cd "$state" && for f in *; do [ "$(cat "$f")" = 0 ] || printf ' %s' "$f"; done)
rm -rf "$state"
if [ "$failed" -ne 0 ] || [ -n "$failures" ]; then
  echo "== FAILED:${failures:- a stage} (after $((SECONDS - start)) s; logs in $logs)"
  exit 1
fi
echo "== every stage passed in $((SECONDS - start)) s"
