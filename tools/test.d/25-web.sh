#!/usr/bin/env bash
# The browser stage: builds the pages (tools/build-web.sh), checks the core
# built for WebAssembly (tools/check-core-wasm.sh), plays the shared
# table of cases on the desktop windows again (offscreen, into BUILD's
# tests/shared/shared-cases/), then runs the browser tests of tests/web/ with
# node's own test runner in each browser engine (RFL_ENGINES, default
# chromium,firefox,webkit): Debian's chromium and firefox-esr headless, driven
# by puppeteer-core, and WebKitGTK's MiniBrowser under an X server of its own,
# driven by its WebKitWebDriver, with real clicks, keys, Tab and touch on the
# pages opened from disk.
# Usage: bash tools/test.d/25-web.sh ROOT BUILD BUILD_ASAN
set -euo pipefail
root="$(cd "$1" && pwd)"
build="$(cd "$2" && pwd)"

if [ ! -f "$root/tools/build-web.sh" ]; then
  echo "web: this tree has no browser build (tools/build-web.sh): no pages to test"
  exit 0
fi
bash "$root/tools/build-web.sh"
# The core as WebAssembly, on the pages' own objects: it links whole, and its
# field reader and raster give there what they give on the desktop.
bash "$root/tools/check-core-wasm.sh" "$root/build-web"

# The desktop's side of the shared cases, as the browser's test reads it.
(cd "$build" && ctest -L "^shared_cases" --output-on-failure -j"${JOBS:-6}" >"$build/shared-cases.log" 2>&1) \
  || { cat "$build/shared-cases.log"; echo "web: the shared cases failed on the desktop" >&2; exit 1; }

# The engines run side by side, each its own node test runner; in each,
# every test file has a browser of its own and three files run at once.
# Each engine's report goes to BUILD/web-tests-ENGINE.log and is shown
# after all have ended. Then run.sh web, which builds the pages again, by itself.
cd "$root"
export RFL_WEB_DIR="$root/build-web" RFL_CASES_OUT="$build/tests/shared/shared-cases"
failed=0
pids=()
engines="${RFL_ENGINES:-chromium,firefox,webkit}"
IFS=, read -r -a engine_list <<<"$engines"
for engine in "${engine_list[@]}"; do
  RFL_ENGINES="$engine" node --test --test-concurrency=3 --test-reporter=spec tests/web/ \
    >"$build/web-tests-$engine.log" 2>&1 &
  pids+=("$!")
done
for i in "${!engine_list[@]}"; do
  engine="${engine_list[$i]}"
  if wait "${pids[$i]}"; then status=passed; else status=FAILED; failed=1; fi
  echo "=== browser tests in $engine: $status ==="
  cat "$build/web-tests-$engine.log"
done
node --test --test-reporter=spec tests/web/serve.check.mjs || failed=1
[ "$failed" -eq 0 ] || { echo "web: browser tests failed (pictures that differ: build/web-test-artifacts/ENGINE/)" >&2; exit 1; }
