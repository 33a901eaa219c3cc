#!/usr/bin/env bash
# Travel's frame in the core alone, native beside WebAssembly (node's WASI):
# bench/web/core_frame.cpp built with the desktop's compiler and with clang
# for wasm32-wasi at -Oz, -Os (the level of the pages' drawing sources) and -O2.
#   bash bench/web/core_frame.sh [OUT_DIR]     ROUNDS=N (7 by default)
# Environment: WASM_CXX (clang++-19), CXX (c++), JOBS (parallel compiles, 6).
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
out="${1:-/tmp/core-frame-$(id -un)}"
wasm_cxx="${WASM_CXX:-clang++-19}"
cxx="${CXX:-c++}"
rounds="${ROUNDS:-7}"
jobs="${JOBS:-6}"
mkdir -p "$out"
includes=(-I "$root/core/common" -I "$root/core/travel")
mapfile -t sources < <(echo "$root/bench/web/core_frame.cpp"; find "$root/core/common" "$root/core/travel" -name '*.cpp' | sort)

# build NAME COMPILER FLAGS...: every source compiled in parallel, then linked.
build() {
  local name="$1" compiler="$2"
  shift 2
  rm -rf "$out/$name.o"   # no object of a source since moved or removed
  mkdir -p "$out/$name.o"
  printf '%s\n' "${sources[@]}" | xargs -P "$jobs" -I{} sh -c \
    '"$0" "$@" -c "{}" -o "'"$out/$name.o"'/$(basename "$(dirname "{}")")_$(basename "{}" .cpp).o"' \
    "$compiler" "$@" "${includes[@]}"
  "$compiler" "$@" "$out/$name.o"/*.o -o "$out/$name"
}

build native "$cxx" -std=c++20 -O2
echo "native -O2: $("$out/native" "$rounds")"
for opt in -Oz -Os -O2; do
  build "wasm$opt" "$wasm_cxx" --target=wasm32-wasi -std=c++20 "$opt" -flto -fno-exceptions -fno-rtti
  echo "wasm $opt:   $(node --no-warnings "$root/tools/wasi-run.mjs" "$out/wasm$opt" -- "$rounds")"
done
