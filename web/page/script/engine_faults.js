// What some browsers and frames do not do: canvases printed as images, a sandboxed frame said so.
// Part of the page's script, joined by make_pages.py with the others into one function (one scope).
  // --- what some browsers and frames do not do ------------------------------------------
  // The window printed with its drawings as images: one engine (WebKit)
  // prints a large canvas as a black box. Each drawing's pixels, as the
  // screen shows them, go into an image over its canvas for the print only.
  function printCopies(f) {
    removePrintCopies();
    const copies = [];
    for (const s of surfaces) {
      if (!s || !f.contains(s.canvas) || s.canvas.hidden) continue;
      const img = new Image();
      img.className = 'print-copy';
      img.alt = '';
      img.src = s.canvas.toDataURL('image/png');
      for (const p of ['left', 'top', 'width', 'height', 'zIndex']) img.style[p] = s.canvas.style[p];
      s.canvas.after(img);
      copies.push(img);
    }
    document.body.classList.add('print-copies');
    return copies;
  }
  function removePrintCopies() {
    document.querySelectorAll('img.print-copy').forEach((img) => img.remove());
    document.body.classList.remove('print-copies');
  }
  async function printWindow(f) {
    const copies = printCopies(f);
    await Promise.all(copies.map((img) => img.decode().catch(() => {})));
    window.print();
  }
  // A print the browser's own menu starts: the copies at once, as far as
  // the browser shows them in time.
  window.addEventListener('beforeprint', () => {
    if (!document.body.classList.contains('print-copies') && !document.body.classList.contains('print-drawing')) {
      printCopies(form());
    }
  });
  window.addEventListener('afterprint', removePrintCopies);

  // A frame of another site (a learning platform's sandbox) may keep the
  // page from saving files or printing, silently. What it allows, as far as
  // the page can tell: a frame of the same site shows its sandbox's words;
  // a sandbox without allow-same-origin gives the page an opaque origin,
  // which a page served over the network otherwise never has, and is taken
  // to allow neither (the learning platforms' usual sandbox). A page on its
  // own, or in a frame that says nothing, is taken to be free.
  function frameLimits() {
    if (window.top === window) return { saving: false, printing: false };
    let element = null;
    try { element = window.frameElement; } catch (e) { element = null; }
    if (element) {
      if (!element.hasAttribute('sandbox')) return { saving: false, printing: false };
      return { saving: !element.sandbox.contains('allow-downloads'), printing: !element.sandbox.contains('allow-modals') };
    }
    const opaque = /^https?:$/.test(window.location.protocol) && window.origin === 'null';
    return { saving: opaque, printing: opaque };
  }
  // True (and said, with the page's address to open it in a tab of its
  // own) when the frame keeps the page from saving (1) or printing (2).
  function blockedByFrame(which) {
    const limits = frameLimits();
    if (!(which === 1 ? limits.saving : limits.printing)) return false;
    const said = JSON.parse(callText('rfl_frame_blocks', which) || '{}');
    const own = window.location.href.replace(/#.*$/, '');
    tellWithLink(said.title, said.text, own, own);
    return true;
  }
