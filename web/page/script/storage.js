// Storage: the zoom step kept in the browser, and the zoom that fits.
// Part of the page's script, joined by make_pages.py with the others into one function (one scope).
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

