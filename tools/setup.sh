#!/usr/bin/env bash
# Installs the Debian packages that a part of the project needs; only those
# that are missing, with sudo when not run as root.
#   tools/setup.sh              every part: what the test command needs
#   tools/setup.sh desktop      the desktop build (tools/run.sh vantrel)
#   tools/setup.sh web          the browser pages (tools/run.sh web)
#   tools/setup.sh web-tests    the browser tests, with their node packages
# The parts are the lists of tools/packages.d/ (desktop, web, web-tests,
# xwindow, fuzz, packaging, format), one package a line; several may be named.
# Everything it says goes to standard error: the standard output of the
# command that called it stays that command's own.
set -euo pipefail
exec >&2
lists="$(cd "$(dirname "$0")/packages.d" && pwd)"
root="$(cd "$(dirname "$0")/.." && pwd)"

parts=("$@")
if [ ${#parts[@]} -eq 0 ]; then
  for list in "$lists"/*.txt; do parts+=("$(basename "$list" .txt)"); done
fi
packages=()
for part in "${parts[@]}"; do
  if [ ! -f "$lists/$part.txt" ]; then
    echo "setup.sh: no part '$part'; the parts are: $(cd "$lists" && ls -- *.txt | sed 's/\.txt$//' | tr '\n' ' ')"
    exit 2
  fi
  while read -r p; do [ -n "$p" ] && [ "${p:0:1}" != "#" ] && packages+=("$p"); done <"$lists/$part.txt"
done
node_packages=0
for part in "${parts[@]}"; do [ "$part" != web-tests ] || node_packages=1; done

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
# npm comes with some builds of nodejs (which then conflict with Debian's
# npm package); Debian's own nodejs needs the npm package beside it.
if [ "$node_packages" -eq 1 ] && ! command -v npm >/dev/null 2>&1 && ! printf '%s\n' "${missing[@]}" | grep -qx nodejs; then
  missing+=(npm)
fi

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
  if [ "$node_packages" -eq 1 ] && ! command -v npm >/dev/null 2>&1; then
    $sudo apt-get install -y -qq --no-install-recommends npm
  fi
fi

# The browser tests' node packages, exactly as package-lock.json pins them:
# installed anew when node_modules is missing or was installed from another
# lock file. No browser is downloaded: the tests drive Debian's chromium.
if [ "$node_packages" -eq 1 ] && [ -f "$root/package-lock.json" ]; then
  stamp="$root/node_modules/.installed-from-lock"
  want="$(sha256sum "$root/package-lock.json" | cut -d' ' -f1)"
  if [ "$(cat "$stamp" 2>/dev/null)" != "$want" ]; then
    echo "Installing the node packages of package-lock.json"
    (cd "$root" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
    echo "$want" >"$stamp"
  fi
fi
