#!/usr/bin/env bash
# The three programs in real windows under Xvfb, with the desktop trying to
# change their look: a dark GTK theme through Qt's GTK platform theme, and a
# different widget style. Each window must show exactly the pixels it shows
# under the default look, before and after a first use (a list choice, the
# full chart, an animation). Then the real keys: F1 opens the light help
# window, Ctrl+Q ends the program from it or from the main window; a print
# to a PDF file is offered under the program's name and asks once before it
# replaces a file; and --version answers without any display.
# Usage: shell_xcheck.sh BUILD_DIR [SHOT_DIR]
set -uo pipefail
build="$(realpath "${1:-build}")"
shots="${2:-$(mktemp -d)}"
mkdir -p "$shots"
source "$(dirname "$0")/../support/xlib.sh"
# Settings of this run only, never the user's.
export XDG_CONFIG_HOME="$(mktemp -d)"
trap 'xstop; rm -rf "$XDG_CONFIG_HOME"' EXIT
xstart || exit 1
theme_plugin=""
for dir in /usr/lib/*/qt6/plugins/platformthemes /usr/lib/qt6/plugins/platformthemes; do
  [ -e "$dir/libqgtk3.so" ] && theme_plugin="$dir/libqgtk3.so"
done

# first_use PROGRAM WINDOW: the same few real clicks in every look.
first_use() {
  case "$1" in
    vantrel) xclick "$2" 290 29 ;;              # "WO3" in the termination list
    orbisk) xclick "$2" 44 64 ;;                # Full S.C.
    travel) xclick "$2" 208 89; xkey ctrl+a; xtype "3"; xclick "$2" 56 24; sleep 2.5 ;;  # fast pace, Plot
  esac
  sleep 0.4
}

# shoot PROGRAM TITLE LOOK [ENV...]: screenshots at start and after first use.
shoot() {
  local program="$1" title="$2" look="$3"
  shift 3
  # The pointer where a fresh server has it (the screen's center), not over a
  # button the last program's first use clicked: a hovered button looks other.
  xdotool mousemove --sync 640 512
  (cd "$build/$program" && exec env "$@" "./$program") 2>/dev/null &
  APP_PID=$!
  local win
  win=$(xwindow "$title") || { expect "$program window ($look)" "none" "shown"; return; }
  sleep 0.8
  xshot "$win" "$shots/${program}_${look}_start.png"
  first_use "$program" "$win"
  xshot "$win" "$shots/${program}_${look}_used.png"
  kill "$APP_PID" 2>/dev/null
  wait "$APP_PID" 2>/dev/null
  APP_PID=""
}

same() {  # same WHAT A.png B.png: no pixel differs
  local differing
  differing=$(compare -metric AE "$2" "$3" null: 2>&1)
  expect "$1" "$differing" "0"
}

programs=("vantrel:Vantrel" "orbisk:Simple Lossless Transmission Line" "travel:Traveling Waves")
for entry in "${programs[@]}"; do
  program="${entry%%:*}"
  title="${entry#*:}"
  shoot "$program" "$title" default
  if [ -n "$theme_plugin" ]; then
    shoot "$program" "$title" dark QT_QPA_PLATFORMTHEME=gtk3 GTK_THEME=Adwaita:dark
    for stage in start used; do
      same "$program under a dark GTK theme ($stage)" "$shots/${program}_default_$stage.png" "$shots/${program}_dark_$stage.png"
    done
  else
    echo "no GTK platform theme plugin (qt6-gtk-platformtheme): dark theme not checked" >&2
    FAILS=$((FAILS + 1))
  fi
  shoot "$program" "$title" style QT_STYLE_OVERRIDE=Windows
  for stage in start used; do
    same "$program under another widget style ($stage)" "$shots/${program}_default_$stage.png" "$shots/${program}_style_$stage.png"
  done
done
darkest() {  # darkest FILE GEOMETRY: the least gray level in that part, 0-255
  convert "$1" -crop "$2" +repage -colorspace gray -format '%[fx:int(255*minima)]' info:
}
expect "Vantrel's list choice drawn in the light look's blue" "$(xpixel "$shots/vantrel_dark_used.png" 340 29)" "48,140,198"
expect "Vantrel's caption black" "$(darkest "$shots/vantrel_dark_start.png" 233x17+8+8)" "0"
expect "Vantrel's caption on white" "$(xpixel "$shots/vantrel_dark_start.png" 9 9)" "255,255,255"
expect "Travel's caption black" "$(darkest "$shots/travel_dark_start.png" 81x17+112+16)" "0"

# Real keys, under the dark theme.
dark_env=(QT_QPA_PLATFORMTHEME=gtk3 GTK_THEME=Adwaita:dark)
[ -n "$theme_plugin" ] || dark_env=()
keys() {  # keys PROGRAM TITLE WHERE: F1, then Ctrl+Q in the help window or the main window
  local program="$1" title="$2" where="$3"
  (cd "$build/$program" && exec env "${dark_env[@]}" "./$program") 2>/dev/null &
  APP_PID=$!
  local win help
  win=$(xwindow "$title") || { expect "$program window" "none" "shown"; return; }
  sleep 0.5
  xdotool windowfocus --sync "$win"
  xkey F1
  help=$(xwindow "${program^} Help")
  if [ -z "$help" ]; then
    expect "$program: F1 opens the help" "no help window" "help window"
  else
    expect "$program: F1 opens the help" ok ok
    sleep 0.5
    xshot "$help" "$shots/${program}_help.png"
    expect "$program help: white page" "$(xpixel "$shots/${program}_help.png" 300 5)" "255,255,255"
    expect "$program help: black heading" "$(darkest "$shots/${program}_help.png" 400x60+5+5)" "0"
    [ "$where" = help ] && xdotool windowfocus --sync "$help" || xdotool windowfocus --sync "$win"
  fi
  xkey ctrl+q
  local status=running
  for _ in $(seq 30); do
    kill -0 "$APP_PID" 2>/dev/null || { status=ended; break; }
    sleep 0.1
  done
  expect "$program: Ctrl+Q in the $where window ends the program" "$status" "ended"
  if [ "$status" = ended ]; then
    wait "$APP_PID"
    expect "$program: exit status after Ctrl+Q" "$?" "0"
  else
    kill "$APP_PID" 2>/dev/null
    wait "$APP_PID" 2>/dev/null
  fi
  APP_PID=""
}
keys vantrel "Vantrel" help
keys orbisk "Simple Lossless Transmission Line" main
keys travel "Traveling Waves" help

# Ctrl+P, "Print to File (PDF)" in the real print dialog: it offers the
# program's and the drawing's name in the picture folder (here the home
# folder, with no Pictures folder in it), and an existing file is asked
# about once: the dialog's own question, Yes, and no question of the
# program's after it.
print_home=$(mktemp -d)
(cd "$build/orbisk" && exec env HOME="$print_home" ./orbisk) 2>/dev/null &
APP_PID=$!
if win=$(xwindow "Simple Lossless Transmission Line"); then
  sleep 0.5
  xdotool mousemove --window "$win" 2 2
  xdotool windowfocus --sync "$win"
  print_once() {  # Ctrl+P, the dialog's Print (Return) as it stands
    xkey ctrl+p
    if dialog=$(xwindow "^Print$"); then
      sleep 0.5
      xdotool windowfocus --sync "$dialog"
      xkey Return
    else
      expect "Ctrl+P opens the print dialog" "none" "shown"
    fi
  }
  print_once
  sleep 1
  expect "print to file: the window's default name in the picture folder" \
    "$(ls "$print_home")" "orbisk-window.pdf"
  echo old >"$print_home/orbisk-window.pdf"
  xdotool windowfocus --sync "$win"
  print_once
  sleep 0.8
  questions=$(xdotool search --onlyvisible --name "^Print$" 2>/dev/null | wc -l)
  expect "print over an existing file: the dialog asks" "$questions" "2"
  xkey alt+y
  sleep 1
  expect "print over an existing file: asked once" "$(xdotool search --onlyvisible --name "File exists" 2>/dev/null | wc -l)" "0"
  expect "print over an existing file: replaced after Yes" "$(head -c 4 "$print_home/orbisk-window.pdf")" "%PDF"
else
  expect "orbisk window for the print" "none" "shown"
fi
kill "$APP_PID" 2>/dev/null
wait "$APP_PID" 2>/dev/null
APP_PID=""
rm -rf "$print_home"

# The command line is read before any display is opened.
for program in vantrel orbisk travel; do
  expect "$program --version without a display" "$(env -u DISPLAY "$build/$program/$program" --version 2>&1)" "$program 1.0"
  env -u DISPLAY "$build/$program/$program" --colour >/dev/null 2>&1
  expect "$program: unknown option status" "$?" "2"
done

[ "$FAILS" -eq 0 ] || echo "screenshots in $shots" >&2
echo "shell_xcheck: $PASSES passed, $FAILS failed"
[ "$FAILS" -eq 0 ]
