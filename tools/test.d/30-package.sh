#!/usr/bin/env bash
# The Debian package: built with CPack, checked by lintian (no error, no
# warning), its contents listed and checked, unpacked into a temporary folder,
# its menu entries, metainfo, manual pages, copyright and changelog validated,
# its programs checked for Debian's hardening, and each unpacked program
# started under an Xvfb of its own from an empty current directory (no line
# figure beside Vantrel): the window appears and works.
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
# Settings of our own: a zoom remembered from the user's own use of the
# programs would change the windows, and the checks change no user settings.
export XDG_CONFIG_HOME="$work/config"
cleanup() { xstop; rm -rf "$work"; }
trap cleanup EXIT

# --- the web pages go into the package when the tree builds them (the
# browser stage builds them first; here only when they are missing)
web_pages=0
if [ -f "$root/tools/build-web.sh" ]; then
  web_pages=1
  [ -f "$root/build-web/index.html" ] || bash "$root/tools/build-web.sh" >"$work/build-web.log" 2>&1 \
    || { cat "$work/build-web.log" >&2; echo "FAIL: tools/build-web.sh" >&2; exit 1; }
  # The build folder installs the pages of this tree.
  cmake -S "$root" -B "$build" -DRFL_WEB_PAGES="$root/build-web" >/dev/null
fi

# --- build the package
(cd "$build" && rm -f rf-line-teaching_*.deb && cpack -G DEB >"$work/cpack.log" 2>&1) \
  || { cat "$work/cpack.log" >&2; echo "FAIL: cpack -G DEB" >&2; exit 1; }
deb=$(ls "$build"/rf-line-teaching_*_amd64.deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || { echo "FAIL: no rf-line-teaching .deb in $build" >&2; exit 1; }
echo "package: $(basename "$deb")"

# --- lintian: every error and warning fails; the other tags and the
# overrides (each with its reason) are shown
lintian --fail-on error,warning "$deb" >/dev/null 2>&1
expect "lintian status" "$?" "0"
lintian --display-level '>=pedantic' --show-overrides --tag-display-limit 0 "$deb" >"$work/lintian.log" 2>&1
sed 's/^/lintian: /' "$work/lintian.log" | grep -v 'running with root privileges'
expect "lintian errors and warnings" "$(grep -E '^[EW]: ' "$work/lintian.log")" ""

# --- its control fields and contents
expect "package name" "$(dpkg-deb -f "$deb" Package)" "rf-line-teaching"
expect "section" "$(dpkg-deb -f "$deb" Section)" "education"
# The one version: project(VERSION) in CMakeLists.txt, through the generated
# header, into the package (with the packaging's revision after a hyphen).
version=$(sed -n 's/^project(RfLineTeaching VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
expect "version header" "$(sed -n 's/^#define RFL_VERSION "\(.*\)"$/\1/p' "$build/generated/rfl_version.h")" "$version"
package_version=$(dpkg-deb -f "$deb" Version)
[[ "$package_version" =~ ^"$version"-[0-9]+$ ]] && expect "package version from the project" ok ok \
  || expect "package version from the project" "$package_version" "$version-N"
depends=$(dpkg-deb -f "$deb" Depends)
depend_names=$(sed 's/ ([^)]*)//g; s/ *| */\n/g; s/, */\n/g' <<<"$depends")
has_depend() { grep -qxF "$1" <<<"$depend_names"; }
# Computed from the binaries: the package of every library they link.
needed=$(for p in "${programs[@]}"; do dpkg-deb --fsys-tarfile "$deb" | tar -xO "./usr/bin/$p" >"$work/elf" \
  && readelf -dW "$work/elf" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'; done | sort -u)
for lib in $needed; do
  path=$(ldconfig -p | awk -v lib="$lib" '$1 == lib && /x86-64/ { print $NF; exit }')
  # dpkg knows a file by the path its package put it at: /lib or /usr/lib.
  owner=$(dpkg -S "$path" "$(readlink -f "$path")" 2>/dev/null | head -n 1 | cut -d: -f1)
  [ -n "$owner" ] || { expect "package of $lib" none found; continue; }
  has_depend "$owner" && expect "depends on $owner ($lib)" ok ok \
    || expect "depends on $owner for $lib" "[$depends]" "$owner in it"
done
# Loaded without being linked: the font of the layout, Qt's SVG plugins.
for p in fonts-liberation2 libqt6svg6 libqt6widgets6 libqt6gui6; do
  has_depend "$p" && expect "depends on $p" ok ok || expect "depends on $p" "[$depends]" "$p in it"
done
expect "each dependency named once" "$(sort <<<"$depend_names" | uniq -d | tr '\n' ' ')" ""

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
for p in "${programs[@]}"; do listed "/usr/share/man/man1/$p.1.gz"; done
listed "/usr/share/vantrel/KestrandFigure2.bmp"
listed "/usr/share/doc/rf-line-teaching/copyright"
listed "/usr/share/doc/rf-line-teaching/changelog.Debian.gz"
# Nothing of the build beyond the three programs: no tests, no tools.
expect "executables in /usr/bin" "$(grep -c '^/usr/bin/.' "$work/contents")" "3"
web="/usr/share/rf-line-teaching/web"
if [ "$web_pages" -eq 1 ]; then
  for page in index vantrel orbisk travel; do listed "$web/$page.html"; done
  listed "$web/rf-lab-exercise-scorm12.zip"
  expect "nothing but the pages and the exercise's package in $web" \
    "$(grep "^$web/." "$work/contents" | grep -v '\.html$' | grep -v '/rf-lab-exercise-scorm12\.zip$')" ""
fi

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
  expect "$id metainfo release version" \
    "$(sed -n 's:.*<release version="\([^"]*\)".*:\1:p' "$unpacked/usr/share/metainfo/$id.metainfo.xml" | head -n 1)" \
    "$version"
  # No placeholder addresses; the project has no web site, so no URL at all.
  expect "$id metainfo without URLs" \
    "$(grep -Eo 'https?://[^<"]*|example\.(org|com|net)' "$unpacked/usr/share/metainfo/$id.metainfo.xml")" ""
  for n in "${sizes[@]}"; do
    expect "$id icon ${n}x$n" \
      "$(identify -format '%m %wx%h' "$unpacked/usr/share/icons/hicolor/${n}x$n/apps/$id.png" 2>&1)" "PNG ${n}x$n"
  done
  # The 16-pixel icon is the drawing in its XPM text, pixel for pixel.
  expect "$id 16-pixel icon as drawn" \
    "$(compare -metric AE "$root/packaging/icons/16x16/$id.xpm" \
         "$unpacked/usr/share/icons/hicolor/16x16/apps/$id.png" null: 2>&1)" "0"
done

# --- the installed pages: the ones this tree built, each opening from its
# folder in Debian's chromium with its window and caption, asking the network
# for nothing; the index links the three
if [ "$web_pages" -eq 1 ]; then
  for page in index vantrel orbisk travel; do
    cmp -s "$unpacked$web/$page.html" "$root/build-web/$page.html" && expect "$page.html as built" ok ok \
      || expect "$page.html as built" differs same
  done
  (cd "$root" && node tests/web/check-pages.mjs "$unpacked$web") >"$work/pages.log" 2>&1
  expect "pages open from the package's folder" "$?" "0"
  grep FAIL "$work/pages.log" >&2
fi

# --- manual pages: formatted without a warning, with the sections a reader
# looks for and the version of the package
for p in "${programs[@]}"; do
  page="$unpacked/usr/share/man/man1/$p.1.gz"
  expect "$p.1.gz is gzip" "$(gzip -t "$page" 2>&1 && echo ok)" "ok"
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)
  expect "$p.1 formats without warnings" "$warnings" ""
  text=$(LC_ALL=C.UTF-8 MANWIDTH=80 man -E UTF-8 -l "$page" 2>/dev/null | col -b)
  for section in NAME SYNOPSIS DESCRIPTION OPTIONS KEYS FILES "EXIT STATUS" "SEE ALSO"; do
    grep -qx "$section" <<<"$text" && expect "$p.1 section $section" ok ok || expect "$p.1 section $section" missing there
  done
  for option in --help --version --zoom; do
    grep -qe "$option" <<<"$text" && expect "$p.1 option $option" ok ok || expect "$p.1 option $option" missing there
  done
  # The look is fixed: a style asked for is not used, so the page offers none.
  expect "$p.1 offers no style" "$(grep -ci 'style' <<<"$text")" "0"
  grep -q "rf-line-teaching $version" <<<"$text" && expect "$p.1 version" ok ok \
    || expect "$p.1 version" "$(tail -n 1 <<<"$text")" "rf-line-teaching $version"
done

# --- the changelog's latest entry is this package's version; the copyright
# file is the machine-readable form of LICENSE
doc="$unpacked/usr/share/doc/rf-line-teaching"
expect "changelog version" "$(zcat "$doc/changelog.Debian.gz" | sed -n '1s/^rf-line-teaching (\([^)]*\)).*/\1/p')" \
  "$package_version"
expect "copyright format" "$(head -n 1 "$doc/copyright")" \
  "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/"
# One stanza, the whole project's, under LICENSE: no file is under another
# license.
expect "copyright holder" "$(sed -n 's/^Copyright: //p' "$doc/copyright" | head -n 1)" \
  "$(sed -n 's/^Copyright //p' "$root/LICENSE")"
expect "copyright license text is LICENSE's" \
  "$(sed -n '/^License: Expat/,/^$/p' "$doc/copyright" | tail -n +2 | sed '/^$/d; s/^ //; s/^\.$//')" \
  "$(sed '1,/^Copyright /d' "$root/LICENSE" | sed '/./,$!d')"
expect "one license for every file" \
  "$(sed -n 's/^Files: //p; s/^License: //p' "$doc/copyright" | tr '\n' ' ')" "* Expat "

# --- Debian's hardening in the packaged programs
for p in "${programs[@]}"; do
  elf="$unpacked/usr/bin/$p"
  header=$(readelf -hW "$elf"); dynamic=$(readelf -dW "$elf"); segments=$(readelf -lW "$elf")
  symbols=$(readelf --dyn-syms -W "$elf"); sections=$(readelf -SW "$elf")
  commands=$(ninja -C "$build" -t commands "$p" | grep -E ' -c ')
  expect "$p position-independent" "$(sed -n 's/^ *Type: *\([A-Z]*\).*/\1/p' <<<"$header")" "DYN"
  grep -q 'FLAGS_1.*PIE' <<<"$dynamic" && expect "$p PIE flag" ok ok || expect "$p PIE flag" missing there
  grep -qE '\(FLAGS\).*BIND_NOW|FLAGS_1.*NOW' <<<"$dynamic" && expect "$p immediate binding" ok ok \
    || expect "$p immediate binding (-z now)" missing there
  grep -q GNU_RELRO <<<"$segments" && expect "$p RELRO" ok ok || expect "$p RELRO (-z relro)" missing there
  grep -q ' __stack_chk_fail' <<<"$symbols" && expect "$p stack protector" ok ok \
    || expect "$p stack protector" missing there
  expect "$p stripped" "$(grep -oE '\.(symtab|comment|debug_info)\b' <<<"$sections" | sort -u | tr '\n' ' ')" ""
  # Fortified calls and stack-clash probes show in a binary only where a call
  # or a frame needs them, and the control-flow marking of the objects is
  # dropped at the link by start files without it (bookworm's): every compile
  # of the program had the flags.
  for flag in -D_FORTIFY_SOURCE=2 -fstack-clash-protection -fcf-protection; do
    expect "$p compiled with $flag" "$(grep -vc -e "$flag" <<<"$commands")" "0"
  done
done

# --- the command line the manual pages describe
for p in "${programs[@]}"; do
  out=$(QT_QPA_PLATFORM=offscreen timeout 5 "$unpacked/usr/bin/$p" --help 2>&1)
  expect "$p --help status" "$?" "0"
  grep -qe "--zoom" <<<"$out" && expect "$p --help names --zoom" ok ok || expect "$p --help names --zoom" "[$out]" "--zoom in it"
  out=$(QT_QPA_PLATFORM=offscreen timeout 5 "$unpacked/usr/bin/$p" --version 2>&1)
  status=$?
  expect "$p --version status" "$status" "0"
  grep -qF "$version" <<<"$out" && expect "$p --version prints the version" ok ok \
    || expect "$p --version prints the version" "[$out]" "$version"
  QT_QPA_PLATFORM=offscreen timeout 5 "$unpacked/usr/bin/$p" --zoom 7 >/dev/null 2>&1
  expect "$p --zoom 7 status" "$?" "2"
  QT_QPA_PLATFORM=offscreen timeout 5 "$unpacked/usr/bin/$p" --no-such-option >/dev/null 2>&1
  expect "$p --no-such-option status" "$?" "2"
done

# --- each unpacked program, from an empty current directory
start() {  # start PROGRAM TITLE: an Xvfb of our own (it picks a free display), the program on it
  xstart || { expect "Xvfb for $1" failed started; return 1; }
  local cwd="$work/cwd-$1"
  mkdir -p "$cwd"
  (cd "$cwd" && exec "$unpacked/usr/bin/$1" >"$work/$1.log" 2>&1) &
  APP_PID=$!
  WIN=$(xwindow "$2") || { echo "FAIL: no $1 window" >&2; FAILS=$((FAILS + 1)); xstop; return 1; }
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
if start vantrel "Vantrel version 2.02"; then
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
if start orbisk "^Simple Lossless Transmission Line Impedance Solutions$"; then
  center() { echo $((($1 + $3 / 2) / 15)) $((($2 + $4 / 2) / 15)); }
  typein() { xclick "$WIN" $1 $2; xkey ctrl+a; xtype "$3"; xkey Tab; }
  xshot "$WIN" "$shot"
  expect "orbisk window background" "$(xpixel "$shot" 5 460)" "0,0,192"
  expect "orbisk chart blank at start" "$(xpixel "$shot" 272 112)" "255,255,255"
  xclick "$WIN" $(center 240 840 855 255)            # FullSC
  typein $(center 2400 120 495 285) "100"            # Realvalue
  typein $(center 6000 840 495 285) "0.125"          # Length
  xclick "$WIN" $(center 4680 480 1215 255)          # RotatetoGen
  sleep 0.3
  xshot "$WIN" "$shot"
  # The rim at the top of the chart (x = 0, y = 1 of a chart 385 pixels for 2.4 units from (80, 80)).
  rim=$(convert "$shot" -crop 3x3+271+111 +repage txt:- | grep -ci '#8888FF')
  [ "$rim" -gt 0 ] && expect "orbisk full chart: rim drawn" ok ok || expect "orbisk full chart: rim drawn" none "light-blue pixels"
  expect "orbisk VSWR" "$(xfield "$WIN" $(center 7320 4920 615 285))" " 2"
  expect "orbisk rotated impedance, real" "$(xfield "$WIN" $(center 7320 3000 615 285))" " 40"
  expect "orbisk rotated impedance, imaginary" "$(xfield "$WIN" $(center 7320 3720 615 285))" "-30"
  stop orbisk
fi

# Travel: the fast pace, Plot, the pattern and its ratio.
if start travel "Traveling Waves"; then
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
