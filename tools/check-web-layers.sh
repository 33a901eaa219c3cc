#!/usr/bin/env bash
# check-web-layers.sh ROOT PROGRAM...: fails when a source of core/ or web/
# includes a header outside its layer, the folders tools/build-web.sh puts on
# its include path, as CMake keeps the layers for the desktop:
#   core/common               core/common
#   core/PROGRAM              core/common core/PROGRAM
#   web/common                core/common web/common
#   web/PROGRAM               core/common core/PROGRAM web/common web/PROGRAM
# A quoted include is looked up in the including file's own folder first, as
# the compiler does, and must lie in one of those folders ("../vantrel/x.h"
# does not); angle-bracket includes (the C++ library's) are not looked at.
set -u
root="$(realpath "$1")"
shift
found=()
# check LAYER_FOLDERS... -- FILES...
check() {
  local folders=() file include dir ok path layer
  while [ "$1" != -- ]; do folders+=("$1"); shift; done
  shift
  for file in "$@"; do
    while IFS= read -r include; do
      ok=
      for dir in "$(dirname "$file")" "${folders[@]/#/$root/}"; do
        [ -e "$dir/$include" ] || continue
        # Found: it counts when it lies in one of the layer's folders ("../" leaves them).
        path="$(realpath "$dir/$include")"
        for layer in "${folders[@]}"; do
          [ "${path#"$root/$layer"/}" = "$path" ] || ok=1
        done
        break
      done
      [ -n "$ok" ] || found+=("${file#"$root"/}: #include \"$include\"")
    done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file")
  done
}
sources_of() { find "$root/$1" \( -name '*.h' -o -name '*.cpp' \) | sort; }

mapfile -t files < <(sources_of core/common)
check core/common -- "${files[@]}"
mapfile -t files < <(sources_of web/common)
check core/common web/common -- "${files[@]}"
for program in "$@"; do
  mapfile -t files < <(sources_of "core/$program")
  check core/common "core/$program" -- "${files[@]}"
  mapfile -t files < <(sources_of "web/$program")
  check core/common "core/$program" web/common "web/$program" -- "${files[@]}"
done
if [ ${#found[@]} -gt 0 ]; then
  echo "Includes outside their file's layer (a common file sees no program, a program no other program):" >&2
  printf '  %s\n' "${found[@]}" >&2
  exit 1
fi
