#!/usr/bin/env bash
# The programs' shell in real windows: the look under a dark desktop theme and
# another widget style, F1, Ctrl+Q and the command line.
# Usage: 40-shell.sh ROOT BUILD BUILD_ASAN
set -uo pipefail
bash "$1/tests/desktop/shell_xcheck.sh" "$2"
