// The way to the menu: the Menu buttons, the long press, and the open menu's keys.
// Part of the page's script, joined by make_pages.py with the others into one function (one scope).
  // --- the way to the window's menu ------------------------------------------------------
  // Besides the right click: a Menu button for each window, outside what the
  // window draws (the first window's below it with the page's links, a lab
  // window's on its caption bar), a long press on a touch screen, and the
  // keyboard inside the open menu (arrows, Home, End, Enter, Space, Escape).
  const LONG_PRESS_MS = 500;
  const LONG_PRESS_SLOP = 10;  // CSS px a finger may move and still hold
  let menuOpener = null;       // the element with the focus when the menu opened

  function installMenuButtons() {
    const first = menuButton(form(), 'menu-button');
    document.querySelector('nav.links').prepend(first);
    windows.forEach((w) => {
      const b = menuButton(w.el, `${w.desc.name}-menu-button`);
      b.classList.add('on-caption');
      w.frame.querySelector('.rfl-caption').appendChild(b);
    });
    for (const f of forms()) installLongPress(f);
  }
  // A button that opens the menu of window f below itself.
  function menuButton(f, id) {
    const b = document.createElement('button');
    b.type = 'button';
    b.id = id;
    b.className = 'menu-button';
    b.textContent = 'Menu';
    b.setAttribute('aria-haspopup', 'menu');
    b.setAttribute('aria-label', `Menu of ${f.getAttribute('aria-label') || 'the window'} (Shift+F10)`);
    b.addEventListener('click', (e) => {
      e.stopPropagation();
      const r = b.getBoundingClientRect();
      openMenu(r.left, r.bottom, null, f);
    });
    return b;
  }

  // A finger held still on a window for half a second opens its menu there,
  // as a right click does; the click that ends the press then does nothing.
  function installLongPress(f) {
    let hold = null;
    const cancel = () => { if (hold) { clearTimeout(hold.timer); hold = null; } };
    f.addEventListener('pointerdown', (e) => {
      cancel();
      if (e.pointerType !== 'touch' || !e.isPrimary || fieldAt(e.target)) return;
      const at = { x: e.clientX, y: e.clientY, target: e.target };
      hold = at;
      at.timer = setTimeout(() => {
        hold = null;
        swallowClick = true;
        openMenu(at.x, at.y, surfaceAt(at.target), f);
      }, LONG_PRESS_MS);
    });
    f.addEventListener('pointermove', (e) => {
      if (hold && Math.hypot(e.clientX - hold.x, e.clientY - hold.y) > LONG_PRESS_SLOP) cancel();
    });
    for (const type of ['pointerup', 'pointercancel']) f.addEventListener(type, cancel);
    // The browser's own menu of a long press would come on top of the window's.
    f.addEventListener('contextmenu', (e) => { if (swallowClick) e.stopImmediatePropagation(), e.preventDefault(); },
      { capture: true });
  }
  let swallowClick = false;
  window.addEventListener('click', (e) => {
    if (!swallowClick) return;
    swallowClick = false;
    e.preventDefault();
    e.stopImmediatePropagation();
  }, { capture: true });
  window.addEventListener('pointerdown', (e) => { if (e.pointerType !== 'touch') swallowClick = false; },
    { capture: true });

  function menuOpened() {
    if (document.getElementById('menu').hidden) menuOpener = document.activeElement;
  }
  // Closed without a choice or with one: the focus goes back where it was
  // (a command that opens a box moves it on from there).
  function menuClosed() {
    const back = menuOpener;
    menuOpener = null;
    if (back && back !== document.body && back.isConnected && !back.closest('[hidden]')) {
      back.focus({ preventScroll: true });
    }
  }
  // The keys of the open menu; true when the key was one of them.
  function menuKey(e) {
    const m = document.getElementById('menu');
    if (m.hidden || e.ctrlKey || e.altKey || e.metaKey) return false;
    const entries = [...m.querySelectorAll('.entry:not(:disabled)')];
    const at = entries.indexOf(document.activeElement);
    const key = keyOf(e);  // WebKit names Shift+Tab's key Unidentified
    const to = { ArrowDown: at + 1, ArrowUp: at - 1, Home: 0, End: entries.length - 1 }[key];
    if (to !== undefined && entries.length) {
      entries[(to + entries.length) % entries.length].focus();
      e.preventDefault();
      return true;
    }
    if ((key === 'Enter' || key === ' ') && at >= 0) {
      e.preventDefault();
      entries[at].click();
      return true;
    }
    if (key === 'Escape' || key === 'Tab') {
      e.preventDefault();
      closeMenu();
      return true;
    }
    return false;
  }
