#!/usr/bin/env bash
# The toolchain-free core as WebAssembly, checked on the objects the pages are
# made of (tools/build-web.sh compiles every source of core/ for wasm32-wasi
# once): linked together into one reactor module with every function kept,
# which proves that the whole core builds there (no toolkit, no function the
# platform's C++ library lacks, every reference resolved). Then, under node,
# the field reader reads the same texts (the fuzz seeds and the table of hard
# texts) as WebAssembly and as a desktop build: the same double, bit for bit;
# and the raster draws the same pixels for a fixed set of lines, the
# programs' kinds of curves and the line figure.
# Usage: bash tools/check-core-wasm.sh [WEB_DIR [OUT_DIR]]
#   WEB_DIR: the pages' build folder of tools/build-web.sh (build-web/), built
#   first when it has no objects; OUT_DIR: build-wasm-check/ (not in WEB_DIR,
#   whose pages are installed).
# Environment: WASM_CXX (clang++-19), CXX (the desktop compiler, c++).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
web="${1:-$root/build-web}"
out="${2:-$root/build-wasm-check}"
wasm_cxx="${WASM_CXX:-clang++-19}"
cxx="${CXX:-c++}"
[ -f "$web/obj/common_numbers_numbers.o" ] || bash "$root/tools/build-web.sh" "$web" >&2
mkdir -p "$out"

flags=(--target=wasm32-wasi -std=c++20 -O2 -fno-exceptions -Wall -Wextra)
# The object of a source of core/ as tools/build-web.sh names it.
object() { echo "$web/obj/$(basename "$(dirname "$(dirname "$1")")")_$(basename "$(dirname "$1")")_$(basename "$1" .cpp).o"; }

objects=()
while IFS= read -r source; do
  o="$(object "$source")"
  [ "$o" -nt "$source" ] || { echo "FAIL: no object of $source newer than it in $web/obj (run tools/build-web.sh)" >&2; exit 1; }
  objects+=("$o")
done < <(find "$root/core" -name '*.cpp' | sort)
# Every function kept and exported, so that every reference must resolve.
"$wasm_cxx" "${flags[@]}" -mexec-model=reactor -Wl,--export-all "${objects[@]}" -o "$out/core.wasm"
echo "core for wasm32-wasi: ${#objects[@]} sources, $(stat -c %s "$out/core.wasm") bytes"

if ! command -v node >/dev/null; then
  echo "no node: the field reader is not compared between the targets"
  exit 0
fi
# same_lines DESKTOP WASM LEAST FAULT SAID WHAT: the two outputs line for line,
# at least LEAST lines of them.
same_lines() {
  local count
  count=$(wc -l <"$1")
  if ! cmp -s "$1" "$2"; then
    echo "FAIL: $4 as WebAssembly:" >&2
    diff "$1" "$2" | head -20 >&2
    exit 1
  fi
  [ "$count" -gt "$3" ] || { echo "FAIL: only $count lines compared ($6)" >&2; exit 1; }
  echo "$6: $count $5"
}

seeds="$root/fuzz/corpus/fuzz_field_number"
edges="$root/tests/core/common/field_number_edges.txt"
probe="$root/tests/core/common/field_reading_probe.cpp"
"$wasm_cxx" "${flags[@]}" -I "$root/core/common" "$probe" "$(object "$root/core/common/numbers/numbers.cpp")" -o "$out/probe.wasm"
"$cxx" -std=c++20 -O2 -I "$root/core/common" "$probe" "$root/core/common/numbers/numbers.cpp" -o "$out/probe"

names=()
for f in "$seeds"/*; do names+=("$(basename "$f")"); done
(cd "$seeds" && "$out/probe" "${names[@]}" --lines "$edges") >"$out/desktop.txt"
node --no-warnings "$root/tools/wasi-run.mjs" "$out/probe.wasm" --dir "/seeds=$seeds" --dir "/edges=$(dirname "$edges")" \
  -- "${names[@]/#//seeds/}" --lines "/edges/$(basename "$edges")" >"$out/wasm.txt"
same_lines "$out/desktop.txt" "$out/wasm.txt" 100 "the field reader reads differently" \
  "texts, the same doubles on the desktop and as WebAssembly" "field reader"

# The raster's pixels: one hash a drawing, the same lines from both builds.
raster_probe="$root/tests/core/common/raster_probe.cpp"
raster_sources=("$root/core/common/drawing/raster.cpp" "$root/core/common/drawing/raster_circles.cpp" "$root/core/common/drawing/raster_lines.cpp" "$root/core/common/drawing/raster_pictures.cpp"
  "$root/core/vantrel/line_figure_drawing.cpp")
raster_includes=(-I "$root/core/common" -I "$root/core/vantrel")
raster_objects=()
for source in "${raster_sources[@]}"; do raster_objects+=("$(object "$source")"); done
"$wasm_cxx" "${flags[@]}" "${raster_includes[@]}" "$raster_probe" "${raster_objects[@]}" -o "$out/raster_probe.wasm"
"$cxx" -std=c++20 -O2 "${raster_includes[@]}" "$raster_probe" "${raster_sources[@]}" -o "$out/raster_probe"
"$out/raster_probe" >"$out/raster_desktop.txt"
node --no-warnings "$root/tools/wasi-run.mjs" "$out/raster_probe.wasm" >"$out/raster_wasm.txt"
same_lines "$out/raster_desktop.txt" "$out/raster_wasm.txt" 2000 "the raster draws other pixels" \
  "drawings, the same pixels on the desktop and as WebAssembly" "raster"
