#!/usr/bin/env bash
# A projector's small screen in real windows under Xvfb (1024 x 768, no window
# manager): a zoom of 250 % remembered from a larger screen, the Ctrl++ key and
# --zoom 300 each give the largest step that fits (150 % for all three
# windows), with the whole window on the screen; --zoom says so on standard
# error. Then once more under a small window manager (twm, when installed),
# whose frame and title bar count as part of the window, for the help window
# too.
# Usage: projector_xcheck.sh BUILD_DIR
# Prints "FAIL: ..." for every failed check and exits non-zero then.
set -uo pipefail
build="$(realpath "${1:?usage: projector_xcheck.sh BUILD_DIR}")"
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../support/xlib.sh"
work=$(mktemp -d)
WM_PID=""
trap '[ -n "$WM_PID" ] && kill "$WM_PID" 2>/dev/null; xstop; rm -rf "$work"' EXIT
export XSCREEN=1024x768x24
xstart || { echo "FAIL: no X server"; exit 1; }

on_screen() {  # on_screen WINDOW: "inside" when the whole window lies on the 1024 x 768 screen
  local x y w h
  IFS=, read -r x y <<<"$(position "$1")"
  IFS=x read -r w h <<<"$(size "$1")"
  if [ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ $((x + w)) -le 1024 ] && [ $((y + h)) -le 768 ]; then echo inside
  else echo "outside: ${w}x${h} at $x,$y"; fi
}
start() {  # start PROGRAM TITLE [OPTION...]: runs it in its build directory, sets WIN
  local name=$1 title=$2
  shift 2
  (cd "$build/$name" && exec "./$name" "$@") >/dev/null 2>"$work/$name.err" &
  APP_PID=$!
  WIN=$(xwindow "$title") || { echo "FAIL: $name: no window"; return 1; }
  sleep 0.5
  xdotool windowfocus --sync "$WIN"
  sleep 0.1
}
stop() { kill "$APP_PID" 2>/dev/null; wait "$APP_PID" 2>/dev/null; APP_PID=""; }

check() {  # NAME TITLE WIDTH HEIGHT
  local name=$1 title=$2 W=$3 H=$4 fit
  fit=$(zoomed "$W" "$H" 150)
  # 250 % chosen on a larger screen and remembered.
  mkdir -p "$XDG_CONFIG_HOME/rflineteaching"
  printf '[General]\nzoom=250\n' >"$XDG_CONFIG_HOME/rflineteaching/$name.conf"
  if start "$name" "$title"; then
    expect "$name: remembered 250 % opens at 150 %" "$(size "$WIN")" "$fit"
    expect "$name: remembered 250 %, on the screen" "$(on_screen "$WIN")" "inside"
    xkey ctrl+plus
    sleep 0.3
    expect "$name: Ctrl++ at the largest step that fits" "$(size "$WIN")" "$fit"
    expect "$name: after Ctrl++, on the screen" "$(on_screen "$WIN")" "inside"
    stop
  fi
  expect "$name: the remembered zoom is the user's, kept" "$(sed -n 's/^zoom=//p' "$XDG_CONFIG_HOME/rflineteaching/$name.conf")" "250"
  rm -f "$XDG_CONFIG_HOME/rflineteaching/$name.conf"
  # At 100 % the zoom keys grow the window to the largest step that fits, no further.
  if start "$name" "$title"; then
    expect "$name at 100 %" "$(size "$WIN")" "$(zoomed "$W" "$H" 100)"
    for _ in 1 2 3 4 5; do xkey ctrl+plus; done
    sleep 0.3
    expect "$name: five Ctrl++ stop at 150 %" "$(size "$WIN")" "$fit"
    expect "$name: grown, on the screen" "$(on_screen "$WIN")" "inside"
    stop
  fi
  if start "$name" "$title" --zoom 300; then
    expect "$name --zoom 300 opens at 150 %" "$(size "$WIN")" "$fit"
    expect "$name --zoom 300, on the screen" "$(on_screen "$WIN")" "inside"
    stop
    expect "$name --zoom 300 says so" "$(cat "$work/$name.err")" "$name: --zoom 300 does not fit this screen; opening at 150 %"
  fi
}
check vantrel "Vantrel version 2.02" 9855 4260
check orbisk "Simple Lossless Transmission Line Impedance Solutions" 8250 7110
check travel "Traveling Waves" 10050 7365

# --- under a window manager: its frame is part of the window ---------------
# The outer frame's place and size, "inside" when all of it is on the screen.
frame_on_screen() {
  local parent x y w h
  parent=$(xwininfo -tree -id "$1" | sed -n 's/.*Parent window id: \(0x[0-9a-f]*\).*/\1/p')
  read -r x y w h <<<"$(xwininfo -id "$parent" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
    /Width:/ {w=$NF} /Height:/ {h=$NF} END {print x, y, w, h}')"
  if [ "$h" -le "$(size "$1" | cut -dx -f2)" ]; then echo "no frame (${w}x${h})"
  elif [ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ $((x + w)) -le 1024 ] && [ $((y + h)) -le 768 ]; then echo inside
  else echo "outside: ${w}x${h} at $x,$y"; fi
}
if command -v twm >/dev/null; then
  # Windows placed where they ask, with a title bar and a border. The core X
  # fonts by name: in a UTF-8 locale twm's default font set may not exist,
  # and it would quit at once.
  printf 'RandomPlacement\nUsePPosition "on"\nBorderWidth 2\nTitleFont "fixed"\nMenuFont "fixed"\nIconFont "fixed"\nResizeFont "fixed"\nIconManagerFont "fixed"\n' >"$work/twmrc"
  LC_ALL=C twm -f "$work/twmrc" >"$work/twm.log" 2>&1 &
  WM_PID=$!
  sleep 1
  kill -0 "$WM_PID" 2>/dev/null || { echo "FAIL: twm did not start: $(cat "$work/twm.log")"; exit 1; }
  wm_check() {  # NAME TITLE WIDTH HEIGHT
    local name=$1 title=$2 W=$3 H=$4
    mkdir -p "$XDG_CONFIG_HOME/rflineteaching"
    printf '[General]\nzoom=250\n' >"$XDG_CONFIG_HOME/rflineteaching/$name.conf"
    if start "$name" "$title"; then
      sleep 0.5
      expect "$name under a window manager: remembered 250 % opens at 150 %" "$(size "$WIN")" "$(zoomed "$W" "$H" 150)"
      expect "$name under a window manager: the framed window on the screen" "$(frame_on_screen "$WIN")" "inside"
      xkey ctrl+plus
      sleep 0.3
      expect "$name under a window manager: Ctrl++ keeps it" "$(size "$WIN")" "$(zoomed "$W" "$H" 150)"
      expect "$name under a window manager: after Ctrl++, on the screen" "$(frame_on_screen "$WIN")" "inside"
      stop
    fi
    rm -f "$XDG_CONFIG_HOME/rflineteaching/$name.conf"
  }
  wm_check vantrel "Vantrel version 2.02" 9855 4260
  wm_check orbisk "Simple Lossless Transmission Line Impedance Solutions" 8250 7110
  wm_check travel "Traveling Waves" 10050 7365

  # The help window with its frame on the screen: opened at the program's
  # 150 %, then on its own Ctrl++ and Ctrl+0.
  help_check() {  # NAME TITLE
    local name=$1 title=$2 help
    if start "$name" "$title" --zoom 150; then
      sleep 0.5
      xkey F1
      if help=$(xwindow "${name^} Help"); then
        sleep 0.8
        expect "$name help under a window manager: opened on the screen" "$(frame_on_screen "$help")" "inside"
        xdotool windowfocus --sync "$help"
        xkey ctrl+plus
        sleep 0.5
        expect "$name help under a window manager: after Ctrl++, on the screen" "$(frame_on_screen "$help")" "inside"
        xkey ctrl+0
        sleep 0.5
        expect "$name help under a window manager: Ctrl+0 gives 640 x 600" "$(size "$help")" "640x600"
        expect "$name help under a window manager: after Ctrl+0, on the screen" "$(frame_on_screen "$help")" "inside"
      else
        expect "$name: F1 opens the help" "no help window" "help window"
      fi
      stop
    fi
  }
  help_check orbisk "Simple Lossless Transmission Line Impedance Solutions"
  help_check vantrel "Vantrel version 2.02"
else
  echo "projector_xcheck: no twm, the checks under a window manager are left out" >&2
fi

echo "projector real windows: $PASSES passed, $FAILS failed"
[ "$FAILS" -eq 0 ]
