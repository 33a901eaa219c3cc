// Input and focus: clicks, focus moves, keys and Tab forwarded; input held during a run.
// Part of the page's script, joined by make_pages.py with the others into one function (one scope).
  // --- what the user does, forwarded -----------------------------------------------------
  function focused(c) {
    if (depth || failed || ended) return;  // the program's own focus move, already in its model
    call('rfl_focus', c.index);
    settle();
  }
  function edited(c) {
    if (!failed && !ended) callWithText('rfl_edited', c.el.value, c.index);
  }
  // A disabled or hidden button's click is the module's to refuse.
  function clickButton(c) {
    if (failed || ended) return;
    call('rfl_click', c.index);
    afterHandler();
  }
  function chooseEntry(c, row) {
    if (failed || ended || row < 0 || row >= c.options.length) return;
    call('rfl_choose', c.index, row);
    showSelection(c, call('rfl_selected', c.index));
    call('rfl_click', c.index);
    afterHandler();
  }
  // Held while a run lasts: the window's input waits, in order, and is
  // handled after the run as if it had just arrived. The listeners are there
  // only then: each costs a call on every press and click. The primary
  // button's press and release, the wheel and the menu are the user's input;
  // the browser's other forms of them (mouse events, the click, touches, a
  // key's typed text) are echoes, and another button's press comes again as
  // the menu.
  const hold = (e) => {
    if (!running || !forms().some((f) => f.contains(e.target))) return;
    const primary = e.button === 0;
    const kind = e.type === 'pointerdown' && primary ? INPUT.Press
      : e.type === 'pointerup' && primary ? INPUT.Release
        : e.type === 'wheel' ? INPUT.Wheel
          : e.type === 'contextmenu' ? INPUT.ContextMenu : INPUT.Echo;
    if (toHold(kind, e.clientX, e.clientY, e.type === 'wheel' ? e.deltaY : 0) === PASSES) return;
    e.preventDefault();
    e.stopImmediatePropagation();
  };
  // Input made during a run, told to the module's hold (k: a key's name and
  // modifiers): what the page does with it.
  function toHold(kind, x, y, delta, k = null) {
    let ptr = 0, len = 0;
    if (k) {
      const bytes = encoder.encode(k.key);
      len = bytes.length;
      ptr = call('rfl_scratch', len);
      if (ptr === undefined) return SWALLOWED;
      new Uint8Array(memory.buffer, ptr, len).set(bytes);
    }
    const mods = k ? (k.shift ? 1 : 0) | (k.ctrl ? 2 : 0) | (k.alt ? 4 : 0) : 0;
    return call('rfl_hold_input', kind, x ?? 0, y ?? 0, delta, mods, ptr, len) ?? SWALLOWED;
  }
  // The next held input the module hands back; null when none is due.
  function heldNext() {
    const kind = call('rfl_held_next');
    if (kind === undefined || kind < 0) return null;
    const m = call('rfl_held_modifiers');
    return {
      kind, x: call('rfl_held_x'), y: call('rfl_held_y'), dy: call('rfl_held_delta'),
      key: kind === INPUT.Key ? cstr(call('rfl_held_key'), call('rfl_held_key_length')) : '',
      shift: !!(m & 1), ctrl: !!(m & 2), alt: !!(m & 4),
    };
  }
  const HELD = ['pointerdown', 'pointerup', 'mousedown', 'mouseup', 'click', 'dblclick', 'contextmenu', 'wheel',
    'touchstart', 'touchend', 'beforeinput'];
  let holding = false;
  function holdInput(on) {
    if (on === holding) return;
    holding = on;
    call('rfl_hold', on ? 1 : 0);
    for (const type of HELD) {
      if (on) window.addEventListener(type, hold, { capture: true, passive: false });
      else window.removeEventListener(type, hold, { capture: true });
    }
  }
  // A handler returned: its drawing shown, and a run it started animated.
  function afterHandler() {
    settle();
    if (!running && !failed && call('rfl_busy')) {
      running = true;
      holdInput(true);
      document.documentElement.dataset.busy = 'true';
      requestAnimationFrame(tick);
    }
  }
  function tick() {
    if (!running || failed) return;
    const more = call('rfl_frame', performance.now());
    settle(true);
    if (more) {
      requestAnimationFrame(tick);
      return;
    }
    running = false;
    holdInput(false);
    settle();
    // The input that came during the run, handled now in its order; a run it
    // starts holds the rest again.
    for (let ev; !running && !failed && !ended && (ev = heldNext());) replay(ev);
  }
  // A hidden tab gets no animation frames: the run waits where it is and
  // goes on from there when the tab shows again.
  document.addEventListener('visibilitychange', () => {
    if (document.hidden) hiddenAt = performance.now();
    else if (hiddenAt !== null) {
      if (running) call('rfl_paused', performance.now() - hiddenAt);
      hiddenAt = null;
    }
  });

  // The control an element is or lies in (a list's entry, a lamp's light).
  const control = (el) => {
    for (let at = el; at; at = at.parentElement) {
      const c = controlOf.get(at);
      if (c) return c;
    }
    return null;
  };
  // True when a press on the control gives it the focus, as the module says.
  const focusable = (c) => !!c && !!call('rfl_can_focus', c.index);

  // A press: the pressed control takes the focus first (its field's
  // LostFocus runs before the Click), a press elsewhere in the window leaves
  // the focus where it is, as on the desktop.
  function press(target) {
    const c = control(target);
    if (!c) return false;
    // A press shows no keyboard focus ring, wherever the focus was before.
    if (focusable(c) && document.activeElement !== c.el) c.el.focus({ preventScroll: true, focusVisible: false });
    if (c.row.kind === 'list') {
      const o = target.closest('.option');
      if (o) chooseEntry(c, c.options.indexOf(o));
    }
    return true;
  }

  function installInput() {
    for (const f of forms()) installWindowInput(f);
    installPageInput();
  }
  function installWindowInput(f) {
    f.addEventListener('pointerdown', (e) => {
      if (e.button !== 0) return;
      const c = control(e.target);
      // Not the browser's own focus move: the window's rules decide.
      if (!c || !focusable(c) || c.row.kind === 'list' || c.row.kind === 'surface') e.preventDefault();
      press(e.target);
    });
    f.addEventListener('mousedown', (e) => {
      const c = control(e.target);
      if (!c || !focusable(c) || c.row.kind === 'list') e.preventDefault();
    });
    f.addEventListener('contextmenu', (e) => {
      // Over a text field its own edit menu (cut, copy, paste), the browser's;
      // elsewhere in the window the window's menu.
      if (fieldAt(e.target)) return;
      e.preventDefault();
      openMenu(e.clientX, e.clientY, surfaceAt(e.target), f);
    });
  }
  function installPageInput() {
    document.addEventListener('keydown', onKey);
    document.addEventListener('pointermove', (e) => { pointer = { x: e.clientX, y: e.clientY }; }, { passive: true });
    // Held while a run lasts: the window's input waits, in order, and is
    // handled after the run as if it had just arrived.
    window.addEventListener('keydown', (e) => {
      if (!running) return;
      const k = { key: keyOf(e), shift: e.shiftKey, ctrl: e.ctrlKey || e.metaKey, alt: e.altKey };
      if (toHold(INPUT.Key, 0, 0, 0, k) === PASSES) return;
      e.preventDefault();
      e.stopImmediatePropagation();
    }, { capture: true });
    window.addEventListener('keypress', (e) => {
      if (!running || toHold(INPUT.Echo, 0, 0, 0) === PASSES) return;
      e.preventDefault();
      e.stopImmediatePropagation();
    }, { capture: true });
  }

  // Held input handed back: a press and its release at a control click it
  // there, keys go to the control with the focus.
  let pressedAt = null;
  function replay(ev) {
    if (ev.kind === INPUT.Press) {
      const target = document.elementFromPoint(ev.x, ev.y);
      pressedAt = control(target);
      press(target);
    } else if (ev.kind === INPUT.Release) {
      const c = control(document.elementFromPoint(ev.x, ev.y));
      if (c && c === pressedAt && c.row.kind === 'button') clickButton(c);
      pressedAt = null;
    } else if (ev.kind === INPUT.Wheel) {
      const c = control(document.elementFromPoint(ev.x, ev.y));
      if (c && c.row.kind === 'list') c.el.scrollTop += ev.dy;
    } else if (ev.kind === INPUT.ContextMenu) {
      // A field's own menu is the browser's, which a page cannot open later.
      const target = document.elementFromPoint(ev.x, ev.y);
      if (!fieldAt(target)) openMenu(ev.x, ev.y, surfaceAt(target));
    } else if (ev.kind === INPUT.Key) {
      if (!handleKey(ev)) typeKey(ev);
    }
  }
  // A held key typed into the field with the focus, as the field would have taken it.
  function typeKey(k) {
    const c = control(document.activeElement);
    if (!c) return;
    if (c.row.kind === 'button' && k.key === ' ') { clickButton(c); return; }
    if (c.row.kind !== 'field') return;
    const el = c.el;
    const s = el.selectionStart ?? el.value.length, e = el.selectionEnd ?? s;
    if (k.ctrl && (k.key === 'a' || k.key === 'A')) { el.setSelectionRange(0, el.value.length); return; }
    if (k.key.length === 1 && !k.ctrl && !k.alt) el.setRangeText(k.key, s, e, 'end');
    else if (k.key === 'Backspace') { if (s !== e) el.setRangeText('', s, e, 'end'); else if (s > 0) el.setRangeText('', s - 1, s, 'end'); }
    else if (k.key === 'Delete') { if (s !== e) el.setRangeText('', s, e, 'end'); else el.setRangeText('', s, s + 1, 'end'); }
    else if (k.key === 'ArrowLeft') { const p = Math.max(0, s - 1); el.setSelectionRange(p, p); return; }
    else if (k.key === 'ArrowRight') { const p = Math.min(el.value.length, e + 1); el.setSelectionRange(p, p); return; }
    else if (k.key === 'Home') { el.setSelectionRange(0, 0); return; }
    else if (k.key === 'End') { el.setSelectionRange(el.value.length, el.value.length); return; }
    else return;
    edited(c);
  }

  // A key's name; WebKitGTK names Shift+Tab "Unidentified", with the code Tab.
  const keyOf = (e) => (e.key === 'Unidentified' && e.code === 'Tab' ? 'Tab' : e.key);
  function onKey(e) {
    if (keepFocusIn(e)) return;
    if (failed || ended) return;
    if (menuKey(e)) return;
    if (!document.getElementById('menu').hidden || !document.getElementById('dialog').hidden) {
      if (e.key === 'Escape') { closeMenu(); closeDialog(); e.preventDefault(); }
      return;
    }
    if (handleKey({ key: keyOf(e), shift: e.shiftKey, ctrl: e.ctrlKey || e.metaKey, alt: e.altKey }, e)) e.preventDefault();
  }
  // The window's keys; true when the key was one.
  function handleKey(k, e) {
    const c = control(document.activeElement);
    // The window's own keys, as the module's menu model names them; the
    // pictures are the main drawing of the window the focus is in.
    switch (windowKey(k)) {
      case 'help': openHelp(); return true;
      case 'copy': copyPicture(mainSurface(c ? c.form : form())); return true;
      case 'savePng': savePicture(mainSurface(c ? c.form : form()), 'png'); return true;
      case 'print': printTarget(surfaceAt(document.elementFromPoint(pointer.x, pointer.y))); return true;
    }
    if (k.key === 'Tab' && !k.ctrl && !k.alt) {
      // Tab and Shift+Tab go round the window's tab order, to the control the module names.
      const next = tabStop(c, k.shift);
      if (next) next.focus();
      return true;
    }
    if (c && c.row.kind === 'list' && !k.ctrl && !k.alt) {
      const n = c.options.length, rows = Math.max(1, Math.floor(c.el.clientHeight / (c.options[0]?.offsetHeight || 13)));
      const at = c.selected;
      const to = { ArrowDown: at + 1, ArrowUp: at < 0 ? 0 : at - 1, Home: 0, End: n - 1, PageDown: at + rows - 1,
        PageUp: at - rows + 1 }[k.key];
      if (to !== undefined) {
        const row = Math.max(0, Math.min(n - 1, to));
        if (row !== at) chooseEntry(c, row);
        return true;
      }
      if (k.key.length === 1) {
        // The next entry beginning with the letter typed.
        const letter = k.key.toLowerCase();
        for (let i = 1; i <= n; i++) {
          const row = (at + i + n) % n;
          if (c.options[row].textContent.toLowerCase().startsWith(letter)) { if (row !== at) chooseEntry(c, row); break; }
        }
        return true;
      }
    }
    // A dialog takes Return and Escape as its buttons, where the module gives it them.
    if (c && (k.key === 'Enter' || k.key === 'Escape') && !k.ctrl && !k.alt && !k.shift) {
      if (call('rfl_dialog_key', c.index, k.key === 'Enter' ? 1 : 2)) { afterHandler(); return true; }
    }
    // Enter in a field moves on as Tab does (the field's check runs), where it means nothing else.
    if (c && c.row.kind === 'field' && k.key === 'Enter' && !k.ctrl && !k.alt && !k.shift) {
      const next = controls[call('rfl_enter_moves', c.index)];
      if (next) next.el.focus();
      return true;
    }
    // Enter presses no button here, as on the desktop; Space does.
    if (c && c.row.kind === 'button' && (k.key === 'Enter')) return true;
    return false;
  }

  // Where Tab (backward: Shift+Tab) goes from a control or a link: round
  // the window's tab order, as the module gives it, but past the first
  // window's last control on to the page's links, and from the last link
  // back to the window's first control (Shift+Tab the other way round).
  function tabStop(c, backward) {
    const links = [...document.querySelectorAll('nav.links :is(a, button)')];
    const at = links.indexOf(document.activeElement);
    const step = (from) => controls[call('rfl_next_focus', from, backward ? 1 : 0)];
    if (at >= 0) {
      const to = links[at + (backward ? -1 : 1)];
      if (to) return to;
      const next = step(-1);
      return next ? next.el : null;
    }
    const next = step(c ? c.index : -1);
    if (!next) return null;
    const wrapped = backward ? next.row.tab >= c?.row.tab : next.row.tab <= c?.row.tab;
    if (c && c.form === form() && wrapped && links.length) return backward ? links[links.length - 1] : links[0];
    return next.el;
  }

  // The window's number for the module: 0 the program's, then those beside it.
  const windowIndex = (f) => (f === form() ? 0 : windows.findIndex((w) => w.el === f) + 1);
  // The drawing a window's picture entries and keys mean.
  function mainSurface(f = form()) {
    const index = call('rfl_main_surface', windowIndex(f));
    return index >= 0 ? surfaces[index] : null;
  }
  // What a key does in the window: a command of the menu's, or 'none'.
  function windowKey(k) {
    if (failed || !core) return 'none';
    const bytes = encoder.encode(k.key);
    const ptr = call('rfl_scratch', bytes.length);
    if (ptr === undefined) return 'none';
    new Uint8Array(memory.buffer, ptr, bytes.length).set(bytes);
    return callText('rfl_window_key', ptr, bytes.length, k.ctrl ? 1 : 0, k.shift ? 1 : 0, k.alt ? 1 : 0);
  }
  function fieldAt(target) {
    const c = control(target);
    return c && c.row.kind === 'field' ? c : null;
  }
  function surfaceAt(target) {
    const c = control(target);
    return c && c.row.kind === 'surface' ? surfaces[c.row.surface] : null;
  }

