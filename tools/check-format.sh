#!/usr/bin/env bash
# Checks that the tree's C++ sources follow .clang-format (clang-format 14,
# as Debian 12 has it: another version may lay some lines out otherwise).
# Usage: bash tools/check-format.sh [ROOT]
set -euo pipefail
root="$(cd "${1:-$(dirname "$0")/..}" && pwd)"
format="$(command -v clang-format-14 || true)"
if [ -z "$format" ]; then
  echo "check-format: clang-format-14 is not installed (bash tools/setup.sh format)" >&2
  exit 1
fi
cd "$root"
mapfile -t files < <(git ls-files '*.cpp' '*.h')
"$format" --dry-run --Werror "${files[@]}"
echo "check-format: ${#files[@]} files follow .clang-format"
