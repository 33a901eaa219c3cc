// Pictures and printing: downloads, the window and its drawings as pictures, copies and prints.
// Part of the page's script, joined by make_pages.py with the others into one function (one scope).
  // --- pictures, print, help, about --------------------------------------------------------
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
    if (blockedByFrame(1)) return;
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
          if (i === c.selected) { g.fillStyle = '#1f6fa8'; g.fillRect(x + 1, top, w - 2, row); }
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
    if (blockedByFrame(2)) return;
    const area = document.getElementById('print');
    area.textContent = '';
    document.body.classList.toggle('print-drawing', !!s);
    if (s) {
      printSvg(svgOf(s), s.control.row.label || '');
    } else {
      const f = form();
      const scale = Math.min(1, 680 / f.offsetWidth, 960 / f.offsetHeight);
      document.documentElement.style.setProperty('--print-scale', scale);
      printWindow(f);
    }
  }
  // A drawing as SVG printed alone, fitted to the page; on A4 when asked.
  function printSvg(svg, label, a4 = false) {
    if (blockedByFrame(2)) return;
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

