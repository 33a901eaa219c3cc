#!/usr/bin/env bash
# Builds the three programs as web pages from the same core: each program's
# core and the page shell (web/) compiled for wasm32-wasi into a reactor
# module, then one self-contained HTML file per program (the module, script,
# styles, the programs' font with its licence, the help page) and an index
# page linking the three, in build-web/ (or OUT_DIR), and the hidden-load
# exercise as a SCORM 1.2 package (rf-lab-exercise-scorm12.zip).
# Usage: bash tools/build-web.sh [OUT_DIR]
# Environment: WASM_CXX (clang++-19), JOBS (parallel compiles, 6).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="${1:-$root/build-web}"
wasm_cxx="${WASM_CXX:-clang++-19}"
jobs="${JOBS:-6}"
mkdir -p "$out/obj"
# One build at a time in a folder: the browser stage and the package stage of
# the test command may both ask for the pages at once.
exec 9>"$out/.lock"
flock 9

# The toolchain and the font come from the set-up script's list of the pages.
if ! command -v "$wasm_cxx" >/dev/null || ! command -v wasm-opt >/dev/null || [ ! -f /usr/lib/wasm32-wasi/libc++.a ] ||
   [ ! -f /usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf ]; then
  bash "$root/tools/setup.sh" web
fi

version=$(sed -n 's/^project([^ ]* VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
[ -n "$version" ] || { echo "no version in CMakeLists.txt" >&2; exit 1; }

# WebAssembly's SIMD (the pixels' copies and fills four words at a time) and
# bulk memory (memory.fill and memory.copy for a row instead of a loop): every
# browser of the last years has both. Not the saturating float-to-int
# conversions: a number beyond an int's range would then give another int
# than on the desktop (the largest instead of the smallest).
features=(-msimd128 -mbulk-memory)
flags=(--target=wasm32-wasi -std=c++20 -flto -fno-exceptions -fno-rtti -ffunction-sections -fdata-sections
       "${features[@]}" -Wall -Wextra -DRFL_VERSION="\"$version\"")
# The sources a drawing runs through, made for speed at a modest size (-Os:
# within the noise of -O2 in the pages' benchmark, though Travel's frame
# alone in a hot loop is about a tenth slower, bench/web/core_frame.sh; and
# 15-25 KB smaller a module, where -O2 takes Vantrel's over 400 KB): the
# raster and its record, the page's pixel work and the programs' pictures.
# The rest, most of the module, is made small (-Oz): the whole module made
# for speed would be over 400 KB. Linked whole (LTO), each function keeps its
# source's level.
fast_sources=(core/common/drawing/raster.cpp core/common/drawing/raster_canvas.cpp core/common/drawing/raster_circles.cpp core/common/drawing/raster_lines.cpp core/common/drawing/raster_pictures.cpp core/common/drawing/record.cpp
              core/orbisk/grid_dots.cpp core/orbisk/smith.cpp core/travel/waves.cpp core/vantrel/line_figure_drawing.cpp
              web/common/page_pixels.cpp)
fast=-Os
small=-Oz
# The layers, kept as CMake keeps them for the desktop: a source of the core
# sees only the core's common folder and its own program's, a source of the
# page also the page's common folder and its own program's; so an include of
# a program's header in a common file, or of another program's, fails.
# tools/check-web-layers.sh names such an include before anything is compiled.
programs=(vantrel orbisk travel)
bash "$root/tools/check-web-layers.sh" "$root" "${programs[@]}"
# Objects of other flags (another version, compiler or option) are made anew.
stamp="$("$wasm_cxx" --version | head -1) ${flags[*]} $fast ${fast_sources[*]} $small"
if [ "$(cat "$out/obj/flags" 2>/dev/null)" != "$stamp" ]; then
  rm -f "$out"/obj/*.o
  printf '%s' "$stamp" >"$out/obj/flags"
fi

# One object per source, the common ones compiled once for all three programs.
# compile SOURCE OBJECT LAYER: LAYER is common or the source's program.
compile() {
  local source="$1" object="$2" layer="$3" level="$small" s
  local includes=(-I "$root/core/common")
  [ "$layer" = common ] || includes+=(-I "$root/core/$layer")
  if [ "${source#"$root"/web/}" != "$source" ]; then
    includes+=(-I "$root/web/common")
    [ "$layer" = common ] || includes+=(-I "$root/web/$layer")
  fi
  for s in "${fast_sources[@]}"; do [ "$source" != "$root/$s" ] || level="$fast"; done
  if [ ! -f "$object" ] || [ "$source" -nt "$object" ] || [ -n "$(find "$root/core" "$root/web" -name '*.h' -newer "$object" -print -quit)" ]; then
    "$wasm_cxx" "${flags[@]}" "$level" "${includes[@]}" -c "$source" -o "$object"
  fi
}
export -f compile
export wasm_cxx root
# Each source after its layer: "common SOURCE" or "PROGRAM SOURCE".
sources=$(find "$root/core/common" "$root/web/common" -name '*.cpp' | sort | sed 's/^/common /')
for program in "${programs[@]}"; do
  sources+=$'\n'$(find "$root/core/$program" "$root/web/$program" -name '*.cpp' | sort | sed "s/^/$program /")
done
pids=()
while read -r layer source; do
  object="$out/obj/$(basename "$(dirname "$(dirname "$source")")")_$(basename "$(dirname "$source")")_$(basename "$source" .cpp).o"
  compile "$source" "$object" "$layer" &
  pids+=($!)
  if [ ${#pids[@]} -ge "$jobs" ]; then wait "${pids[0]}"; pids=("${pids[@]:1}"); fi
done <<<"$sources"
for pid in "${pids[@]}"; do wait "$pid"; done

objects_of() {
  local dir
  for dir in "$@"; do
    for source in $(find "$root/$dir" -name '*.cpp' | sort); do
      echo "$out/obj/$(basename "$(dirname "$(dirname "$source")")")_$(basename "$(dirname "$source")")_$(basename "$source" .cpp).o"
    done
  done
}

for program in "${programs[@]}"; do
  # shellcheck disable=SC2046
  "$wasm_cxx" "${flags[@]}" "$small" -mexec-model=reactor -Wl,--gc-sections -Wl,--strip-all \
    $(objects_of core/common web/common "core/$program" "web/$program") -o "$out/$program.wasm"
  # Binaryen's size passes over the linked module: an eighth smaller. Only the
  # features the compiler uses are allowed (the stripped module no longer
  # names them), so that no newer one is brought in for older browsers.
  wasm-opt -Oz --enable-sign-ext --enable-mutable-globals --enable-simd --enable-bulk-memory \
    "$out/$program.wasm" -o "$out/$program.wasm"
done

python3 "$root/web/page/make_pages.py" --root "$root" --out "$out" --version "$version"
# The exercise as a SCORM 1.2 package for a learning platform: seed 2027, the
# probe alone, two tries per load, the true load shown after the last; and
# the teacher's page that makes one for a seed and choices in the browser.
python3 "$root/web/page/make_scorm.py" --pages "$out" -o "$out/rf-lab-exercise-scorm12.zip" \
  --exercise 'exercise=2027&tools=probe&reveal=last&tries=2' --maker "$out/exercise-package.html"
for program in vantrel orbisk travel; do
  echo "$program: module $(stat -c %s "$out/$program.wasm") bytes, page $(stat -c %s "$out/$program.html") bytes"
done
echo "pages in $out: index.html vantrel.html orbisk.html travel.html; package rf-lab-exercise-scorm12.zip"
