# Watching Travel's animation in a real window, for the real-window checks
# that source it after tests/support/xlib.sh. The caller sets win (the
# window's id) and work (a scratch folder).

# The Plotbox's place in the window at 100 %: client pixels, from its table row.
PLOTBOX="641x377+16+104"
plotbox() { convert "$1" -crop "$PLOTBOX" +repage "$2"; }
# True when the Plotbox changes within 0.3 s: the animation is running.
moving() {
  xshot "$win" "$work/a.png"; sleep 0.3; xshot "$win" "$work/b.png"
  plotbox "$work/a.png" "$work/a.png"; plotbox "$work/b.png" "$work/b.png"
  [ "$(compare -metric AE "$work/a.png" "$work/b.png" null: 2>&1)" != "0" ]
}
# Waits until the animation stands still (at most 20 s).
settle() { for _ in $(seq 60); do moving || return 0; done; return 1; }
