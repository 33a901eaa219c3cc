#!/usr/bin/env bash
# Travel's shortcuts typed during the animation, in a real window under Xvfb,
# each with the modifiers a user types it with: Ctrl and + is Ctrl+Shift+= on
# the keyboard, Ctrl+= the same key without Shift, and the keypad's + and -.
# Nothing happens during the run; after it every shortcut is applied, in the
# order typed: the zoom steps, Ctrl+0, F1 (help), Ctrl+Shift+C (the drawing
# on the clipboard), Ctrl+S (the save dialog), Ctrl+P (the print dialog) and
# Ctrl+Q (the program ends).
# Usage: keys_xcheck.sh BUILD_DIR
set -uo pipefail
build="$(realpath "$1")"
program="$build/travel/travel"
wm_close="$build/tests/wm_close"
for f in "$program" "$wm_close"; do
  [ -x "$f" ] || { echo "FAIL: $f not built"; exit 1; }
done
source "$(dirname "$0")/../support/xlib.sh"
source "$(dirname "$0")/run_watch.sh"
work=$(mktemp -d)
trap 'xstop; rm -rf "$work"' EXIT
xstart || { echo "FAIL: no X server"; exit 1; }

# Client coordinates of the controls at 100 % (twips / 15 + half the size).
PLOT="56 24"; SPEED="208 89"

size() { xdotool getwindowgeometry "$win" | sed -n 's/.*Geometry: //p'; }
# Waits a little for the window to take a size, then prints the size it has.
wait_size() {
  for _ in $(seq 20); do [ "$(size)" == "$1" ] && break; sleep 0.05; done
  size
}
# Waits a little for the window to leave the size OLD, then prints the size it has.
wait_other() {
  for _ in $(seq 20); do [ "$(size)" != "$1" ] && break; sleep 0.05; done
  size
}
# The program's visible windows named NAME (a help window, a dialog).
shown() { xdotool search --onlyvisible --name "$1" 2>/dev/null | wc -l; }
# Waits up to 3 s for a window named NAME; prints its id.
wait_shown() {
  for _ in $(seq 30); do
    local id
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}
clipboard_has_image() {
  xclip -o -selection clipboard -t TARGETS 2>/dev/null | grep -qx 'image/png' && echo image || echo none
}
# The window takes the keyboard (no window manager gives it back after a dialog).
focus() { xdotool windowfocus --sync "$win"; sleep 0.1; }
# Plot pressed with a real click; the keys typed right after it, while the
# run of 2 s goes on.
plot_then() {
  focus
  xclick "$win" $PLOT
  for k in "$@"; do xdotool key "$k"; sleep 0.05; done
}

"$program" & APP_PID=$!
win=$(xwindow "Traveling Waves") || { echo "FAIL: no window"; exit 1; }
sleep 0.5
focus
# A period in 2 s.
xclick "$win" $SPEED; xkey ctrl+a; xtype 2

# The sizes of the zoom steps, from keys typed while nothing runs.
s100=$(size)
xkey ctrl+equal; s125=$(wait_other "$s100")
xkey ctrl+equal; s150=$(wait_other "$s125")
xkey ctrl+0; expect "back at 100 %" "$(wait_size "$s100")" "$s100"
[ "$s100" != "$s125" ] && [ "$s125" != "$s150" ] && expect "zoom steps while idle" ok ok \
  || expect "zoom steps while idle" "$s100 $s125 $s150" "three sizes"

# --- Zoom keys with their usual modifiers -------------------------------------
# Each of them counts: 125, 150, 125, 150, 125, 150 %.
plot_then ctrl+shift+equal ctrl+equal ctrl+KP_Subtract ctrl+KP_Add ctrl+minus ctrl+shift+equal
expect "zoom keys: nothing during the run" "$(size)" "$s100"
settle || expect "run ends" "still moving" "standing still"
expect "zoom keys: all applied after the run" "$(wait_size "$s150")" "$s150"
focus; xkey ctrl+0; wait_size "$s100" >/dev/null

# --- In order; help and the clipboard -------------------------------------------
# Ctrl++, Ctrl+0, Ctrl++, Ctrl++ is 150 % in this order (125 % the other way
# round); F1 in the middle opens the help, Ctrl+Shift+C copies the drawing.
echo -n "text" | xclip -selection clipboard
plot_then ctrl+shift+equal ctrl+0 F1 ctrl+shift+equal ctrl+shift+c ctrl+shift+equal
expect "in order: nothing during the run" "$(size)" "$s100"
expect "F1: no help during the run" "$(shown "Travel Help")" 0
expect "Ctrl+Shift+C: clipboard untouched during the run" "$(clipboard_has_image)" "none"
settle || expect "run ends" "still moving" "standing still"
expect "in order: applied in the order typed" "$(wait_size "$s150")" "$s150"
expect "F1: help after the run" "$(wait_shown "Travel Help" >/dev/null && echo shown)" "shown"
expect "Ctrl+Shift+C: the drawing on the clipboard after the run" "$(clipboard_has_image)" "image"
help=$(wait_shown "Travel Help") && "$wm_close" "$help"
focus; xkey ctrl+0; wait_size "$s100" >/dev/null

# --- The dialogs ---------------------------------------------------------------
plot_then ctrl+s
expect "Ctrl+S: no dialog during the run" "$(shown "Save picture")" 0
settle
dialog=$(wait_shown "Save picture") && expect "Ctrl+S: the save dialog after the run" ok ok \
  || expect "Ctrl+S: the save dialog after the run" "none" "a dialog"
[ -n "$dialog" ] && "$wm_close" "$dialog"
for _ in $(seq 30); do [ "$(shown "Save picture")" -eq 0 ] && break; sleep 0.1; done

plot_then ctrl+p
expect "Ctrl+P: no dialog during the run" "$(shown "Print")" 0
settle
dialog=$(wait_shown "Print") && expect "Ctrl+P: the print dialog after the run" ok ok \
  || expect "Ctrl+P: the print dialog after the run" "none" "a dialog"
[ -n "$dialog" ] && "$wm_close" "$dialog"
for _ in $(seq 30); do [ "$(shown "Print")" -eq 0 ] && break; sleep 0.1; done

# --- Ctrl+Q: the program ends after the run ---------------------------------------
plot_then ctrl+q
sleep 0.3
kill -0 "$APP_PID" 2>/dev/null && expect "Ctrl+Q waits for the run" ok ok || expect "Ctrl+Q waits for the run" "ended" "running"
for _ in $(seq 250); do kill -0 "$APP_PID" 2>/dev/null || break; sleep 0.02; done
kill -0 "$APP_PID" 2>/dev/null && expect "Ctrl+Q after the run" "running" "ended" || expect "Ctrl+Q after the run" ended ended
wait "$APP_PID"; expect "Ctrl+Q: exit status" "$?" 0
APP_PID=""

echo "travel keys during the run: $PASSES passed, $FAILS failed"
[ "$FAILS" -eq 0 ]
