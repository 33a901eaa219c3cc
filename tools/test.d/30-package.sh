#!/usr/bin/env bash
# The Debian package: built with CPack, its contents listed and checked,
# unpacked into a temporary folder, its menu entries and metainfo validated,
# and each unpacked program started under its own Xvfb from an empty current
# directory (no line figure beside Vantrel): the window appears and works.
# Usage: 30-package.sh ROOT BUILD BUILD_ASAN
set -uo pipefail
root="$(cd "$1" && pwd)"
build="$(cd "$2" && pwd)"
source "$root/tests/support/xlib.sh"

ids=(org.rflineteaching.Vantrel org.rflineteaching.Orbisk org.rflineteaching.Travel)
programs=(vantrel orbisk travel)
sizes=(16 32 48 64 128 256)

work="$(mktemp -d)"
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
cleanup() { xstop; rm -rf "$work"; }
trap cleanup EXIT

# --- build the package
(cd "$build" && rm -f rf-line-teaching_*.deb && cpack -G DEB >"$work/cpack.log" 2>&1) \
  || { cat "$work/cpack.log" >&2; echo "FAIL: cpack -G DEB" >&2; exit 1; }
deb=$(ls "$build"/rf-line-teaching_*_amd64.deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || { echo "FAIL: no rf-line-teaching .deb in $build" >&2; exit 1; }
echo "package: $(basename "$deb")"

# --- its control fields and contents
expect "package name" "$(dpkg-deb -f "$deb" Package)" "rf-line-teaching"
expect "section" "$(dpkg-deb -f "$deb" Section)" "education"
version=$(sed -n 's/^project(RfLineTeaching VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
[ "$(tr -cd . <<<"$version" | wc -c)" -lt 2 ] && version="$version.0"
expect "version from the project" "$(dpkg-deb -f "$deb" Version)" "$version"
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libqt6widgets6 libqt6gui6 libqt6core6 libc6 libstdc++6; do
  grep -q "\b$lib\b" <<<"$depends" && expect "depends on $lib" ok ok \
    || expect "depends on $lib (computed from the binaries)" "[$depends]" "$lib in it"
done

dpkg-deb -c "$deb" | awk '{ print $NF }' | sed 's|^\./|/|' >"$work/contents"
listed() {  # listed PATH: the path is among the package's files
  grep -qxF "$1" "$work/contents" && expect "listed $1" ok ok || expect "listed $1" missing listed
}
for i in 0 1 2; do
  id=${ids[$i]}
  listed "/usr/bin/${programs[$i]}"
  listed "/usr/share/applications/$id.desktop"
  listed "/usr/share/metainfo/$id.metainfo.xml"
  listed "/usr/share/icons/hicolor/scalable/apps/$id.svg"
  for n in "${sizes[@]}"; do listed "/usr/share/icons/hicolor/${n}x$n/apps/$id.png"; done
done
listed "/usr/share/vantrel/KestrandFigure2.bmp"
listed "/usr/share/doc/rf-line-teaching/copyright"
# Nothing of the build beyond the three programs: no tests, no tools.
expect "executables in /usr/bin" "$(grep -c '^/usr/bin/.' "$work/contents")" "3"

# --- unpacked, validated
unpacked="$work/unpacked"
dpkg-deb -x "$deb" "$unpacked" || { echo "FAIL: dpkg-deb -x" >&2; exit 1; }
for i in 0 1 2; do
  id=${ids[$i]}
  desktop="$unpacked/usr/share/applications/$id.desktop"
  desktop-file-validate "$desktop" >"$work/dfv.log" 2>&1
  expect "desktop-file-validate $id" "$? $(grep -v 'hint:' "$work/dfv.log")" "0 "
  appstreamcli validate --no-net "$unpacked/usr/share/metainfo/$id.metainfo.xml" >"$work/asv.log" 2>&1 \
    && expect "appstreamcli validate $id" ok ok \
    || { cat "$work/asv.log" >&2; expect "appstreamcli validate $id" failed ok; }
  expect "$id Exec" "$(sed -n 's/^Exec=//p' "$desktop")" "${programs[$i]}"
  expect "$id Icon" "$(sed -n 's/^Icon=//p' "$desktop")" "$id"
  grep -qx 'Categories=Education;Science;.*' "$desktop" && expect "$id categories" ok ok \
    || expect "$id categories" "$(grep ^Categories= "$desktop")" "Education;Science;..."
  expect "$id metainfo launchable" \
    "$(sed -n 's:.*<launchable type="desktop-id">\(.*\)</launchable>.*:\1:p' "$unpacked/usr/share/metainfo/$id.metainfo.xml")" \
    "$id.desktop"
  for n in "${sizes[@]}"; do
    expect "$id icon ${n}x$n" \
      "$(identify -format '%m %wx%h' "$unpacked/usr/share/icons/hicolor/${n}x$n/apps/$id.png" 2>&1)" "PNG ${n}x$n"
  done
done

# --- each unpacked program, from an empty current directory
start() {  # start DISPLAY_NUMBER PROGRAM TITLE: prints the window id
  xstart "$1" || return 1
  local cwd="$work/cwd-$2"
  mkdir -p "$cwd"
  (cd "$cwd" && exec "$unpacked/usr/bin/$2" >"$work/$2.log" 2>&1) &
  APP_PID=$!
  WIN=$(xwindow "$3") || { echo "FAIL: no $2 window" >&2; FAILS=$((FAILS + 1)); return 1; }
  sleep 0.5
}
stop() {  # ends the program and its Xvfb, and checks that it had not crashed
  if kill -0 "$APP_PID" 2>/dev/null; then expect "$1 still running" ok ok; else expect "$1 still running" ended ok; fi
  xstop
  APP_PID="" XVFB_PID=""
  [ -z "$(ls -A "$work/cwd-$1")" ] && expect "$1 wrote nothing into its current directory" ok ok \
    || expect "$1 wrote nothing into its current directory" "$(ls "$work/cwd-$1")" ""
}
shot="$work/shot.png"

# Vantrel: no line figure beside it, so it draws on its built-in one.
if start 95 vantrel "Vantrel version 2.02"; then
  xshot "$WIN" "$shot"
  expect "vantrel window background" "$(xpixel "$shot" 650 260)" "255,255,255"
  expect "vantrel line figure: tube's upper wall" "$(xpixel "$shot" 450 191)" "0,0,0"
  expect "vantrel line figure: inside the tube" "$(xpixel "$shot" 450 200)" "255,255,255"
  xclick "$WIN" 188 78   # + of the cm row
  expect "vantrel position after +cm" "$(xfield "$WIN" 192 97)" " 21"
  expect "vantrel Emeas at 21 cm" "$(xfield "$WIN" 432 49)" " .9635"
  xshot "$WIN" "$shot"
  expect "vantrel figure redrawn without its file" "$(xpixel "$shot" 450 191)" "0,0,0"
  stop vantrel
fi

# Orbisk: the full chart, a 100-ohm load on 50 ohms rotated an eighth of a
# wavelength toward the generator: VSWR 2, impedance 40 - j30 ohms.
if start 96 orbisk "^Simple Lossless Transmission Line Impedance Solutions$"; then
  centre() { echo $((($1 + $3 / 2) / 15)) $((($2 + $4 / 2) / 15)); }
  typein() { xclick "$WIN" $1 $2; xkey ctrl+a; xtype "$3"; xkey Tab; }
  xshot "$WIN" "$shot"
  expect "orbisk window background" "$(xpixel "$shot" 5 460)" "0,0,192"
  expect "orbisk chart blank at start" "$(xpixel "$shot" 272 112)" "255,255,255"
  xclick "$WIN" $(centre 240 840 855 255)            # FullSC
  typein $(centre 2400 120 495 285) "100"            # Realvalue
  typein $(centre 6000 840 495 285) "0.125"          # Length
  xclick "$WIN" $(centre 4680 480 1215 255)          # RotatetoGen
  sleep 0.3
  xshot "$WIN" "$shot"
  # The rim at the top of the chart (x = 0, y = 1 of a chart 385 pixels for 2.4 units from (80, 80)).
  rim=$(convert "$shot" -crop 3x3+271+111 +repage txt:- | grep -ci '#8888FF')
  [ "$rim" -gt 0 ] && expect "orbisk full chart: rim drawn" ok ok || expect "orbisk full chart: rim drawn" none "light-blue pixels"
  expect "orbisk VSWR" "$(xfield "$WIN" $(centre 7320 4920 615 285))" " 2"
  expect "orbisk rotated impedance, real" "$(xfield "$WIN" $(centre 7320 3000 615 285))" " 40"
  expect "orbisk rotated impedance, imaginary" "$(xfield "$WIN" $(centre 7320 3720 615 285))" "-30"
  stop orbisk
fi

# Travel: the fast pace, Plot, the pattern and its ratio.
if start 97 travel "Traveling Waves"; then
  xshot "$WIN" "$shot"
  expect "travel window background" "$(xpixel "$shot" 660 10)" "224,224,224"
  xclick "$WIN" 208 89; xkey ctrl+a; xtype "3"      # Speed
  xclick "$WIN" 56 24                                # Plot
  sleep 3   # the paced animation takes about a second; margin for a loaded machine
  xshot "$WIN" "$shot"
  expect "travel zero axis drawn" "$(xpixel "$shot" 336 335)" "0,0,0"
  swr=$(xfield "$WIN" 572 89)                        # VoltSWR
  awk -v v="$swr" 'BEGIN { exit !(v + 0 > 79.55 && v + 0 < 79.65) }' \
    && expect "travel VoltSWR about 79.6" ok ok || expect "travel VoltSWR about 79.6" "[$swr]" "about 79.6"
  stop travel
fi

echo "package: $PASSES passed, $FAILS failed"
[ "$FAILS" -eq 0 ]
