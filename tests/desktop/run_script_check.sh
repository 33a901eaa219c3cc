#!/usr/bin/env bash
# tools/run.sh passes the options after the program's name on to the program,
# and on a fresh machine installs only the desktop's packages, saying so on
# standard error. A program that did not get its options would open its
# window and stay: each run ends after 20 s at most.
# Usage: run_script_check.sh BUILD_DIR
set -uo pipefail
build="$(realpath "${1:?usage: run_script_check.sh BUILD_DIR}")"
root="$(cd "$(dirname "$0")/../.." && pwd)"
fails=0
check() {  # check WHAT ACTUAL EXPECTED
  if [ "$2" != "$3" ]; then echo "FAIL: $1: got [$2], expected [$3]" >&2; fails=$((fails + 1)); fi
}
export RFL_BUILD_DIR="$build" QT_QPA_PLATFORM=offscreen
for program in vantrel orbisk travel; do
  check "$program --version" "$(timeout 20 bash "$root/tools/run.sh" "$program" --version 2>/dev/null)" "$program 1.0"
  err=$(timeout 20 bash "$root/tools/run.sh" "$program" --zoom 7 2>&1 >/dev/null | tail -n 1)
  check "$program --zoom 7" "${err%%;*}" "$program: --zoom takes one of 100, 125, 150, 200, 250, 300, not '7'"
done
check "no name: Vantrel with the options" "$(timeout 20 bash "$root/tools/run.sh" --version 2>/dev/null)" "vantrel 1.0"

# A fresh machine and a fresh clone: every package missing, no node_modules.
# Stand-ins for dpkg-query, apt-get and npm record what is asked for and talk
# on standard output, as the real ones do; the standard output of run.sh
# stays the program's own, and the desktop's part asks for the desktop's
# packages only, no node packages.
fresh="$(mktemp -d)"
trap 'rm -rf "$fresh"' EXIT
mkdir -p "$fresh/clone" "$fresh/bin"
cp -r "$root/tools" "$fresh/clone/"
cp "$root/package.json" "$root/package-lock.json" "$fresh/clone/"
cat >"$fresh/bin/dpkg-query" <<'FAKE'
#!/bin/sh
exit 1
FAKE
cat >"$fresh/bin/apt-get" <<'FAKE'
#!/bin/sh
echo "apt-get $*" >>"$FRESH_LOG"
echo "Reading package lists..."
FAKE
cat >"$fresh/bin/npm" <<'FAKE'
#!/bin/sh
echo "npm $*" >>"$FRESH_LOG"
echo "added 80 packages"
FAKE
printf '#!/bin/sh\nexec "$@"\n' >"$fresh/bin/sudo"
chmod +x "$fresh/bin/"*
for program in vantrel orbisk travel; do
  : >"$fresh/log"
  out=$(FRESH_LOG="$fresh/log" PATH="$fresh/bin:$PATH" timeout 60 bash "$fresh/clone/tools/run.sh" "$program" --version 2>"$fresh/err")
  check "fresh clone: $program --version" "$out" "$program 1.0"
  installed=$(sed -n 's/^apt-get install .*--no-install-recommends //p' "$fresh/log" | tr ' ' '\n')
  check "fresh clone: $program installs" "$(grep -cxF qt6-base-dev <<<"$installed")" "1"
  check "fresh clone: $program installs the browser, fuzzing or packaging tools" \
    "$(grep -xE 'chromium|nodejs|npm|clang-14|clang-19|lintian|xvfb' <<<"$installed" | tr '\n' ' ')" ""
  check "fresh clone: $program installs node packages" "$(grep -c '^npm' "$fresh/log")" "0"
  grep -q '^Installing: ' "$fresh/err" || check "fresh clone: $program says what it installs on standard error" no yes
done
# The pages' part: the toolchain of the pages, no browser and no node packages.
: >"$fresh/log"
out=$(FRESH_LOG="$fresh/log" PATH="$fresh/bin:$PATH" bash "$fresh/clone/tools/setup.sh" web 2>/dev/null)
check "setup.sh web: standard output" "$out" ""
installed=$(sed -n 's/^apt-get install .*--no-install-recommends //p' "$fresh/log" | tr ' ' '\n')
check "setup.sh web installs the pages' compiler" "$(grep -cxF clang-19 <<<"$installed")" "1"
check "setup.sh web installs the browser tests' tools" "$(grep -xE 'chromium|npm|qt6-base-dev' <<<"$installed" | tr '\n' ' ')$(grep -c '^npm' "$fresh/log")" "0"
# The test command's set-up, all of them: the node packages too.
: >"$fresh/log"
FRESH_LOG="$fresh/log" PATH="$fresh/bin:$PATH" bash "$fresh/clone/tools/setup.sh" >/dev/null 2>&1
check "setup.sh installs node packages for the tests" "$(grep -c '^npm ci' "$fresh/log")" "1"
err=$(bash "$root/tools/setup.sh" nothing 2>&1 >/dev/null)
check "setup.sh unknown part: status" "$?" "2"
check "setup.sh unknown part" "${err%%;*}" "setup.sh: no part 'nothing'"
[ "$fails" -eq 0 ] && echo "run.sh passes the options on and installs only the desktop's packages"
[ "$fails" -eq 0 ]
