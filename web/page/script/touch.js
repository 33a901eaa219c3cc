// Touch: a screen of any size and fingers; the window fitted, taps, swipes, the end in place of the window.
// Part of the page's script, joined by make_pages.py with the others into one function (one scope).
  // --- a screen of any size, and fingers -------------------------------------------------
  // Where the browser's window is narrower or lower than the window, the
  // page shows the window at the zoom that fits it (the module's fit, below
  // 100 % too), drawn at the screen's pixels; a touch-first screen opens at
  // the largest zoom that fits. A tap goes to the control the module's hit
  // map names for its point, so that a finger near a small button still
  // hits it, and a finger that moves scrolls instead of choosing.

  // The zoom the student wants: a step chosen or kept, or 0 for "fit".
  let wanted = 100;
  // A screen for fingers: its primary pointer is coarse and it takes more
  // than one finger at once (a pinch), as phones and tablets do; a laptop's
  // touch screen has a fine primary pointer beside it.
  const touchFirst = () => window.matchMedia('(pointer: coarse)').matches && navigator.maxTouchPoints > 1;
  // The zoom that fits now, with the page's room (fittingZoom in the script).
  const fitNow = () => call('rfl_page_zoom', wanted, fittingZoom()) || 100;

  // The zoom at the start, from the text the browser kept (null: none) and the screen.
  function openingZoom(kept) {
    const touch = touchFirst() ? 1 : 0;
    wanted = (kept === null ? call('rfl_wanted_zoom', touch, -1) : callWithText('rfl_wanted_zoom', kept, touch)) ?? 100;
    return fitNow();
  }
  // The student chose a zoom (the menu): kept until the screen turns or the
  // browser's window changes, where the zoom fits again.
  function chosenZoom(percent) { wanted = percent; }

  // A short note under the window on a screen held upright when the window
  // would show larger sideways.
  let turnHint = null;
  function showTurnHint() {
    const view = document.documentElement;
    const room = pageRoom();
    const larger = touchFirst() && !!call('rfl_larger_turned', room.width, room.height, view.clientWidth, view.clientHeight);
    if (!turnHint && !larger) return;
    if (!turnHint) {
      turnHint = document.createElement('p');
      turnHint.id = 'turn-hint';
      turnHint.textContent = 'Turn the screen sideways for a larger window.';
      form().after(turnHint);
    }
    turnHint.hidden = !larger;
  }

  // A turn of the screen or a new size of the browser's window fits the
  // window again; the browser's own zoom (a new device pixel ratio) and a
  // pinch do not: they are the student's.
  let ratioAtSize = window.devicePixelRatio;
  function refit() {
    if (failed || ended || !layoutNow) return;
    const z = fitNow();
    if (z !== zoom) { zoom = z; place(); }
    showTurnHint();
  }
  function watchSize() {
    window.matchMedia('(orientation: portrait)').addEventListener('change', refit);
    window.addEventListener('resize', () => {
      const browserZoom = window.devicePixelRatio !== ratioAtSize;
      ratioAtSize = window.devicePixelRatio;
      // A touch-first browser's window changes with its bars and its own
      // zoom to the content; only its turn counts there.
      if (!browserZoom && !touchFirst()) refit();
    });
  }

  // The control a finger at (x, y) hits, in any window shown: the module's
  // hit map at the window's place; null for none.
  function hitOf(x, y) {
    const all = [form(), ...windows.map((w) => (w.frame.hidden ? null : w.el))];
    for (let k = 0; k < all.length; k++) {
      if (!all[k] || all[k].hidden) continue;
      const r = all[k].getBoundingClientRect();
      const index = call('rfl_hit', k, x - r.left, y - r.top, zoom);
      if (index !== undefined && index >= 0 && controls[index]) return controls[index];
    }
    return null;
  }
  // A tap at a control: it takes the focus first, as a press does, then a
  // button clicks, a list chooses the entry under the finger.
  function tap(c, x, y) {
    if (focusable(c) && document.activeElement !== c.el) c.el.focus({ preventScroll: true });
    if (c.row.kind === 'button') {
      c.el.click();
    } else if (c.row.kind === 'list') {
      const at = document.elementFromPoint(x, y);
      const o = at && at.closest('.option');
      if (o && c.el.contains(o)) chooseEntry(c, c.options.indexOf(o));
    }
  }
  let finger = null;   // the finger down at a control: { id, x, y, c, moved }
  let tapped = false;  // the last finger's tap was handled here
  function installTouch() {
    window.addEventListener('pointerdown', (e) => {
      finger = null;
      tapped = false;
      if (e.pointerType === 'mouse' || !e.isPrimary || running || failed || ended) return;
      if (!document.getElementById('menu').hidden || !document.getElementById('dialog').hidden) return;
      const c = hitOf(e.clientX, e.clientY);
      if (!c) return;
      finger = { id: e.pointerId, x: e.clientX, y: e.clientY, c, moved: false };
      // The window's press waits for the lift: a finger that moves scrolls.
      e.stopPropagation();
    }, { capture: true });
    window.addEventListener('pointermove', (e) => {
      if (finger && e.pointerId === finger.id && !finger.moved &&
          !call('rfl_is_tap', e.clientX - finger.x, e.clientY - finger.y)) finger.moved = true;
    }, { capture: true, passive: true });
    window.addEventListener('pointercancel', () => { finger = null; }, { capture: true });
    // A long press that opened the menu taps nothing when the finger lifts.
    window.addEventListener('contextmenu', () => { finger = null; }, { capture: true });
    window.addEventListener('pointerup', (e) => {
      const f = finger;
      if (!f || e.pointerId !== f.id) return;
      finger = null;
      // A long press opened the menu (menu_button.js): the lift taps nothing.
      if (!document.getElementById('menu').hidden) return;
      if (f.moved || running || !call('rfl_is_tap', e.clientX - f.x, e.clientY - f.y)) return;
      tapped = true;
      e.stopPropagation();
      tap(f.c, f.x, f.y);
    }, { capture: true });
    // The browser's own mouse events and click after a tap handled here are
    // not sent again: the tap went to its control already.
    window.addEventListener('touchend', (e) => {
      if (tapped && e.cancelable) e.preventDefault();
    }, { capture: true, passive: false });
    window.addEventListener('click', (e) => {
      if (tapped && e.isTrusted && e.pointerType === 'touch') {
        tapped = false;
        e.preventDefault();
        e.stopImmediatePropagation();
      }
    }, { capture: true });
    watchSize();
    showTurnHint();
  }

  // The program ended (Exit): its windows go, and in their place the page
  // offers to start again.
  function showEndedInPlace(box) {
    const f = form();
    box.classList.add('in-place');
    const inner = box.querySelector('.box');
    inner.removeAttribute('aria-modal');
    inner.style.minWidth = f.offsetWidth + 'px';
    inner.style.minHeight = f.offsetHeight + 'px';
    f.before(box);
    f.hidden = true;
    windows.forEach((w) => { w.frame.hidden = true; });
    if (turnHint) turnHint.hidden = true;
  }
