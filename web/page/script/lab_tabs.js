// Another program's page beside this one: looked for by a hidden frame, opened in a new tab; the window's mode.
// Part of the page's script, joined by make_pages.py with the others into one function (one scope).
  // --- another program's page beside this one, and the window's mode ---------------------
  // A page loaded by another of the programs' pages in a hidden frame, to
  // see whether it is there, tells it so at once (its script runs; nothing
  // waits for its window, which a hidden frame may never draw): that is how
  // the other page knows its sibling is there, under file:// too, where a
  // page may not read another file.
  const READY = 'rflineteaching-ready';
  const PROBE = 'rfl-probe';
  if (window.location.hash === '#' + PROBE && window.parent !== window) {
    try { window.parent.postMessage({ [READY]: true }, '*'); } catch (e) { /* the frame is gone meanwhile */ }
  }
  // Waits for a ready message from the window w (a frame's or a tab's) for
  // at most ms; resolves true when it came.
  function readyFrom(w, ms) {
    return new Promise((resolve) => {
      const done = (yes) => { clearTimeout(timer); window.removeEventListener('message', heard); resolve(yes); };
      const heard = (e) => { if (e.source === w() && e.data && e.data[READY]) done(true); };
      const timer = setTimeout(() => done(false), ms);
      window.addEventListener('message', heard);
    });
  }
  // Whether the page at address (relative to this one) is one of the
  // programs' pages that starts: loaded in a hidden frame, it says so. A
  // missing file gives the browser's error page there, which says nothing.
  async function pageIsThere(address) {
    const frame = document.createElement('iframe');
    frame.hidden = true;
    frame.setAttribute('aria-hidden', 'true');
    frame.tabIndex = -1;
    frame.src = new URL(address.replace(/#.*$/, '') + '#' + PROBE, window.location.href).href;
    // The page's script runs before its frame has loaded: a second after the
    // load without a word, the page is not one of ours (or not there). A
    // missing file under file:// gives no load at all in Firefox: five
    // seconds without a word then say the same.
    const ready = Promise.race([readyFrom(() => frame.contentWindow, 5000),
      new Promise((resolve) => frame.addEventListener('load', () => setTimeout(() => resolve(false), 1000)))]);
    document.body.appendChild(frame);
    const there = await ready;
    frame.remove();
    return there;
  }
  // Opens the page of r.beside in a new tab, this page kept as it is; says
  // so when the page is missing, and offers a link where the browser opens
  // no tab by itself (a link pressed opens one).
  async function openBeside(r) {
    const href = new URL(r.beside, window.location.href).href;
    if (!(await pageIsThere(r.beside))) {
      tellWithLink(r.missingTitle, r.missing, null);
      return;
    }
    let tab = null;
    try { tab = window.open(href, '_blank'); } catch (e) { tab = null; }
    if (!tab) tellWithLink(r.refusedTitle, r.refused, href);
  }
  // A message in the page's box, with a link below it when href is given.
  function tellWithLink(title, text, href, caption) {
    const p = document.createElement('p');
    p.className = 'message';
    p.textContent = text;
    let html = p.outerHTML;
    if (href) {
      const a = document.createElement('a');
      a.href = href;
      a.target = '_blank';
      a.rel = 'opener';
      a.className = 'beside';
      a.textContent = caption || href.replace(/^.*\//, '').replace(/#.*$/, '');
      const q = document.createElement('p');
      q.append(a);
      html += q.outerHTML;
    }
    if (!returnFocus) remember();
    openDialog(title, html);
    const link = document.querySelector('#dialog a.beside');
    if (link) link.addEventListener('click', () => setTimeout(closeDialog, 0));
  }

  // The window's mode (an exercise): in the title, beside the window and in
  // the address, so that a reload or Back starts it again.
  function showMode(r) {
    document.title = r.heading;
    let label = document.getElementById('mode');
    if (!label) {
      label = document.createElement('span');
      label.id = 'mode';
      label.className = 'mode';
      document.querySelector('nav.links').appendChild(label);
    }
    label.textContent = r.mode;
    label.hidden = !r.mode;
    form().setAttribute('aria-label', r.heading);
    const address = r.fragment ? '#' + r.fragment : window.location.pathname + window.location.search;
    if (window.location.hash.replace(/^#/, '') !== r.fragment) {
      try { history.replaceState(history.state, '', address); } catch (e) { window.location.hash = r.fragment; }
    }
  }
