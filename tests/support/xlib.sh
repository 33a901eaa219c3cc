# Helpers for the real-window checks: an Xvfb of our own, the program's window,
# clicks at client coordinates, typing, reading a field back through the
# clipboard, and pixels of a screenshot. Sourced by tests/*/xcheck.sh.

xstart() {  # xstart: starts an Xvfb of our own at 96 DPI on a display it picks itself
  # The machine is shared: other X servers may hold any display number, and
  # more may start while we run. So the number is never chosen here:
  # - the server binds the first free display and writes its number to a pipe
  #   (-displayfd) once it listens there;
  # - it lets in only clients holding this run's cookie (-auth), which we keep
  #   in a file of our own (XAUTHORITY), so no client of ours can end up on
  #   another server that asks for a cookie, nor another client on ours;
  # - before DISPLAY is used, the listening socket of that display is checked
  #   to belong to our server's process;
  # - xstop stops that process only, by its pid.
  # Each script calls xstart after `trap xstop EXIT` (or a cleanup of its own
  # that calls xstop); an interrupt or a TERM (a CTest time-out) exits through
  # that trap too. Any argument is ignored.
  if [ -n "${XVFB_PID:-}" ]; then
    echo "xstart: our Xvfb runs already on $DISPLAY" >&2
    return 1
  fi
  trap 'exit 130' INT
  trap 'exit 143' TERM
  XLIB_DIR=$(mktemp -d "${TMPDIR:-/tmp}/xlib.XXXXXX") || return 1
  if [ -z "${XDG_RUNTIME_DIR:-}" ] || [ ! -d "$XDG_RUNTIME_DIR" ]; then
    export XDG_RUNTIME_DIR="$XLIB_DIR/runtime"
    mkdir -m 700 "$XDG_RUNTIME_DIR"
    XLIB_RUNTIME=1
  fi
  # Settings of this run only: a zoom a check chooses never reaches the
  # user's settings, and one the user chose never changes a check.
  if [ -z "${XDG_CONFIG_HOME:-}" ] || [ "$XDG_CONFIG_HOME" = "$HOME/.config" ]; then
    export XDG_CONFIG_HOME="$XLIB_DIR/config"
    mkdir -p "$XDG_CONFIG_HOME"
  fi
  local cookie number
  cookie=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
  # The server takes every cookie of its file, whatever display the entry
  # names; the clients' file gets the entry for the real number below.
  : >"$XLIB_DIR/server.auth"
  : >"$XLIB_DIR/client.auth"
  xauth -q -f "$XLIB_DIR/server.auth" add ":0" MIT-MAGIC-COOKIE-1 "$cookie" || return 1
  mkfifo "$XLIB_DIR/display"
  # -noreset: an X server resets when its last client goes, and refuses new
  # clients meanwhile; the checks end and start programs one after another.
  Xvfb -displayfd 3 -noreset -auth "$XLIB_DIR/server.auth" -screen 0 "${XSCREEN:-1280x1024x24}" -dpi 96 -nolisten tcp \
    3>"$XLIB_DIR/display" >"$XLIB_DIR/xvfb.log" 2>&1 &
  XVFB_PID=$!
  read -r -t 20 number <"$XLIB_DIR/display" || true
  if [ -z "$number" ] || ! kill -0 "$XVFB_PID" 2>/dev/null; then
    echo "Xvfb did not start:" >&2
    cat "$XLIB_DIR/xvfb.log" >&2
    return 1
  fi
  if ! xlistening "$XVFB_PID" "$number"; then
    echo "display :$number is not served by our Xvfb (pid $XVFB_PID)" >&2
    return 1
  fi
  export XAUTHORITY="$XLIB_DIR/client.auth"
  xauth -q -f "$XAUTHORITY" add ":$number" MIT-MAGIC-COOKIE-1 "$cookie" || return 1
  export DISPLAY=":$number"
  echo "xstart: our Xvfb (pid $XVFB_PID) on $DISPLAY" >&2
  for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && return 0; sleep 0.1; done
  echo "Xvfb did not answer on $DISPLAY" >&2
  return 1
}

xlistening() {  # xlistening PID NUMBER: the process PID holds display NUMBER's listening socket
  # A local X server listens on the abstract socket @/tmp/.X11-unix/XNUMBER,
  # which clients try first; its inode must be one of the process's own.
  local inode fd
  for inode in $(awk -v path="@/tmp/.X11-unix/X$2" '$8 == path { print $7 }' /proc/net/unix); do
    for fd in /proc/"$1"/fd/*; do
      [ "$(readlink "$fd" 2>/dev/null)" = "socket:[$inode]" ] && return 0
    done
  done
  return 1
}

xstop() {  # stops the program and our own server, by their pids, nothing else
  if [ -n "${APP_PID:-}" ]; then kill "$APP_PID" 2>/dev/null; wait "$APP_PID" 2>/dev/null; fi
  if [ -n "${XVFB_PID:-}" ]; then kill "$XVFB_PID" 2>/dev/null; wait "$XVFB_PID" 2>/dev/null; fi
  if [ -n "${XLIB_RUNTIME:-}" ]; then unset XDG_RUNTIME_DIR XLIB_RUNTIME; fi
  if [ -n "${XLIB_DIR:-}" ]; then rm -rf "$XLIB_DIR"; fi
  unset XVFB_PID APP_PID XLIB_DIR XAUTHORITY DISPLAY
  return 0
}

xwindow() {  # xwindow TITLE: waits for the program's window (30 s at most, a loaded machine starts slowly) and prints its id
  local id deadline=$((SECONDS + 30))
  while [ "$SECONDS" -lt "$deadline" ]; do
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

# A window's client size at a zoom in percent, from its size in twips:
# round(twips x zoom / 1500).   zoomed WIDTH_TWIPS HEIGHT_TWIPS PERCENT
zoomed() { echo "$(( ($1 * $3 * 2 + 1500) / 3000 ))x$(( ($2 * $3 * 2 + 1500) / 3000 ))"; }
# A window's client size and the position of its upper left corner, as X has them.
size() { xdotool getwindowgeometry "$1" | sed -n 's/.*Geometry: //p'; }
position() { xdotool getwindowgeometry "$1" | sed -n 's/.*Position: \([0-9-]*,[0-9-]*\).*/\1/p'; }
