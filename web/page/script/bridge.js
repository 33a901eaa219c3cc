// The module's bridge: the page's state, calls into the module, its system calls, its unpacking.
// Part of the page's script, joined by make_pages.py with the others into one function (one scope).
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

  // --- the module unpacked and compiled -------------------------------------------------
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

