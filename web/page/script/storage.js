// Storage: the zoom step kept in the browser, and the zoom that fits.
// Part of the page's script, joined by make_pages.py with the others into one function (one scope).
  // --- zoom ---------------------------------------------------------------------------------
  const storeKey = () => `rflineteaching.${desc.program}.zoom`;
  // The text the browser keeps for the zoom, null for none; the module
  // reads it (openingZoom).
  function storedZoom() {
    try {
      return window.localStorage.getItem(storeKey());
    } catch (e) {
      return null;
    }
  }
  // The zoom the menu chose (a step, or 0: fit): shown as far as the screen
  // holds it, and kept in the module's words for it.
  function setZoom(wanted) {
    if (wanted === undefined) return;
    chosenZoom(wanted);
    const kept = callText('rfl_kept_zoom', wanted);
    try { if (kept) window.localStorage.setItem(storeKey(), kept); } catch (e) { /* not kept: no fault of the window */ }
    const z = fitNow();
    if (z === zoom) return;
    zoom = z;
    place();
  }

  // The page's room around the window, CSS pixels: its margins of 12 on each
  // side, and below it the line of the links and the Menu button with its
  // margins (shell.css), as it stands; it does not grow with the zoom. Less
  // would let the fitted page overflow the screen by a few pixels, and a
  // browser that shows scroll bars then narrows the screen.
  function pageRoom() {
    const links = document.querySelector('nav.links');
    const s = window.getComputedStyle(links);
    const below = links.getBoundingClientRect().height + parseFloat(s.marginTop) + parseFloat(s.marginBottom);
    return { width: 24, height: 24 + Math.ceil(below || 0) };
  }
  // The zoom at which the whole window, with the page's room around it,
  // fits the browser's window: its layout viewport, which a phone's browser
  // does not widen to a page wider than the screen.
  function fittingZoom() {
    const view = document.documentElement, room = pageRoom();
    return call('rfl_fitting_zoom', room.width, room.height, view.clientWidth, view.clientHeight) || 100;
  }

