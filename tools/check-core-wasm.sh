#!/usr/bin/env bash
# The toolkit-free core built for WebAssembly: every source of core/ compiled
# for wasm32-wasi and linked into a reactor module, which proves that it
# builds there (no toolkit, no function the platform's C++ library lacks).
# With node at hand, the field reader then reads the same texts (the fuzz
# seeds and the table of hard texts) as WebAssembly and as a desktop build:
# the same double, bit for bit; and the raster draws the same pixels for a
# fixed set of lines, the programs' kinds of curves and the line figure.
# Usage: bash tools/check-core-wasm.sh [OUT_DIR]
# Environment: WASM_CXX (clang++-19), CXX (the desktop compiler, c++).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="${1:-$root/build-wasm-check}"
wasm_cxx="${WASM_CXX:-clang++-19}"
cxx="${CXX:-c++}"
mkdir -p "$out/obj"

flags=(--target=wasm32-wasi -std=c++20 -O2 -fno-exceptions -Wall -Wextra)
includes=()
for dir in "$root"/core/*/; do includes+=(-I "$dir"); done

objects=()
while IFS= read -r source; do
  object="$out/obj/$(basename "$(dirname "$source")")_$(basename "$source" .cpp).o"
  "$wasm_cxx" "${flags[@]}" "${includes[@]}" -c "$source" -o "$object"
  objects+=("$object")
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
"$wasm_cxx" "${flags[@]}" -I "$root/core/common" "$probe" "$root/core/common/numbers.cpp" -o "$out/probe.wasm"
"$cxx" -std=c++20 -O2 -I "$root/core/common" "$probe" "$root/core/common/numbers.cpp" -o "$out/probe"

names=()
for f in "$seeds"/*; do names+=("$(basename "$f")"); done
(cd "$seeds" && "$out/probe" "${names[@]}" --lines "$edges") >"$out/desktop.txt"
node --no-warnings "$root/tools/wasi-run.mjs" "$out/probe.wasm" --dir "/seeds=$seeds" --dir "/edges=$(dirname "$edges")" \
  -- "${names[@]/#//seeds/}" --lines "/edges/$(basename "$edges")" >"$out/wasm.txt"
same_lines "$out/desktop.txt" "$out/wasm.txt" 100 "the field reader reads differently" \
  "texts, the same doubles on the desktop and as WebAssembly" "field reader"

# The raster's pixels: one hash a drawing, the same lines from both builds.
raster_probe="$root/tests/core/common/raster_probe.cpp"
raster_sources=("$root/core/common/raster.cpp" "$root/core/common/raster_circles.cpp" "$root/core/common/raster_lines.cpp" "$root/core/common/raster_pictures.cpp"
  "$root/core/vantrel/line_figure_drawing.cpp")
raster_includes=(-I "$root/core/common" -I "$root/core/vantrel")
"$wasm_cxx" "${flags[@]}" "${raster_includes[@]}" "$raster_probe" "${raster_sources[@]}" -o "$out/raster_probe.wasm"
"$cxx" -std=c++20 -O2 "${raster_includes[@]}" "$raster_probe" "${raster_sources[@]}" -o "$out/raster_probe"
"$out/raster_probe" >"$out/raster_desktop.txt"
node --no-warnings "$root/tools/wasi-run.mjs" "$out/raster_probe.wasm" >"$out/raster_wasm.txt"
same_lines "$out/raster_desktop.txt" "$out/raster_wasm.txt" 2000 "the raster draws other pixels" \
  "drawings, the same pixels on the desktop and as WebAssembly" "raster"
