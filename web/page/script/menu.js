// The menu and dialogs: the boxes, the program's requests, help and about, the window's menu.
// Part of the page's script, joined by make_pages.py with the others into one function (one scope).
  function notice(text) { openDialog('', `<p>${text.replace(/[<&]/g, (m) => ({ '<': '&lt;', '&': '&amp;' })[m])}</p>`); }

  function openDialog(title, html, wide) {
    closeMenu();
    const d = document.getElementById('dialog');
    rememberFocus(d);
    d.querySelector('.title').textContent = title;
    const body = d.querySelector('.body');
    body.innerHTML = html;
    d.classList.toggle('wide', !!wide);
    d.hidden = false;
    d.querySelector('.close').focus();
  }
  let returnFocus = null;
  // The modal box shown now (a message, the help, a failure), or null; the
  // end's box stands in the page in place of the window, no modal box.
  function openBox() {
    for (const id of ['failure', 'ended', 'dialog']) {
      const o = document.getElementById(id);
      if (!o.hidden && !o.classList.contains('in-place')) return o.querySelector('.box');
    }
    return null;
  }
  const focusables = (box) => [...box.querySelectorAll('button, input, a[href], iframe, [tabindex="0"]')]
    .filter((e) => !e.disabled && e.getClientRects().length);
  // Tab and Shift+Tab go round the open box's controls and never leave it;
  // true when the key was taken.
  function keepFocusIn(e) {
    const box = openBox();
    if (!box || keyOf(e) !== 'Tab' || e.ctrlKey || e.altKey || e.metaKey) return false;
    const stops = focusables(box);
    e.preventDefault();
    if (!stops.length) return true;
    const at = stops.indexOf(document.activeElement);
    const to = at < 0 ? (e.shiftKey ? stops.length - 1 : 0) : (at + (e.shiftKey ? stops.length - 1 : 1)) % stops.length;
    stops[to].focus();
    return true;
  }
  // A focus that lands outside the open box (from inside the help's frame,
  // by a click) goes back into it.
  document.addEventListener('focusin', (e) => {
    const box = openBox();
    if (box && !box.contains(e.target)) (focusables(box)[0] || box).focus();
  });
  // Called as a box opens: where the focus goes back when it closes, when
  // nobody has said so: the element it is on (not the menu's entry that
  // opened the box), or else the window's control that has the focus.
  function rememberFocus(d) {
    if (returnFocus) return;
    const active = document.activeElement;
    const menu = document.getElementById('menu');
    if (active && active !== document.body && !menu.contains(active) && !d.contains(active)) returnFocus = active;
    else {
      const c = controls[call('rfl_focused')];
      if (c) returnFocus = c.el;
    }
  }
  function closeDialog() {
    const d = document.getElementById('dialog');
    if (d.hidden) return;
    d.hidden = true;
    d.querySelector('.body').textContent = '';
    if (returnFocus) returnFocus.focus({ preventScroll: true });
    returnFocus = null;
    if (waiting.length) setTimeout(showWaiting, 0);
  }

  // --- what the program asks of the page after a call ------------------------------------
  // Messages and questions, one box at a time in their order; kept values,
  // files to download and another page to go to, at once.
  const waiting = [];
  function serveRequests() {
    if (failed || !core || !core.rfl_requests) return;
    const text = callText('rfl_requests');
    if (!text || text === '[]') return;
    for (const r of JSON.parse(text)) {
      if ('store' in r) {
        try { window.localStorage.setItem(`rflineteaching.${desc.program}.${r.store}`, r.value); } catch (e) { /* not kept: no fault of the window */ }
      } else if ('file' in r) {
        download(new Blob([r.content], { type: r.type }), r.file);
      } else if ('window' in r) {
        const w = windows.find((x) => x.desc.name === r.window);
        if (!w) continue;
        // The focus goes back to the first window when the one it was in is put away.
        const had = !r.shown && w.frame.contains(document.activeElement);
        w.frame.hidden = !r.shown;
        if (had) {
          const back = controls[call('rfl_focused')];
          if (back && focusable(back)) back.el.focus({ preventScroll: true });
        }
        if (r.shown) {
          const c = controls[r.focus];
          if (c && focusable(c)) c.el.focus({ preventScroll: true });
          w.frame.scrollIntoView({ block: 'nearest', inline: 'nearest' });
        }
      } else if ('announce' in r) {
        announce(r.announce);
      } else if ('describe' in r) {
        if (controls[r.describe]) controls[r.describe].el.setAttribute('aria-description', r.text);
      } else if ('print' in r) {
        printSvg(r.print, r.label, true);
      } else if ('picture' in r) {
        savePicture(surfaces[r.picture], 'png');
      } else if ('graded' in r) {
        scorm.graded(r.graded);
      } else if ('beside' in r) {
        openBeside(r);
      } else if ('mode' in r) {
        showMode(r);
      } else if ('navigate' in r) {
        window.location.assign(new URL(r.navigate, window.location.href).href);
      } else {
        waiting.push(r);
      }
    }
    if (waiting.length && document.getElementById('dialog').hidden) showWaiting();
  }
  // The readouts that changed, said by a screen reader when it is free (a polite live region).
  function announce(text) {
    const region = document.getElementById('announce');
    if (region) region.textContent = text;
  }
  function showWaiting() {
    if (!waiting.length || !document.getElementById('dialog').hidden) return;
    const r = waiting.shift();
    if (!returnFocus) remember();
    if ('tell' in r) {
      const p = document.createElement('p');
      p.className = 'message';
      p.textContent = r.text;
      openDialog(r.tell, p.outerHTML);
      return;
    }
    // A question with one line to type: OK or Enter answers it, Close or Escape does not.
    openDialog(r.title, '<form class="ask"><label><span class="label"></span><br>' +
      '<input type="text" class="answer" spellcheck="false" autocomplete="off"></label> ' +
      '<button type="submit" class="ok">OK</button></form>');
    const body = document.querySelector('#dialog .body');
    body.querySelector('.label').textContent = r.label;
    const input = body.querySelector('.answer');
    // OK and Enter answer by themselves as well: a platform's frame sandboxed
    // without "allow-forms" sends no submit event.
    let answered = false;
    const submit = (e) => {
      e.preventDefault();
      if (answered) return;
      answered = true;
      const bytes = encoder.encode(input.value);
      closeDialog();
      const ptr = call('rfl_scratch', bytes.length);
      if (ptr === undefined) return;
      new Uint8Array(memory.buffer, ptr, bytes.length).set(bytes);
      call('rfl_answer', r.ask, bytes.length);
      afterHandler();
    };
    body.querySelector('form').addEventListener('submit', submit);
    body.querySelector('.ok').addEventListener('click', submit);
    input.addEventListener('keydown', (e) => { if (e.key === 'Enter' && !e.isComposing) submit(e); });
    input.focus();
  }
  function chooseEntryOfMenu(action) {
    if (failed || ended) return;
    call('rfl_menu_choose', action);
    afterHandler();
  }
  function remember() {
    const c = control(document.activeElement);
    if (c) returnFocus = c.el;
  }
  function openHelp() {
    remember();
    openDialog(callText('rfl_dialog_title', 1), '<iframe class="help" title="Help"></iframe>', true);
    // In the programs' font where the browser has it, a sans serif else, as the desktop's help shows it.
    const frame = document.querySelector('#dialog iframe');
    // Escape closes the help from inside it too.
    frame.addEventListener('load', () => {
      try {
        frame.contentDocument.addEventListener('keydown', (e) => { if (e.key === 'Escape') closeDialog(); });
      } catch (e) { /* a browser that keeps the help's document apart: the Close button does it */ }
    });
    frame.srcdoc = page.help.replace('</head>',
      '<style>body { font-family: "Liberation Sans", Arial, Helvetica, sans-serif; font-size: 13px; }' +
      // Wrapped to the box on a narrow screen, its pictures too.
      ' img { max-width: 100%; height: auto; }</style></head>');
  }
  function openAbout() {
    remember();
    openDialog(callText('rfl_dialog_title', 2), callText('rfl_about') +
      '<p class="font-note">The text is drawn in Liberation Sans, under the SIL Open Font License: ' +
      '<a href="#" class="licence">the licence</a>.</p>');
    document.querySelector('#dialog .licence').addEventListener('click', (e) => { e.preventDefault(); openLicence(); });
  }
  function openLicence() {
    const pre = document.createElement('pre');
    pre.textContent = page.fontLicence;
    pre.tabIndex = 0;  // a long text the keyboard scrolls
    openDialog('Liberation Sans: licence', pre.outerHTML, true);
  }

  // --- the window's menu ------------------------------------------------------------------
  // The window's menu as the module's menu model gives it: the page shows
  // its entries and runs the command of the one chosen.
  function openMenu(x, y, target, where = form()) {
    if (running || failed || ended) return;
    const menu = JSON.parse(callText('rfl_window_menu', windowIndex(where), target ? target.control.row.surface : -1,
      zoom, fittingZoom()));
    const picture = menu.picture >= 0 ? surfaces[menu.picture] : null;
    const m = document.getElementById('menu');
    menuOpened(m);
    m.textContent = '';
    // The menu grows with the window for the projector.
    m.style.setProperty('--menu-zoom', zoom / 100);
    const run = (e) => {
      switch (e.command) {
        case 'copy': copyPicture(picture); break;
        case 'savePng': savePicture(picture, 'png'); break;
        case 'saveSvg': savePicture(picture, 'svg'); break;
        case 'saveWindow': saveWindow(where); break;
        case 'print': printTarget(target); break;
        case 'program': chooseEntryOfMenu(e.value); break;
        case 'zoom': setZoom(e.value); break;
        case 'help': openHelp(); break;
        case 'about': openAbout(); break;
        case 'quit': quit(); break;
      }
    };
    const entry = (parent, e) => {
      const b = document.createElement('button');
      b.type = 'button';
      b.className = 'entry';
      b.setAttribute('role', e.exclusive ? 'menuitemradio' : e.checkable ? 'menuitemcheckbox' : 'menuitem');
      if (e.checkable) b.setAttribute('aria-checked', String(e.checked));
      b.innerHTML = `<span class="check">${e.checked ? '\u2713' : ''}</span><span class="text"></span><span class="keys"></span>`;
      b.querySelector('.text').textContent = e.caption;
      b.querySelector('.keys').textContent = e.keys;
      b.disabled = !e.enabled;
      b.addEventListener('click', () => { closeMenu(); run(e); });
      parent.appendChild(b);
    };
    const into = [m];
    for (const e of menu.entries) {
      const parent = into[into.length - 1];
      if (e.kind === 'separator') {
        const hr = document.createElement('div'); hr.className = 'separator'; parent.appendChild(hr);
      } else if (e.kind === 'begin') {
        const sub = document.createElement('div');
        sub.className = 'steps';
        sub.setAttribute('role', 'group');
        sub.setAttribute('aria-label', e.caption);
        parent.appendChild(sub);
        into.push(sub);
      } else if (e.kind === 'end') {
        into.pop();
      } else {
        entry(parent, e);
      }
    }
    m.hidden = false;
    document.addEventListener('pointerdown', pressOutsideMenu, { capture: true });
    const r = m.getBoundingClientRect();
    m.style.left = Math.max(0, Math.min(x, window.innerWidth - r.width)) + window.scrollX + 'px';
    m.style.top = Math.max(0, Math.min(y, window.innerHeight - r.height)) + window.scrollY + 'px';
    m.querySelector('.entry:not(:disabled)').focus({ preventScroll: true });
  }
  // A press outside the open menu closes it; the listener is there only while it is open.
  const pressOutsideMenu = (e) => {
    const m = document.getElementById('menu');
    if (!m.hidden && !m.contains(e.target)) closeMenu();
  };
  function closeMenu() {
    const m = document.getElementById('menu');
    const was = !m.hidden;
    m.hidden = true;
    document.removeEventListener('pointerdown', pressOutsideMenu, { capture: true });
    if (was) menuClosed();
  }
  // As closing the window: the program ends at once (a run with it).
  function quit() {
    call('rfl_end');
    if (!ended) programEnded();
    try { window.close(); } catch (e) { /* a page may not close its own tab */ }
  }

