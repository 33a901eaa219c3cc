#!/usr/bin/env bash
# Zoom and pictures in real windows under Xvfb: real Ctrl++ / Ctrl+- / Ctrl+0
# keys grow and shrink the window by the zoom steps with its field texts
# kept and drawn larger, a real right-click opens the window's menu, and
# Ctrl+Shift+C puts the window's drawing on the clipboard as an image; Ctrl+S
# saves through the real file dialog and asks before it replaces the file
# that will really be written; a settings file that is a pipe, a huge file or
# a link, or no home at all, never holds up the window nor is written through.
# Usage: zoom_xcheck.sh BUILD_DIR
# Prints "FAIL: ..." for every failed check and exits non-zero then.
set -uo pipefail
build="$(realpath "${1:?usage: zoom_xcheck.sh BUILD_DIR}")"
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../support/xlib.sh"
work=$(mktemp -d)
trap 'xstop; rm -rf "$work"' EXIT
# A screen that holds Vantrel at 200 %.
export XSCREEN=1600x1200x24
xstart || { echo "FAIL: no X server"; exit 1; }

# Waits a little for the window to take a size.
wait_size() {
  for _ in $(seq 20); do [ "$(size "$1")" == "$2" ] && break; sleep 0.05; done
  size "$1"
}
# The picture on the clipboard, as "W x H" from file(1), or what file says.
clipboard_image() {
  xclip -o -selection clipboard -t image/png 2>/dev/null | file - | sed -n 's/.*PNG image data, \([0-9]* x [0-9]*\).*/\1/p'
}
# The number of the program's windows on the screen (its window and any open menu).
mapped() { xdotool search --onlyvisible --classname "$1" 2>/dev/null | wc -l; }
# NCC similarity of two crops of the same size.
similarity() { compare -metric NCC "$1" "$2" null: 2>&1 | cut -d' ' -f1; }

start() {  # start PROGRAM TITLE: runs it in its build directory, sets WIN
  (cd "$build/$1" && exec "./$1") >/dev/null 2>&1 &
  APP_PID=$!
  WIN=$(xwindow "$2") || { echo "FAIL: $1: no window"; return 1; }
  sleep 0.5
  xdotool windowfocus --sync "$WIN"
  sleep 0.1
}
stop() { kill "$APP_PID" 2>/dev/null; wait "$APP_PID" 2>/dev/null; APP_PID=""; }

# --- Vantrel: every step, the texts at 200 %, the menu and the clipboard ------
if start vantrel "Vantrel version 2.02"; then
  W=9855 H=4260
  expect "vantrel at 100 %" "$(size "$WIN")" "$(zoomed $W $H 100)"
  xshot "$WIN" "$work/v100.png"
  for step in 125 150 200; do
    xkey ctrl+plus
    expect "vantrel after Ctrl++ to $step %" "$(wait_size "$WIN" "$(zoomed $W $H $step)")" "$(zoomed $W $H $step)"
  done
  sleep 0.3
  xshot "$WIN" "$work/v200.png"
  # The fields at twice their places (twips / 15 x 2) show the same text, drawn larger.
  for f in "Freq 16 112" "PositionVar 168 88" "Emeas 408 40"; do
    set -- $f
    convert "$work/v100.png" -crop "49x19+$2+$3" +repage -filter point -resize 200% "$work/small.png"
    convert "$work/v200.png" -crop "98x38+$((2 * $2))+$((2 * $3))" +repage "$work/large.png"
    ncc=$(similarity "$work/small.png" "$work/large.png")
    expect "$1 drawn at 200 % like at 100 % (NCC $ncc)" "$(awk -v n="$ncc" 'BEGIN { print (n > 0.5) ? "alike" : "different" }')" "alike"
    dark=$(convert "$work/large.png" -colorspace Gray -threshold 40% -format '%[fx:int(w*h*(1-mean))]' info:)
    expect "$1 has text at 200 %" "$([ "$dark" -gt 30 ] && echo text || echo "none ($dark)")" "text"
  done
  # Ctrl+Shift+C: the line figure (the window's largest drawing) at its 200 % size.
  xkey ctrl+shift+c
  sleep 0.2
  expect "Ctrl+Shift+C puts the line figure on the clipboard" "$(clipboard_image)" "1250 x 274"

  xkey ctrl+minus
  expect "vantrel after Ctrl+- to 150 %" "$(wait_size "$WIN" "$(zoomed $W $H 150)")" "$(zoomed $W $H 150)"
  xkey ctrl+0
  expect "vantrel after Ctrl+0" "$(wait_size "$WIN" "$(zoomed $W $H 100)")" "$(zoomed $W $H 100)"
  sleep 0.3
  xshot "$WIN" "$work/v100again.png"
  expect "vantrel at 100 % again looks as before" "$(compare -metric AE "$work/v100.png" "$work/v100again.png" null: 2>&1)" "0"
  xkey ctrl+equal ctrl+plus ctrl+plus
  expect "vantrel at 200 % again" "$(wait_size "$WIN" "$(zoomed $W $H 200)")" "$(zoomed $W $H 200)"

  # A real right-click over the meter opens the menu; its first entry after
  # the lab's five (Record a sweep ... Show the true load, two of them off
  # until a hidden load is chosen) copies the meter.
  before=$(mapped vantrel)
  xdotool mousemove --window "$WIN" 1100 150 click 3
  sleep 0.4
  expect "right-click opens a menu" "$(mapped vantrel)" "$((before + 1))"
  xkey Down Down Down Down Return
  sleep 0.3
  expect "menu closed after the choice" "$(mapped vantrel)" "$before"
  # Meter (7800, 240, 1935 x 1695 twips, framed): 258 x 226 pixels at 200 %, its frame 4 each side.
  expect "Copy picture over the meter" "$(clipboard_image)" "250 x 218"

  # Typed and initial texts are still there at 200 %.
  expect "Freq kept at 200 %" "$(xfield "$WIN" 65 242)" "600"
  expect "PositionVar kept at 200 %" "$(xfield "$WIN" 385 195)" "20.0"
  stop
fi

# --- Orbisk and Travel: a step each way, kept on the screen, copy by key -----
check_program() {  # NAME TITLE WIDTH HEIGHT DRAWING_SIZE_AT_125
  local name=$1 title=$2 W=$3 H=$4 drawing=$5
  start "$name" "$title" || return
  expect "$name at 100 %" "$(size "$WIN")" "$(zoomed $W $H 100)"
  # Moved to the lower right corner, the window grows back onto the screen.
  xdotool windowmove --sync "$WIN" $((1600 - $(zoomed $W $H 100 | cut -dx -f1))) $((1200 - $(zoomed $W $H 100 | cut -dx -f2)))
  sleep 0.2
  xkey ctrl+equal
  expect "$name after Ctrl+= to 125 %" "$(wait_size "$WIN" "$(zoomed $W $H 125)")" "$(zoomed $W $H 125)"
  sleep 0.2
  local x y
  IFS=, read -r x y <<<"$(position "$WIN")"
  local w=$(zoomed $W $H 125 | cut -dx -f1) h=$(zoomed $W $H 125 | cut -dx -f2)
  expect "$name stays on the screen" "$([ $((x + w)) -le 1600 ] && [ $((y + h)) -le 1200 ] && [ "$x" -ge 0 ] && [ "$y" -ge 0 ] && echo inside || echo "outside at $x,$y")" "inside"
  xkey ctrl+shift+c
  sleep 0.2
  expect "$name: Ctrl+Shift+C copies its drawing" "$(clipboard_image)" "$drawing"
  # A right-click on the window away from the drawing: the menu's Copy picture is the drawing too.
  xkey ctrl+0
  wait_size "$WIN" "$(zoomed $W $H 100)" >/dev/null
  echo -n "text" | xclip -selection clipboard
  xdotool mousemove --window "$WIN" 3 $(( $(zoomed $W $H 100 | cut -dx -f2) - 3 )) click 3
  sleep 0.4
  xkey Down Return
  sleep 0.3
  expect "$name: menu on the window copies its drawing" "$(clipboard_image | sed 's/ x /x/')" "$6"
  stop
}
# Chart SC (1200, 1200, 5775 twips square, no frame); plot Plotbox (240, 1560,
# 9615 x 5655, framed: 2 pixels each side).
# A copy is the drawing as at 200 %, at 125 % and at 100 % alike.
check_program orbisk "Simple Lossless Transmission Line Impedance Solutions" 8250 7110 "770 x 770" "770x770"
check_program travel "Traveling Waves" 10050 7365 "1274 x 746" "1274x746"

# --- Saving with Ctrl+S through the real file dialog ------------------------
# Orbisk's full chart saved as PNG and as SVG by typing the name in the dialog;
# a folder that does not exist gives a message and writes nothing.
if start orbisk "Simple Lossless Transmission Line Impedance Solutions"; then
  xclick "$WIN" 44 64   # Full S.C.
  save_as() {  # save_as FILE: Ctrl+S, the name typed in the dialog, Enter
    # No window manager gives the focus back after a dialog: the window takes it.
    xdotool windowfocus --sync "$WIN"
    sleep 0.1
    xkey ctrl+s
    xwindow "Save picture as" >/dev/null || { echo "no dialog"; return; }
    sleep 0.3
    xkey ctrl+a
    xtype "$1"
    xkey Return
    # The file is there once the program has written it (a few seconds at most).
    for _ in $(seq 50); do [ -s "$1" ] && break; sleep 0.1; done
    sleep 0.2
    echo "dialog"
  }
  expect "Ctrl+S opens the save dialog" "$(save_as "$work/chart.png")" "dialog"
  expect "saved PNG holds the chart" "$(file -b "$work/chart.png" | sed -n 's/PNG image data, \([0-9]* x [0-9]*\).*/\1/p')" "385 x 385"
  expect "saved SVG" "$(save_as "$work/chart.svg"; head -c 300 "$work/chart.svg" | grep -c '<svg')" "dialog
1"
  save_as "$work/no such folder/chart.png" >/dev/null
  warning=$(xdotool search --onlyvisible --name "not saved" 2>/dev/null | head -n 1)
  expect "an unwritable name gives a message" "$([ -n "$warning" ] && echo message || echo none)" "message"
  [ -n "$warning" ] && xkey Return
  expect "and writes nothing" "$(ls "$work/no such folder" 2>&1 | grep -c chart)" "0"

  # "worksheet" typed over an existing worksheet.png: the question names
  # worksheet.png; No (Escape) goes back to the dialog and keeps the file.
  echo "a worksheet to keep" >"$work/worksheet.png"
  ask_replace() {  # ask_replace KEYS: Ctrl+S, "worksheet", Return, KEYS in the question; prints what came up
    xdotool windowfocus --sync "$WIN"
    sleep 0.1
    xkey ctrl+s
    xwindow "Save picture as" >/dev/null || { echo "no dialog"; return; }
    sleep 0.3
    xkey ctrl+a
    xtype "$work/worksheet"
    xkey Return
    xwindow "File exists" >/dev/null || { echo "no question"; return; }
    sleep 0.3
    xkey "$@"
    echo "question"
  }
  expect "the replace question for worksheet.png" "$(ask_replace Escape)" "question"
  sleep 0.5
  again=$(xdotool search --onlyvisible --name "Save picture as" 2>/dev/null | head -n 1)
  expect "No goes back to the dialog" "$([ -n "$again" ] && echo dialog || echo none)" "dialog"
  [ -n "$again" ] && xkey Escape
  sleep 0.3
  expect "and the old worksheet.png is kept" "$(cat "$work/worksheet.png")" "a worksheet to keep"
  expect "Yes replaces it" "$(ask_replace alt+y)" "question"
  for _ in $(seq 50); do file -b "$work/worksheet.png" | grep -q PNG && break; sleep 0.1; done
  expect "with the chart" "$(file -b "$work/worksheet.png" | sed -n 's/PNG image data, \([0-9]* x [0-9]*\).*/\1/p')" "385 x 385"
  expect "and nothing else written" "$(ls "$work" | grep -c '^worksheet')" "1"
  stop
fi

# --- A settings file that is no ordinary file: the window opens at once at 100 % -
config="$XDG_CONFIG_HOME/rflineteaching"
mkdir -p "$config"
orbisk_title="Simple Lossless Transmission Line Impedance Solutions"
orbisk100=$(zoomed 8250 7110 100)
settings_case() {  # settings_case WHAT: Orbisk opens at 100 %, Ctrl++ grows it, the window closes
  if start orbisk "$orbisk_title"; then
    expect "$1: orbisk opens at 100 %" "$(size "$WIN")" "$orbisk100"
    xkey ctrl+plus
    expect "$1: Ctrl++ still zooms" "$(wait_size "$WIN" "$(zoomed 8250 7110 125)")" "$(zoomed 8250 7110 125)"
    stop
  else
    expect "$1: orbisk window" "none" "shown"
  fi
}
rm -f "$config/orbisk.conf"
mkfifo "$config/orbisk.conf"
settings_case "a pipe as the settings file"
expect "the pipe is left a pipe" "$([ -p "$config/orbisk.conf" ] && echo pipe || echo other)" "pipe"
rm -f "$config/orbisk.conf"
printf 'zoom=200\n' >"$config/orbisk.conf"
truncate -s 3G "$config/orbisk.conf"
settings_case "a 3 GB settings file"
expect "replaced by the zoom chosen" "$(cat "$config/orbisk.conf")" "[General]
zoom=125"
rm -f "$config/orbisk.conf"
printf 'zoom=250\n' >"$work/other.conf"
ln -s "$work/other.conf" "$config/orbisk.conf"
settings_case "a link as the settings file"
expect "the link is left a link" "$(readlink "$config/orbisk.conf")" "$work/other.conf"
expect "and the file it names is unchanged" "$(cat "$work/other.conf")" "zoom=250"
rm -f "$config/orbisk.conf"
# No HOME and no XDG_CONFIG_HOME: nothing is remembered, nothing written anywhere.
mkdir "$work/cwd"
(cd "$work/cwd" && exec env -u HOME -u XDG_CONFIG_HOME "$build/orbisk/orbisk") >/dev/null 2>&1 &
APP_PID=$!
if WIN=$(xwindow "$orbisk_title"); then
  sleep 0.5
  xdotool windowfocus --sync "$WIN"
  expect "without a home: orbisk opens at 100 %" "$(size "$WIN")" "$orbisk100"
  xkey ctrl+plus
  wait_size "$WIN" "$(zoomed 8250 7110 125)" >/dev/null
  sleep 0.3
else
  expect "without a home: orbisk window" "none" "shown"
fi
stop
expect "without a home nothing is written in the current folder" "$(ls -A "$work/cwd")" ""
expect "nor under /.config" "$([ -e /.config/rflineteaching/orbisk.conf ] && echo written || echo none)" "none"

echo "zoom real windows: $PASSES passed, $FAILS failed"
[ "$FAILS" -eq 0 ]
