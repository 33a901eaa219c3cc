# Helpers for the real-window checks: an Xvfb of our own, the program's window,
# clicks at client coordinates, typing, reading a field back through the
# clipboard, and pixels of a screenshot. Sourced by tests/*/xcheck.sh.

xstart() {  # xstart: starts an Xvfb of our own at 96 DPI on a display it picks itself
  # The server writes its display number to the pipe once it listens on it, so
  # the number is free and the server answering on it is ours; another X server
  # on the machine, at whatever number, is never touched.
  export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
  local fifo number
  fifo=$(mktemp -u)
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 "${XSCREEN:-1280x1024x24}" -dpi 96 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
  XVFB_PID=$!
  read -r -t 20 number <"$fifo" || true
  rm -f "$fifo"
  if [ -z "$number" ] || ! kill -0 "$XVFB_PID" 2>/dev/null; then
    echo "Xvfb did not start" >&2
    return 1
  fi
  export DISPLAY=":$number"
  for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && return 0; sleep 0.1; done
  echo "Xvfb did not answer on $DISPLAY" >&2
  return 1
}

xstop() {  # stops the program and our own server, nothing else
  [ -n "${APP_PID:-}" ] && kill "$APP_PID" 2>/dev/null
  [ -n "${XVFB_PID:-}" ] && kill "$XVFB_PID" 2>/dev/null
  wait 2>/dev/null || true
  unset XVFB_PID APP_PID
}

xwindow() {  # xwindow TITLE: waits for the program's window and prints its id
  for _ in $(seq 100); do
    local id
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1)
    if [ -n "$id" ]; then echo "$id"; return 0; fi
    sleep 0.1
  done
  return 1
}

xclick() {  # xclick WINDOW X Y: a real click at client coordinates
  xdotool mousemove --window "$1" "$2" "$3" click 1
  sleep 0.15
}

xtype() {  # xtype TEXT: types into the focused control
  xdotool type --delay 10 "$1"
  sleep 0.1
}

xkey() { xdotool key "$@"; sleep 0.15; }

xfield() {  # xfield WINDOW X Y: the text of the field at client coordinates
  xclick "$1" "$2" "$3"
  xkey ctrl+a ctrl+c
  xclip -o -selection clipboard 2>/dev/null
}

xshot() {  # xshot WINDOW FILE: screenshot of the window's client area
  import -window "$1" "$2"
}

xpixel() {  # xpixel FILE X Y: "R,G,B" of a pixel
  convert "$1" -format '%[fx:int(255*p{'"$2"','"$3"'}.r)],%[fx:int(255*p{'"$2"','"$3"'}.g)],%[fx:int(255*p{'"$2"','"$3"'}.b)]' info:
}

FAILS=0
PASSES=0
expect() {  # expect WHAT ACTUAL EXPECTED
  if [ "$2" == "$3" ]; then
    PASSES=$((PASSES + 1))
  else
    FAILS=$((FAILS + 1))
    echo "FAIL: $1: got [$2], expected [$3]" >&2
  fi
}
