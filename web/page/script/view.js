// The view: the window's controls built and placed, the drawings' pixels and frames, the changes shown.
// Part of the page's script, joined by make_pages.py with the others into one function (one scope).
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
      // A list's entry as high as the module's layout says, as on the desktop.
      if (c.row.kind === 'list') c.el.style.setProperty('--row', L.listRow + 'px');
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

