// Start: the kept settings handed over, the device ratio watched, the fonts, the module started.
// Part of the page's script, joined by make_pages.py with the others into one function (one scope).
  // What the browser keeps for the program, handed to it at the start with
  // the address's fragment.
  function startProgram() {
    const prefix = `rflineteaching.${desc.program}.`;
    let lines = '';
    try {
      for (let i = 0; i < window.localStorage.length; i++) {
        const key = window.localStorage.key(i);
        if (key && key.startsWith(prefix)) lines += `${key.slice(prefix.length)}=${window.localStorage.getItem(key)}\n`;
      }
    } catch (e) { /* nothing kept */ }
    const pass = (name, text) => {
      const bytes = encoder.encode(text);
      const ptr = call('rfl_scratch', bytes.length);
      if (ptr === undefined) return;
      new Uint8Array(memory.buffer, ptr, bytes.length).set(bytes);
      call(name, bytes.length);
    };
    pass('rfl_settings', lines);
    pass('rfl_start', scorm.fragment(window.location.hash.replace(/^#/, ''), page.exercise));
  }

  let ratioWatch = null;
  function watchRatio() {
    if (ratioWatch) ratioWatch.removeEventListener('change', onRatio);
    ratioWatch = window.matchMedia(`(resolution: ${window.devicePixelRatio}dppx)`);
    ratioWatch.addEventListener('change', onRatio);
  }
  function onRatio() { watchRatio(); placeSurfaces(); }
  let pinchTimer = 0;
  if (window.visualViewport) window.visualViewport.addEventListener('resize', () => {
    clearTimeout(pinchTimer);
    pinchTimer = setTimeout(() => {
      const want = deviceRatio();
      if (surfaces.some((s) => Math.abs(s.ratio - want) > 0.01)) placeSurfaces();
    }, 150);
  });


  // --- start ------------------------------------------------------------------------------
  async function loadFonts() {
    const [regular, bold] = await Promise.all([gunzip(carried('rfl-font-regular')), gunzip(carried('rfl-font-bold'))]);
    for (const [data, weight] of [[regular, '400'], [bold, '700']]) {
      const face = new FontFace(FONT, data, { weight, style: 'normal' });
      await face.load();
      document.fonts.add(face);
    }
  }

  async function start() {
    document.getElementById('failure').querySelector('button').addEventListener('click', () => location.reload());
    document.getElementById('ended').querySelector('button').addEventListener('click', () => location.reload());
    document.querySelector('#dialog .close').addEventListener('click', closeDialog);
    document.getElementById('help-link').addEventListener('click', (e) => { e.preventDefault(); openHelp(); });
    document.getElementById('about-link').addEventListener('click', (e) => { e.preventDefault(); openAbout(); });
    const imports = {
      page: {
        showPixels, textInk, changed, ended: programEnded, noted: (i) => showNote(controls[i]),
        lineHeight: (bold, size) => lineHeight(bold, size),
        textWidth: (ptr, len, bold, size) => textWidth(cstr(ptr, len), bold, size),
        ascent: (bold, size) => metrics(bold, size).ascent,
        now: () => performance.now(),
      },
      wasi_snapshot_preview1: wasi(),
    };
    // Marks for the time to the first painted window: the module, the font, the window.
    const module = instantiate(carried('rfl-module'), imports).then((r) => { performance.mark('rfl-module'); return r; });
    const fonts = loadFonts().then(() => performance.mark('rfl-fonts'));
    const [{ instance }] = await Promise.all([module, fonts]);
    core = instance.exports;
    memory = core.memory;
    call('_initialize');
    call('rfl_init');
    if (failed) return;
    build();
    // The Menu button stands in the links' line before the zoom that fits is
    // worked out from the room the page takes.
    installMenuButtons();
    zoom = openingZoom(storedZoom());
    place();
    watchRatio();
    installInput();
    installTouch();
    startProgram();
    const first = controls.find((c) => c.index === call('rfl_focused'));
    // The focus the window starts with came by no key: no ring until the keyboard moves it.
    if (first) first.el.focus({ preventScroll: true, focusVisible: false });
    // The window's Activate runs once it is on the screen.
    requestAnimationFrame(() => {
      call('rfl_activate');
      settle();
      document.documentElement.dataset.state = 'ready';
      performance.mark('rfl-ready');
      window.dispatchEvent(new Event('rfl-ready'));
    });
  }
  start().catch(fail);
