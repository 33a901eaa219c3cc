// Text and ink: the programs' font, its metrics, and the ink of the texts the drawings print.
// Part of the page's script, joined by make_pages.py with the others into one function (one scope).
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

