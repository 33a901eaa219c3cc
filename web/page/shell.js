// The page's shell over the program's WebAssembly module. It places the HTML
// controls the module describes (its window's control table), forwards what
// the user does (clicks, focus moves, typing, list choices, touch) and the
// animation frames, copies the changed pixels of the module's drawings to the
// canvases and draws the text the drawings print, in the programs' font. Every
// rule of the program is in the module: after each call the page reads back
// what changed in the form model.
'use strict';

(() => {
  const page = window.RFL_PAGE;  // filled in by the page builder
  const FONT = 'Liberation Sans';
  // The largest drawing buffer a surface gets, device pixels: a pinch far in
  // stops sharpening there instead of running out of memory.
  const MAX_BUFFER_PIXELS = 16 * 1024 * 1024;
  // FormModel::Change
  const CHANGE = { Text: 0, Enabled: 1, Visible: 2, Focus: 3, Entries: 4, Selection: 5, Fill: 6 };
  // common::midend::Input and During, the held input's words
  const INPUT = { Press: 0, Release: 1, Wheel: 4, ContextMenu: 5, Key: 8, Echo: 12 };
  const PASSES = 0, SWALLOWED = 2;

  let core = null;      // the module's exports
  let memory = null;
  let desc = null;      // the window and its controls, as the module describes them
  let zoom = 100;       // the page's zoom step, percent
  let layoutNow = null;
  const controls = [];  // per control: { row, el, ... }
  const controlOf = new Map();  // a control's element to the control
  const surfaces = [];  // per surface: { control, canvas, ctx, frame, ... }
  let failed = false;
  let ended = false;
  let depth = 0;        // calls into the module under way
  let running = false;  // an animation run wants frames
  let hiddenAt = null;
  let pointer = { x: 0, y: 0 };
  const decoder = new TextDecoder();
  const encoder = new TextEncoder();
  const text2d = document.createElement('canvas').getContext('2d', { willReadFrequently: true });

  // --- calls into the module ---------------------------------------------------------
  // Every call is caught: a trap or an exception shows a message with a
  // Reload button instead of a frozen page.
  function call(name, ...args) {
    if (failed) return undefined;
    depth++;
    try {
      return core[name](...args);
    } catch (e) {
      fail(e);
      return undefined;
    } finally {
      depth--;
    }
  }
  function str(ptr) {
    if (failed || !ptr) return '';
    return cstr(ptr, core.rfl_result_length());
  }
  function callText(name, ...args) {
    const ptr = call(name, ...args);
    return ptr === undefined ? '' : str(ptr);
  }
  // A call with a text handed over in the module's scratch room: its length the last argument.
  function callWithText(name, text, ...args) {
    const bytes = encoder.encode(text);
    const ptr = call('rfl_scratch', bytes.length);
    if (ptr === undefined) return undefined;
    new Uint8Array(memory.buffer, ptr, bytes.length).set(bytes);
    return call(name, ...args, bytes.length);
  }
  // A text of the module's memory, UTF-8. The short texts of ASCII that the
  // drawings print (numbers, captions) are read byte by byte, which costs
  // less than the decoder's call.
  function cstr(ptr, len) {
    const bytes = new Uint8Array(memory.buffer, ptr, len);
    if (len > 64) return decoder.decode(bytes);
    let s = '';
    for (let i = 0; i < len; i++) {
      const c = bytes[i];
      if (c >= 0x80) return decoder.decode(bytes);
      s += String.fromCharCode(c);
    }
    return s;
  }
  // After each event: what the handlers drew reaches the canvases.
  function settle(inFrame = false) {
    const asked = failed ? 0 : call('rfl_push');
    askStarts(inFrame);
    // Written only when it changes: a change of the root's attribute has the
    // browser look at every element's style again.
    const busy = running ? 'true' : 'false';
    if (document.documentElement.dataset.busy !== busy) document.documentElement.dataset.busy = busy;
    // The program's requests, and a message waiting for the box before it to close.
    if (asked || waiting.length) serveRequests();
  }

  function fail(error) {
    if (failed) return;
    failed = true;
    running = false;
    console.error(error);
    const box = document.getElementById('failure');
    box.querySelector('.why').textContent = String(error && error.message ? error.message : error);
    box.hidden = false;
    document.documentElement.dataset.state = 'failed';
    box.querySelector('button').focus();
  }
  window.addEventListener('error', (e) => fail(e.error || e.message));
  window.addEventListener('unhandledrejection', (e) => fail(e.reason));

  // --- what the module asks of the page ------------------------------------------------
  function fontOf(bold, size) { return `${bold ? 'bold ' : ''}${size}px "${FONT}"`; }
  // The font's measures, kept per font and text: the same texts come back
  // with every drawing (the chart's numbers, the readouts' captions).
  const KEPT_TEXTS = 512;
  const kept = { metrics: new Map(), widths: new Map() };
  function keep(map, key, value) {
    if (map.size >= KEPT_TEXTS) map.clear();
    map.set(key, value);
    return value;
  }
  function metrics(bold, size) {
    const key = `${bold ? 1 : 0}|${size}`;
    const known = kept.metrics.get(key);
    if (known) return known;
    text2d.font = fontOf(bold, size);
    const m = text2d.measureText('Xg');
    // Whole pixels above and below the baseline, rounded as the desktop's font engine rounds them.
    return keep(kept.metrics, key,
      { ascent: Math.round(m.fontBoundingBoxAscent), descent: Math.round(m.fontBoundingBoxDescent) });
  }
  function lineHeight(bold, size) {
    const m = metrics(bold, size);
    return m.ascent + m.descent;
  }
  function textWidth(text, bold, size) {
    const key = `${bold ? 1 : 0}|${size}|${text}`;
    const known = kept.widths.get(key);
    if (known !== undefined) return known;
    text2d.font = fontOf(bold, size);
    return keep(kept.widths, key, Math.ceil(text2d.measureText(text).width));
  }

  // A text's ink: the coverage of each pixel of its box (two pixels more than
  // the text's extent, room for the glyphs' overhang), drawn once on a
  // scratch canvas of its size in its color (the browser's text coverage
  // may depend on the color); the module keeps it.
  let glyphs = null;
  function inkOf(text, bold, size, color, w, h, ascent) {
    const bw = w + 3, bh = h + 3;
    if (!glyphs || glyphs.canvas.width < bw || glyphs.canvas.height < bh) {
      const c = document.createElement('canvas');
      c.width = Math.max(bw, glyphs ? glyphs.canvas.width : 0);
      c.height = Math.max(bh, glyphs ? glyphs.canvas.height : 0);
      glyphs = c.getContext('2d', { willReadFrequently: true });
    }
    const g = glyphs;
    g.clearRect(0, 0, bw, bh);
    g.font = fontOf(bold, size);
    g.textBaseline = 'alphabetic';
    g.textAlign = 'left';
    g.fillStyle = `rgb(${(color >>> 16) & 255},${(color >>> 8) & 255},${color & 255})`;
    g.fillText(text, 0, ascent);
    const rgba = g.getImageData(0, 0, bw, bh).data;
    const alpha = new Uint8Array(bw * bh);
    for (let i = 0, k = 3; i < alpha.length; i++, k += 4) alpha[i] = rgba[k];
    return { alpha, bw, bh };
  }

  // A text's ink for the module, which keeps it and lays it over its
  // pixels wherever the text is drawn: the coverage bytes of the text's box,
  // and the box's and the text's sizes.
  function textInk(textPtr, len, bold, color, size, inkPtr, capacity, boxPtr) {
    const text = cstr(textPtr, len);
    const m = metrics(bold, size);
    const w = textWidth(text, bold, size), h = m.ascent + m.descent;
    const { alpha, bw, bh } = inkOf(text, bold, size, color, w, h, m.ascent);
    if (alpha.length > capacity) return -alpha.length;
    new Uint8Array(memory.buffer, inkPtr, alpha.length).set(alpha);
    const box = new Int32Array(memory.buffer, boxPtr, 4);
    box[0] = bw; box[1] = bh; box[2] = w; box[3] = h;
    return alpha.length;
  }

  // A changed part of a surface's drawing put on its canvas: the module
  // keeps the drawing in the canvas's bytes R, G, B, A and hands the whole
  // buffer with the part that changed; the page keeps one image over the
  // buffer where it lies in the module's memory (made again only when the
  // buffer moved, its size or the memory changed) and puts just the part.
  function showPixels(index, rgba, bufferWidth, bufferHeight, left, top, width, height) {
    const s = surfaces[index];
    if (!s) return;
    let img = s.image;
    if (!img || s.imageAt !== rgba || img.width !== bufferWidth || img.height !== bufferHeight ||
        s.imageOf !== memory.buffer) {
      img = new ImageData(new Uint8ClampedArray(memory.buffer, rgba, bufferWidth * bufferHeight * 4),
                          bufferWidth, bufferHeight);
      s.image = img; s.imageAt = rgba; s.imageOf = memory.buffer;
    }
    s.ctx.putImageData(img, s.offset, s.offset, left, top, width, height);
  }

  function changed(index, change) {
    const c = controls[index];
    if (!c) return;
    switch (change) {
      case CHANGE.Text: showText(c); break;
      case CHANGE.Enabled: setEnabled(c, !!call('rfl_enabled', index)); break;
      case CHANGE.Visible: c.el.hidden = !call('rfl_visible', index); break;
      case CHANGE.Focus: if (document.activeElement !== c.el) c.el.focus({ preventScroll: true }); break;
      case CHANGE.Entries: showEntries(c, callText('rfl_entries', index).split('\n').slice(0, -1)); break;
      case CHANGE.Selection: showSelection(c, call('rfl_selected', index)); break;
      case CHANGE.Fill: showFill(c, call('rfl_fill', index)); break;
    }
  }

  function programEnded() {
    ended = true;
    running = false;
    const box = document.getElementById('ended');
    box.hidden = false;
    document.documentElement.dataset.state = 'ended';
    box.querySelector('button').focus();
  }

  // The few system calls the C library makes: a clock, and messages of a
  // failure, which the page shows.
  function wasi() {
    let message = '';
    return {
      environ_get: () => 0,
      environ_sizes_get: (count, size) => {
        const v = new Uint32Array(memory.buffer);
        v[count >> 2] = 0; v[size >> 2] = 0;
        return 0;
      },
      clock_time_get: (id, precision, out) => {
        const ns = id === 0 ? BigInt(Date.now()) * 1000000n : BigInt(Math.round(performance.now() * 1e6));
        new BigUint64Array(memory.buffer, out, 1)[0] = ns;
        return 0;
      },
      fd_close: () => 0,
      fd_seek: () => 70,  // ESPIPE: no seekable files here
      fd_write: (fd, iovs, count, written) => {
        const v = new DataView(memory.buffer);
        let n = 0;
        for (let i = 0; i < count; i++) {
          const ptr = v.getUint32(iovs + i * 8, true), len = v.getUint32(iovs + i * 8 + 4, true);
          message += decoder.decode(new Uint8Array(memory.buffer, ptr, len));
          n += len;
        }
        v.setUint32(written, n, true);
        if (message.includes('\n')) { console.error(message); message = ''; }
        return 0;
      },
      proc_exit: (code) => { throw new Error(`the program stopped (exit ${code})`); },
    };
  }

  // --- the window ------------------------------------------------------------------------
  const form = () => document.getElementById('Form1');

  function css(color, fallback) { return color || fallback; }

  function build() {
    desc = JSON.parse(callText('rfl_describe'));
    document.title = desc.window.caption;
    const f = form();
    f.style.background = css(desc.window.back, '#efefef');
    f.setAttribute('role', 'application');
    f.setAttribute('aria-label', desc.window.caption);
    desc.controls.forEach((row, index) => buildControl(row, index, f));
    inTabOrder(f);
    // The windows beside the first, hidden until the program shows them: each
    // its client area (the element of its name) under a caption bar.
    (desc.windows || []).forEach((w) => {
      const frame = document.createElement('div');
      frame.className = 'rfl-frame';
      frame.hidden = !w.shown;
      const bar = document.createElement('div');
      bar.className = 'rfl-caption';
      bar.textContent = w.caption;
      const el = document.createElement('div');
      el.id = w.name;
      el.className = 'rfl-window';
      el.style.background = css(w.back, '#efefef');
      el.setAttribute('role', 'dialog');
      el.setAttribute('aria-label', w.caption);
      frame.append(bar, el);
      document.body.insertBefore(frame, document.getElementById('print'));
      windows.push({ desc: w, frame, el });
      w.controls.forEach((row, i) => buildControl(row, w.base + i, el));
      inTabOrder(el);
    });
  }
  // A window's elements in the page in its tab order, the controls outside
  // it after them, so that the keyboard order is the page's own order; each
  // is painted and hit in its table's order as before (its z-index), so the
  // window's pixels stay as they were.
  function inTabOrder(f) {
    const own = controls.filter((c) => c && c.form === f);
    own.forEach((c, k) => { c.el.style.zIndex = String(k + 1); });
    const rank = (c) => (c.row.tab > 0 ? c.row.tab : Infinity);
    own.slice().sort((a, b) => rank(a) - rank(b) || a.index - b.index).forEach((c) => f.appendChild(c.el));
  }
  function buildControl(row, index, f) {
    {
      let el;
      const c = { row, index, form: f };
      switch (row.kind) {
        case 'label':
          el = document.createElement('div');
          el.className = 'label' + (row.wrap ? ' wrap' : '');
          el.textContent = row.text;
          if (row.back) el.style.background = row.back;
          break;
        case 'field':
          el = document.createElement('input');
          el.type = 'text';
          el.className = 'field';
          el.value = row.text;
          el.spellcheck = false;
          el.autocomplete = 'off';
          el.setAttribute('autocapitalize', 'off');
          el.style.background = css(row.back, '#ffffff');
          el.addEventListener('input', () => edited(c));
          // A number longer than the field shows from its first character
          // once the field is left, as a readout the program writes does.
          el.addEventListener('blur', () => { el.setSelectionRange(0, 0); el.scrollLeft = 0; });
          break;
        case 'button':
          el = document.createElement('button');
          el.type = 'button';
          el.className = 'button' + (row.large ? ' large' : '');
          el.textContent = row.text;
          if (row.back) el.style.background = row.back;
          el.addEventListener('click', (e) => { e.preventDefault(); clickButton(c); });
          break;
        case 'list':
          el = document.createElement('div');
          el.className = 'list';
          el.setAttribute('role', 'listbox');
          el.style.background = css(row.back, '#ffffff');
          c.options = [];
          break;
        case 'lamp':
          // The control's box, and in it the lamp: the circle of the box's
          // smaller side, centered.
          el = document.createElement('div');
          el.className = 'lamp';
          el.setAttribute('role', 'img');
          c.light = document.createElement('div');
          c.light.className = 'light';
          el.appendChild(c.light);
          break;
        case 'surface':
          el = document.createElement('canvas');
          el.className = 'surface';
          el.setAttribute('role', 'img');
          c.surface = row.surface;
          surfaces[row.surface] = {
            // Opaque: the drawing's pixels are, and an opaque canvas takes
            // them in about half the time.
            control: c, canvas: el, ctx: el.getContext('2d', { alpha: false }), offset: 0,
            baseWidth: call('rfl_surface_width', row.surface), baseHeight: call('rfl_surface_height', row.surface),
          };
          break;
      }
      c.el = el;
      el.id = row.name;
      el.dataset.index = index;
      if (row.bold) el.classList.add('bold');
      if (row.fore) el.style.color = row.fore;
      el.style.textAlign = row.align;
      // In the tab order by the elements' order in the page, no other.
      if (row.kind !== 'label' && row.kind !== 'lamp') el.tabIndex = row.tab > 0 ? 0 : -1;
      if (row.label) el.setAttribute('aria-label', row.label);
      if (row.description) el.setAttribute('aria-description', row.description);
      el.hidden = !row.visible;
      if (row.kind !== 'label' && row.kind !== 'lamp') {
        el.addEventListener('focus', () => focused(c));
      }
      controls[index] = c;
      controlOf.set(el, c);
      f.appendChild(el);
      if (row.inputmode) buildField(c, f);
      if (row.kind === 'list') showEntries(c, row.entries), showSelection(c, row.selected);
      if (row.kind === 'lamp') showFill(c, parseInt((row.fill || '#ffffff').slice(1), 16));
    }
  }
  // A field's touch keyboard and Enter key as the module gives them, and the
  // live region beside a number field where its note stands: empty, it
  // draws nothing.
  function buildField(c, f) {
    c.el.inputMode = c.row.inputmode;
    c.el.enterKeyHint = c.row.enterkeyhint;
    if (!c.row.noted) return;
    c.note = document.createElement('div');
    c.note.className = 'note';
    c.note.id = c.row.name + 'Note';
    c.note.setAttribute('role', 'status');
    c.note.setAttribute('aria-live', 'polite');
    c.el.setAttribute('aria-describedby', c.note.id);
    f.appendChild(c.note);
  }
  // A field's note shown where the module places it, or gone.
  function showNote(c) {
    if (!c || !c.note) return;
    const json = callText('rfl_note', c.index, zoom);
    const n = c.note, s = n.style;
    if (!json) { n.textContent = ''; n.classList.remove('shown'); return; }
    const { lines, box: [l, t, w, h] } = JSON.parse(json);
    n.textContent = lines;
    s.left = l + 'px'; s.top = t + 'px'; s.width = w + 'px'; s.height = h + 'px';
    s.lineHeight = h / lines.split('\n').length + 'px';
    n.classList.add('shown');
  }
  const windows = [];  // the windows beside the first: { desc, frame, el }
  const forms = () => [form(), ...windows.map((w) => w.el)];

  function place() {
    layoutNow = JSON.parse(callText('rfl_layout', zoom));
    const L = layoutNow, f = form();
    f.style.width = L.width + 'px';
    f.style.height = L.height + 'px';
    f.style.setProperty('--font', L.font + 'px');
    f.style.setProperty('--large-font', L.largeFont + 'px');
    f.style.setProperty('--zoom', zoom / 100);
    windows.forEach((w, k) => {
      const W = L.windows[k];
      w.el.style.width = W.width + 'px';
      w.el.style.height = W.height + 'px';
      w.el.style.setProperty('--font', L.font + 'px');
      w.el.style.setProperty('--large-font', L.largeFont + 'px');
      w.el.style.setProperty('--zoom', zoom / 100);
    });
    const rectOf = (c) => c.index < L.rects.length ? L.rects[c.index]
      : L.windows[windows.findIndex((w) => w.el === c.form)].rects[c.index - windows.find((w) => w.el === c.form).desc.base];
    controls.forEach((c) => {
      const [l, t, w, h] = c.rect = rectOf(c);
      const s = c.el.style;
      s.left = l + 'px'; s.top = t + 'px'; s.width = w + 'px'; s.height = h + 'px';
      if (c.row.kind === 'lamp') {
        const d = Math.min(w, h), ls = c.light.style;
        ls.left = (w - d) / 2 + 'px'; ls.top = (h - d) / 2 + 'px'; ls.width = ls.height = d + 'px';
      }
      // A list's entry is a line of its font and one pixel, as on the desktop.
      if (c.row.kind === 'list') c.el.style.setProperty('--row', lineHeight(c.row.bold, L.font) + 1 + 'px');
    });
    fitCaptions();
    placeSurfaces();
    controls.forEach((c) => c.note && c.note.classList.contains('shown') && showNote(c));
  }

  // The browser's text is a little wider than the desktop's hinted text: a
  // one-line caption that would not fit its box is set a little closer, so
  // that all of it shows as it does on the desktop.
  function fitCaptions() {
    for (const c of controls) {
      if (!((c.row.kind === 'label' && !c.row.wrap) || c.row.kind === 'button') || c.el.hidden) continue;
      c.el.style.letterSpacing = '';
      const over = c.el.scrollWidth - c.el.clientWidth;
      const n = c.el.textContent.length;
      if (over > 0 && n > 1) c.el.style.letterSpacing = Math.max(-1, -(over + 0.5) / (n - 1)) + 'px';
    }
  }

  // The device scale: the screen's pixels per CSS pixel (the browser's zoom
  // included) times a pinch's scale.
  function deviceRatio() {
    const pinch = window.visualViewport ? window.visualViewport.scale : 1;
    return Math.max(0.25, Math.round(window.devicePixelRatio * Math.max(1, pinch) * 100) / 100);
  }

  function placeSurfaces() {
    const L = layoutNow;
    let ratio = deviceRatio();
    surfaces.forEach((s, index) => {
      const [, , w, h] = s.control.rect;
      const frame = s.control.row.framed ? L.frame : 0;
      let r = ratio;
      const area = (w * r) * (h * r);
      if (area > MAX_BUFFER_PIXELS) r = Math.sqrt(MAX_BUFFER_PIXELS / (w * h));
      s.ratio = r;
      s.frame = frame;
      s.canvas.width = Math.round(w * r);
      s.canvas.height = Math.round(h * r);
      s.offset = Math.round(frame * r);
      const innerW = Math.round((w - 2 * frame) * r), innerH = Math.round((h - 2 * frame) * r);
      drawFrame(s, w, h, frame, r);
      call('rfl_place', index, innerW, innerH, r, zoom / 100);
    });
    settle();
  }

  // The sunken border of a framed surface in the module's colors, as the desktop draws it.
  let borderColors = null;
  const frameColors = () => borderColors || (borderColors = callText('rfl_frame_colors').split(','));
  function drawFrame(s, w, h, f, r) {
    if (!f) return;
    const g = s.ctx, o = Math.floor(f / 2), i = f - o;
    // Where the rounded edges of the frame and the drawing leave a device
    // pixel between them, the window's background, as through a clear canvas.
    g.fillStyle = getComputedStyle(s.control.form).backgroundColor;
    g.fillRect(0, 0, s.canvas.width, s.canvas.height);
    const box = (x, y, bw, bh, color) => {
      g.fillStyle = color;
      const x0 = Math.round(x * r), y0 = Math.round(y * r);
      g.fillRect(x0, y0, Math.round((x + bw) * r) - x0, Math.round((y + bh) * r) - y0);
    };
    const [outerShadow, innerShadow, outerLight, innerLight] = frameColors();
    box(0, 0, w, o, outerShadow);
    box(0, 0, o, h, outerShadow);
    box(o, o, w - 2 * o, i, innerShadow);
    box(o, o, i, h - 2 * o, innerShadow);
    box(0, h - o, w, o, outerLight);
    box(w - o, 0, o, h, outerLight);
    box(o, h - f, w - 2 * o, i, innerLight);
    box(w - f, o, i, h - 2 * o, innerLight);
  }

  // A text the program writes is shown from its start, as the desktop shows
  // it. The focused field is scrolled back at once, its caret put at 0. The
  // others are looked at together before the next paint: a look at a
  // field's scroll right after a write lays the page out again, once per
  // field, where one layout does for all of them (a field the user is not in
  // keeps its scroll on a write, and the browser scrolls a field back to its
  // start when it is left).
  const toStart = new Set();
  let startsAsked = false;
  function showText(c) {
    const text = callText('rfl_text', c.index);
    if (c.row.kind === 'field') {
      const el = c.el;
      if (document.activeElement === el) {
        el.value = text;
        el.scrollLeft = 0;
        el.setSelectionRange(0, 0);
      } else if (el.value !== text) {
        el.value = text;
        toStart.add(el);
      }
    } else if (c.row.kind === 'label' || c.row.kind === 'button') {
      if (c.el.textContent !== text) c.el.textContent = text;
    }
  }
  function showFromStart() {
    startsAsked = false;
    for (const el of toStart) if (el.scrollLeft !== 0 && document.activeElement !== el) el.scrollLeft = 0;
    toStart.clear();
  }
  // In an animation frame at once (the frame lays the page out anyway), else in the next.
  function askStarts(inFrame) {
    if (!toStart.size) return;
    if (inFrame) showFromStart();
    else if (!startsAsked) { startsAsked = true; requestAnimationFrame(showFromStart); }
  }
  function setEnabled(c, on) {
    if ('disabled' in c.el) c.el.disabled = !on;
    else c.el.setAttribute('aria-disabled', String(!on));
  }
  function showFill(c, color) {
    const hex = '#' + (color >>> 0).toString(16).padStart(6, '0');
    c.light.style.background = hex;
    // A white lamp is dark; any color lights it.
    c.el.setAttribute('aria-description', (color & 0xffffff) === 0xffffff ? 'not lit' : 'lit');
  }
  function showEntries(c, entries) {
    c.el.textContent = '';
    c.options = entries.map((text, i) => {
      const o = document.createElement('div');
      o.className = 'option';
      o.setAttribute('role', 'option');
      o.id = `${c.row.name}-${i}`;
      o.textContent = text;
      o.setAttribute('aria-selected', 'false');
      c.el.appendChild(o);
      return o;
    });
    c.selected = -1;
  }
  function showSelection(c, row) {
    if (c.selected >= 0 && c.options[c.selected]) c.options[c.selected].setAttribute('aria-selected', 'false');
    c.selected = row;
    if (row >= 0 && c.options[row]) {
      const o = c.options[row];
      o.setAttribute('aria-selected', 'true');
      c.el.setAttribute('aria-activedescendant', o.id);
      // Scrolled into view, as the desktop's list keeps its current entry in view.
      if (o.offsetTop < c.el.scrollTop) c.el.scrollTop = o.offsetTop;
      else if (o.offsetTop + o.offsetHeight > c.el.scrollTop + c.el.clientHeight)
        c.el.scrollTop = o.offsetTop + o.offsetHeight - c.el.clientHeight;
    } else {
      c.el.removeAttribute('aria-activedescendant');
    }
  }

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
      const k = { key: e.key, shift: e.shiftKey, ctrl: e.ctrlKey || e.metaKey, alt: e.altKey };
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

  function onKey(e) {
    if (keepFocusIn(e)) return;
    if (failed || ended) return;
    if (!document.getElementById('menu').hidden || !document.getElementById('dialog').hidden) {
      if (e.key === 'Escape') { closeMenu(); closeDialog(); e.preventDefault(); }
      return;
    }
    if (handleKey({ key: e.key, shift: e.shiftKey, ctrl: e.ctrlKey || e.metaKey, alt: e.altKey }, e)) e.preventDefault();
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
    const links = [...document.querySelectorAll('nav.links a')];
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

  // --- pictures, print, help, about --------------------------------------------------------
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
  function pictureName(s) { return callText('rfl_picture_file', s.control.row.surface); }
  // The drawing's pixels as the screen shows them, without the frame.
  function drawingCanvas(s) {
    const c = document.createElement('canvas');
    const w = s.canvas.width - 2 * s.offset, h = s.canvas.height - 2 * s.offset;
    c.width = w; c.height = h;
    c.getContext('2d').drawImage(s.canvas, s.offset, s.offset, w, h, 0, 0, w, h);
    return c;
  }
  function download(blob, name) {
    const a = document.createElement('a');
    a.href = URL.createObjectURL(blob);
    a.download = name;
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(a.href), 10000);
  }
  // The whole window as a picture for a worksheet, as the page shows it at
  // the screen's pixels: faces, fields with their texts, the list, the lamps
  // and the drawings' own pixels.
  function windowCanvas(f = form()) {
    const r = deviceRatio();
    const out = document.createElement('canvas');
    out.width = Math.round(f.offsetWidth * r); out.height = Math.round(f.offsetHeight * r);
    const g = out.getContext('2d');
    g.scale(r, r);
    g.fillStyle = getComputedStyle(f).backgroundColor;
    g.fillRect(0, 0, f.offsetWidth, f.offsetHeight);
    const line = (text, x, y, w, align) => {
      const tx = align === 'center' ? x + w / 2 : align === 'right' ? x + w : x;
      g.textAlign = align === 'center' || align === 'right' ? align : 'left';
      g.fillText(text, tx, y);
    };
    for (const c of controls) {
      const el = c.el;
      if (el.hidden || c.form !== f) continue;
      const x = el.offsetLeft, y = el.offsetTop, w = el.offsetWidth, h = el.offsetHeight;
      const st = getComputedStyle(el);
      if (c.row.kind === 'surface') { g.drawImage(c.el, x, y, w, h); continue; }
      g.save();
      g.beginPath();
      g.rect(x, y, w, h);
      g.clip();
      if (c.row.kind === 'lamp') {
        const ls = getComputedStyle(c.light), b = parseFloat(ls.borderTopWidth), d = c.light.offsetWidth;
        g.beginPath();
        g.arc(x + w / 2, y + h / 2, d / 2 - b / 2, 0, 2 * Math.PI);
        g.fillStyle = ls.backgroundColor; g.fill();
        g.lineWidth = b; g.strokeStyle = '#000'; g.stroke();
        g.restore();
        continue;
      }
      g.fillStyle = st.backgroundColor;
      g.fillRect(x, y, w, h);
      if (parseFloat(st.borderTopWidth) > 0) {
        g.strokeStyle = st.borderTopColor; g.lineWidth = 1;
        g.strokeRect(x + 0.5, y + 0.5, w - 1, h - 1);
      }
      g.font = `${st.fontWeight >= 600 || st.fontWeight === 'bold' ? 'bold ' : ''}${st.fontSize} "${FONT}"`;
      g.fillStyle = st.color;
      g.textBaseline = 'middle';
      const size = parseFloat(st.fontSize);
      if (c.row.kind === 'field') {
        line(el.value, x + 3, y + h / 2, w - 6, c.row.align);
      } else if (c.row.kind === 'button') {
        line(el.textContent, x, y + h / 2, w, 'center');
      } else if (c.row.kind === 'list') {
        const row = c.options[0] ? c.options[0].offsetHeight : size + 2;
        c.options.forEach((o, i) => {
          const top = y + 1 + i * row - el.scrollTop;
          if (top > y + h || top + row < y) return;
          if (i === c.selected) { g.fillStyle = '#308cc6'; g.fillRect(x + 1, top, w - 2, row); }
          g.fillStyle = i === c.selected ? '#ffffff' : st.color;
          g.textAlign = 'left';
          g.fillText(o.textContent, x + 3, top + row / 2);
        });
      } else {
        // A label: its lines as the page wraps them.
        g.textBaseline = 'top';
        const words = c.row.wrap ? el.textContent.split(/(?<= )/) : [el.textContent];
        const lines = [];
        let now = '';
        for (const word of words) {
          if (now && g.measureText(now + word).width > w) { lines.push(now); now = word; } else now += word;
        }
        lines.push(now);
        const height = Math.round(size * 1.15);
        lines.forEach((t, i) => line(c.row.wrap ? t.trim() : t, x, y + i * height, w, c.row.align));
      }
      g.restore();
    }
    return out;
  }
  function saveWindow(f = form()) {
    const name = callText('rfl_window_picture_file', windowIndex(f));
    windowCanvas(f).toBlob((b) => b && download(b, `${name}.png`), 'image/png');
  }
  function svgOf(s) { return callText('rfl_svg', s.control.row.surface); }
  function savePicture(s, format) {
    if (!s) return;
    if (format === 'svg') download(new Blob([svgOf(s)], { type: 'image/svg+xml' }), pictureName(s) + '.svg');
    else drawingCanvas(s).toBlob((b) => b && download(b, pictureName(s) + '.png'), 'image/png');
  }
  function copyPicture(s) {
    if (!s) return;
    if (!navigator.clipboard || !window.ClipboardItem) { notice(callText('rfl_notice', 1)); return; }
    const png = new Promise((resolve) => drawingCanvas(s).toBlob(resolve, 'image/png'));
    const failedNotice = callText('rfl_notice', 2);
    navigator.clipboard.write([new ClipboardItem({ 'image/png': png })]).catch(() => notice(failedNotice));
  }
  // Over a drawing Print prints that drawing, elsewhere the whole window,
  // fitted to the page.
  function printTarget(s) {
    const area = document.getElementById('print');
    area.textContent = '';
    document.body.classList.toggle('print-drawing', !!s);
    if (s) {
      printSvg(svgOf(s), s.control.row.label || '');
    } else {
      const f = form();
      const scale = Math.min(1, 680 / f.offsetWidth, 960 / f.offsetHeight);
      document.documentElement.style.setProperty('--print-scale', scale);
      window.print();
    }
  }
  // A drawing as SVG printed alone, fitted to the page; on A4 when asked.
  function printSvg(svg, label, a4 = false) {
    const area = document.getElementById('print');
    area.textContent = '';
    document.body.classList.add('print-drawing');
    const img = new Image();
    img.src = 'data:image/svg+xml;charset=utf-8,' + encodeURIComponent(svg);
    img.alt = label;
    area.appendChild(img);
    let size = null;
    if (a4) {
      size = document.createElement('style');
      size.textContent = '@page { size: A4; }';
      document.head.appendChild(size);
    }
    img.decode().catch(() => {}).then(() => {
      window.print();
      if (size) size.remove();
    });
  }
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
  // The modal box shown now (a message, the help, a failure, the end), or null.
  function openBox() {
    for (const id of ['failure', 'ended', 'dialog']) {
      const o = document.getElementById(id);
      if (!o.hidden) return o.querySelector('.box');
    }
    return null;
  }
  const focusables = (box) => [...box.querySelectorAll('button, input, a[href], iframe, [tabindex="0"]')]
    .filter((e) => !e.disabled && e.getClientRects().length);
  // Tab and Shift+Tab go round the open box's controls and never leave it;
  // true when the key was taken.
  function keepFocusIn(e) {
    const box = openBox();
    if (!box || e.key !== 'Tab' || e.ctrlKey || e.altKey || e.metaKey) return false;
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
      '<style>body { font-family: "Liberation Sans", Arial, Helvetica, sans-serif; font-size: 13px; }</style></head>');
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

  // --- zoom ---------------------------------------------------------------------------------
  const storeKey = () => `rflineteaching.${desc.program}.zoom`;
  function storedZoom() {
    try {
      const v = window.localStorage.getItem(storeKey());
      // The module's check: exactly the digits of a step; anything else is ignored.
      return (v !== null && callWithText('rfl_zoom_step_of', v)) || 100;
    } catch (e) {
      return 100;
    }
  }
  function setZoom(percent) {
    percent = call('rfl_zoom_bounded', percent);
    if (percent === undefined || percent === zoom) return;
    zoom = percent;
    try { window.localStorage.setItem(storeKey(), String(zoom)); } catch (e) { /* not kept: no fault of the window */ }
    place();
  }

  // The largest step at which the whole window, with the page's room around
  // it (its margins and the links below, 24 x 48 CSS pixels), fits the browser's window.
  function fittingZoom() {
    return call('rfl_fitting_zoom', 24, 48, window.innerWidth, window.innerHeight) || 100;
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

  // --- the window's menu ------------------------------------------------------------------
  // The window's menu as the module's menu model gives it: the page shows
  // its entries and runs the command of the one chosen.
  function openMenu(x, y, target, where = form()) {
    if (running || failed || ended) return;
    const menu = JSON.parse(callText('rfl_window_menu', windowIndex(where), target ? target.control.row.surface : -1,
      zoom, fittingZoom()));
    const picture = menu.picture >= 0 ? surfaces[menu.picture] : null;
    const m = document.getElementById('menu');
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
    document.getElementById('menu').hidden = true;
    document.removeEventListener('pointerdown', pressOutsideMenu, { capture: true });
  }
  // As closing the window: the program ends at once (a run with it).
  function quit() {
    call('rfl_end');
    if (!ended) programEnded();
    try { window.close(); } catch (e) { /* a page may not close its own tab */ }
  }

  // --- start ------------------------------------------------------------------------------
  function bytesOf(base64) {
    if (Uint8Array.fromBase64) return Uint8Array.fromBase64(base64);
    const s = atob(base64), b = new Uint8Array(s.length);
    for (let i = 0; i < s.length; i++) b[i] = s.charCodeAt(i);
    return b;
  }
  // A compressed file the page carries as base64 text in an element of its own.
  const carried = (id) => document.getElementById(id).textContent;
  function unpacked(base64) {
    return new Blob([bytesOf(base64)]).stream().pipeThrough(new DecompressionStream('gzip'));
  }
  async function gunzip(base64) {
    return new Response(unpacked(base64)).arrayBuffer();
  }
  // The module compiled while it is being unpacked.
  async function instantiate(base64, imports) {
    if (WebAssembly.instantiateStreaming) {
      const response = new Response(unpacked(base64), { headers: { 'Content-Type': 'application/wasm' } });
      return WebAssembly.instantiateStreaming(response, imports);
    }
    return WebAssembly.instantiate(await gunzip(base64), imports);
  }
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
    zoom = storedZoom();
    place();
    watchRatio();
    installInput();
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
})();
