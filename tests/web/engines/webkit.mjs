// WebKitGTK, the engine of Safari: Debian's MiniBrowser driven by its
// WebKitWebDriver over plain WebDriver HTTP on 127.0.0.1, under an X server
// of its own (Xvfb, its display chosen by the server with -displayfd). The
// pages get the part of puppeteer's Page that the tests use: evaluate, the
// mouse, taps, keys, screenshots of a clip, waiting for a selector or a
// condition. WebDriver reports no requests and no console: the page itself
// records them (its resource timing, its error events, console.error), and
// each evaluate brings back what it recorded since.
import { spawn } from 'node:child_process';
import { createServer } from 'node:net';
import { decodePng, encodePng } from '../png.mjs';

const MINIBROWSER = process.env.MINIBROWSER || '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';
const DRIVER = process.env.WEBKITWEBDRIVER || '/usr/bin/WebKitWebDriver';
// The screen is larger than the window: the window's frame and the
// browser's bar take the rest.
const SCREEN = [1600, 1280];

const delay = (ms) => new Promise((r) => setTimeout(r, ms));

async function freePort() {
  const server = createServer();
  await new Promise((done) => server.listen(0, '127.0.0.1', done));
  const { port } = server.address();
  await new Promise((done) => server.close(done));
  return port;
}

// An X server of our own: Xvfb writes the display it took to file descriptor 3.
async function startXvfb(ratio) {
  const screen = `${SCREEN[0] * ratio}x${SCREEN[1] * ratio}x24`;
  const xvfb = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', screen, '-dpi', '96', '-nolisten', 'tcp'],
    { stdio: ['ignore', 'ignore', 'pipe', 'pipe'] });
  let log = '';
  xvfb.stderr.on('data', (d) => { log += d; });
  const display = await new Promise((done, fail) => {
    let out = '';
    xvfb.stdio[3].on('data', (d) => {
      out += d;
      if (out.includes('\n')) done(`:${out.trim()}`);
    });
    xvfb.on('exit', (code) => fail(new Error(`Xvfb ended (${code}): ${log.slice(-500)}`)));
  });
  return { xvfb, display };
}

// WebDriver's key values for puppeteer's key names.
const KEYS = {
  Backspace: '\uE003', Tab: '\uE004', Enter: '\uE007', Shift: '\uE008', Control: '\uE009', Alt: '\uE00A',
  Escape: '\uE00C', ' ': ' ', Space: ' ', PageUp: '\uE00E', PageDown: '\uE00F', End: '\uE010', Home: '\uE011',
  ArrowLeft: '\uE012', ArrowUp: '\uE013', ArrowRight: '\uE014', ArrowDown: '\uE015', Delete: '\uE017',
  F1: '\uE031', F10: '\uE03A', ContextMenu: '\uE03C',
};
const keyValue = (name) => KEYS[name] ?? (/^Key[A-Z]$/.test(name) ? name.slice(3).toLowerCase()
  : /^Digit\d$/.test(name) ? name.slice(5) : name);

// What a page records of itself, installed after each load: the resources
// it asked for (resource timing keeps those of the load too), its errors and
// console errors, and a failure the page shows.
const RECORDER = `
  if (!window.__rflRecord) {
    const r = window.__rflRecord = { requests: [], errors: [] };
    const seen = (e) => { if (!/^(data|blob):/.test(e.name)) r.requests.push('GET ' + e.name.slice(0, 120)); };
    new PerformanceObserver((l) => l.getEntries().forEach(seen)).observe({ type: 'resource', buffered: true });
    addEventListener('error', (e) => r.errors.push(String(e.error || e.message)));
    addEventListener('unhandledrejection', (e) => r.errors.push(String(e.reason)));
    const error = console.error;
    console.error = (...a) => { r.errors.push('console: ' + a.join(' ')); error.apply(console, a); };
    const failure = document.getElementById('failure');
    if (failure && !failure.hidden) r.errors.push('page failure: ' + failure.textContent.trim());
  }`;
const TAKE = `const r = window.__rflRecord; const taken = r ? { requests: r.requests.splice(0), errors: r.errors.splice(0) } : null;`;

class Driver {
  constructor(base, session) { this.base = base; this.session = session; }

  async call(method, path, body) {
    const url = `${this.base}/session/${this.session}${path}`;
    const r = await fetch(url, { method, headers: { 'content-type': 'application/json' }, body: body && JSON.stringify(body) });
    const j = await r.json();
    if (!r.ok) throw new Error(`WebDriver ${method} ${path}: ${j.value?.error}: ${j.value?.message}`);
    return j.value;
  }
}

class WebKitPage {
  constructor(browser, handle) {
    this.browser = browser;
    this.handle = handle;
    this.listeners = { request: [], pageerror: [], console: [] };
    this.onLoad = [];
    this.currentUrl = 'about:blank';
    const page = this;
    this.mouse = {
      async click(x, y, { button = 'left' } = {}) {
        const b = { left: 0, middle: 1, right: 2 }[button];
        await page.actions([{ type: 'pointer', id: 'mouse', parameters: { pointerType: 'mouse' }, actions: [
          { type: 'pointerMove', origin: 'viewport', x: Math.round(x), y: Math.round(y), duration: 0 },
          { type: 'pointerDown', button: b }, { type: 'pointerUp', button: b }] }]);
      },
      async move(x, y) {
        await page.actions([{ type: 'pointer', id: 'mouse', parameters: { pointerType: 'mouse' }, actions: [
          { type: 'pointerMove', origin: 'viewport', x: Math.round(x), y: Math.round(y), duration: 0 }] }]);
      },
    };
    // WebKitGTK on an X server without a touch screen has no touch events:
    // its driver delivers a touch tap as the mouse's (pointerType "mouse").
    this.touchscreen = {
      async tap(x, y) {
        await page.actions([{ type: 'pointer', id: 'finger', parameters: { pointerType: 'touch' }, actions: [
          { type: 'pointerMove', origin: 'viewport', x: Math.round(x), y: Math.round(y), duration: 0 },
          { type: 'pointerDown', button: 0 }, { type: 'pointerUp', button: 0 }] }]);
      },
    };
    // Keys held down (Shift, Control) are sent down again at the start of
    // each call, so that each call finds them down whatever the driver kept. A character
    // typed with Shift on a US keyboard comes with Shift, as a student types
    // it (WebKit's driver would type '=' for '+').
    const held = new Set();
    const keys = (actions) => page.actions([{ type: 'key', id: 'keyboard',
      actions: [...[...held].map((v) => ({ type: 'keyDown', value: v })), ...actions] }]);
    const shifted = (c) => /[A-Z~!@#$%^&*()_+{}|:"<>?]/.test(c);
    const stroke = (v) => (shifted(v) && !held.has(KEYS.Shift)
      ? [{ type: 'keyDown', value: KEYS.Shift }, { type: 'keyDown', value: v }, { type: 'keyUp', value: v }, { type: 'keyUp', value: KEYS.Shift }]
      : [{ type: 'keyDown', value: v }, { type: 'keyUp', value: v }]);
    this.keyboard = {
      async down(name) { held.add(keyValue(name)); await keys([]); },
      async up(name) { held.delete(keyValue(name)); await keys([{ type: 'keyUp', value: keyValue(name) }]); },
      press: (name) => keys(stroke(keyValue(name))),
      type: (text) => keys([...text].flatMap(stroke)),
    };
  }

  on(event, listener) { this.listeners[event]?.push(listener); return this; }

  async focus() {
    if (this.browser.current !== this.handle) {
      await this.browser.driver.call('POST', '/window', { handle: this.handle });
      this.browser.current = this.handle;
    }
  }

  async actions(actions) {
    await this.focus();
    await this.browser.driver.call('POST', '/actions', { actions });
    // Keys held between calls (Shift, Control) stay down; nothing else is kept.
  }

  // What the page recorded, to the listeners the harness gave.
  deliver(taken) {
    if (!taken) return;
    for (const r of taken.requests) for (const l of this.listeners.request) l({ url: () => r.slice(4), method: () => 'GET' });
    for (const e of taken.errors) for (const l of this.listeners.pageerror) l(e);
  }

  // Runs fn(...args) in the page (fn a function or its source), awaited there.
  async evaluate(fn, ...args) {
    await this.focus();
    const script = `const args = [...arguments]; const done = args.pop(); ${RECORDER};
      Promise.resolve().then(() => (${String(fn)})(...args)).then(
        (value) => { ${TAKE} done({ value: value === undefined ? null : value, taken }); },
        (e) => { ${TAKE} done({ error: String(e && e.stack || e), taken }); });`;
    const got = await this.browser.driver.call('POST', '/execute/async', { script, args });
    this.deliver(got.taken);
    if (got.error) throw new Error(`in the page: ${got.error}`);
    return got.value;
  }

  async $eval(selector, fn, ...args) {
    return this.evaluate(`(s, ...a) => { const e = document.querySelector(s); if (!e) throw new Error('no element ' + s); return (${fn})(e, ...a); }`,
      selector, ...args);
  }

  async $$eval(selector, fn, ...args) {
    return this.evaluate(`(s, ...a) => (${fn})([...document.querySelectorAll(s)], ...a)`, selector, ...args);
  }

  async title() { return this.evaluate(() => document.title); }

  url() { return this.currentUrl; }

  // Scripts for every document: WebDriver has none, so they run after the
  // document's first load, and the page loads again if one of them says it
  // changed something (returns true), as a stored value the page reads.
  async evaluateOnNewDocument(fn, ...args) { this.onLoad.push({ fn, args }); }

  async goto(url) {
    await this.focus();
    await this.browser.driver.call('POST', '/url', { url });
    let changed = false;
    for (const { fn, args } of this.onLoad) changed = (await this.evaluate(fn, ...args)) === true || changed;
    if (changed) await this.browser.driver.call('POST', '/refresh', {});
    this.currentUrl = await this.browser.driver.call('GET', '/url');
    await this.evaluate(() => true);
  }

  // Waits until the page has gone to another address (one the page went to
  // by itself) and loaded it.
  async waitForNavigation({ timeout = 10000 } = {}) {
    const from = this.currentUrl, end = Date.now() + timeout;
    await this.focus();
    for (;;) {
      const now = await this.browser.driver.call('GET', '/url');
      if (now !== from && (await this.evaluate(() => document.readyState)) === 'complete') {
        this.currentUrl = now;
        return;
      }
      if (Date.now() > end) throw new Error(`waited ${timeout} ms for a navigation from ${from}`);
      await delay(50);
    }
  }

  async waitForFunction(fn, { timeout = 10000, polling = 50 } = {}, ...args) {
    const end = Date.now() + timeout;
    for (;;) {
      const v = await this.evaluate(fn, ...args);
      if (v) return v;
      if (Date.now() > end) throw new Error(`waited ${timeout} ms for ${String(fn).slice(0, 80)}`);
      await delay(polling);
    }
  }

  async waitForSelector(selector, { visible = false, timeout = 10000 } = {}) {
    await this.waitForFunction((s, v) => {
      const e = document.querySelector(s);
      if (!e) return false;
      if (!v) return true;
      const r = e.getBoundingClientRect();
      return getComputedStyle(e).visibility !== 'hidden' && r.width > 0 && r.height > 0;
    }, { timeout }, selector, visible);
  }

  // The device pixel ratio is the browser's, set when it starts (GTK's
  // scale): a page cannot have another.
  async setViewport({ deviceScaleFactor = 1 } = {}) {
    if (deviceScaleFactor !== this.browser.ratio) {
      throw new Error(`a WebKit browser started at a ratio of ${this.browser.ratio} shows no page at ${deviceScaleFactor}`);
    }
  }

  // The viewport's picture as PNG in device pixels, or a clip of it (clip in CSS pixels).
  async screenshot({ clip } = {}) {
    await this.focus();
    const png = Buffer.from(await this.browser.driver.call('GET', '/screenshot'), 'base64');
    if (!clip) return png;
    const r = this.browser.ratio;
    const [x, y, width, height] = [clip.x * r, clip.y * r, clip.width * r, clip.height * r].map(Math.round);
    const all = decodePng(png, { rows: y + height });
    const data = Buffer.alloc(width * height * 4);
    for (let row = 0; row < height; row++) {
      all.data.copy(data, row * width * 4, ((y + row) * all.width + x) * 4, ((y + row) * all.width + x + width) * 4);
    }
    return encodePng({ width, height, data });
  }

  async bringToFront() { await this.focus(); }

  async close() {
    await this.focus();
    await this.browser.driver.call('DELETE', '/window');
    await this.browser.driver.call('POST', '/window', { handle: this.browser.home });
    this.browser.current = this.browser.home;
  }
}

class WebKitBrowser {
  constructor(xvfb, driverProcess, driver, firstHandle) {
    this.xvfb = xvfb;
    this.driverProcess = driverProcess;
    this.driver = driver;
    // The session's first window stays blank and open: the session ends with its last window.
    this.home = firstHandle;
    this.current = firstHandle;
  }

  // A new window (a tab behind another would be hidden and draw no frames).
  async newPage() {
    const { handle } = await this.driver.call('POST', '/window/new', { type: 'window' });
    await this.driver.call('POST', '/window', { handle });
    this.current = handle;
    await this.driver.call('POST', '/window/rect', this.rect);
    return new WebKitPage(this, handle);
  }

  async close() {
    await this.driver.call('DELETE', '').catch(() => {});
    this.driverProcess.kill('SIGTERM');
    this.xvfb.kill('SIGTERM');
  }
}

// A browser whose window shows width x height CSS pixels of a page at
// ratio device pixels a CSS pixel (GTK's scale, a whole number), asking
// through proxy (host:port) for anything beyond the disk. MiniBrowser
// prefetches no DNS names and sends no hyperlink pings.
export async function launch({ width = 1280, height = 1024, ratio = 1, proxy = null } = {}) {
  const args = ['--automation', '--enable-dns-prefetching=false', '--enable-hyperlink-auditing=false'];
  if (proxy) args.push(`--proxy=http://${proxy}`, '--ignore-host=');
  const { xvfb, display } = await startXvfb(ratio);
  const port = await freePort();
  const driverProcess = spawn(DRIVER, [`--port=${port}`, '--host=127.0.0.1'],
    { env: { ...process.env, DISPLAY: display, GDK_SCALE: String(ratio) }, stdio: ['ignore', 'ignore', 'ignore'] });
  const base = `http://127.0.0.1:${port}`;
  try {
    for (let i = 0; ; i++) {
      const up = await fetch(`${base}/status`).then((r) => r.ok, () => false);
      if (up) break;
      if (i > 100) throw new Error('WebKitWebDriver did not answer');
      await delay(50);
    }
    const r = await fetch(`${base}/session`, { method: 'POST', body: JSON.stringify({ capabilities: { alwaysMatch: {
      'webkitgtk:browserOptions': { binary: MINIBROWSER, args } } } }) }).then((x) => x.json());
    if (!r.value?.sessionId) throw new Error(`no WebKit session: ${JSON.stringify(r).slice(0, 300)}`);
    const driver = new Driver(base, r.value.sessionId);
    const handle = await driver.call('GET', '/window');
    const browser = new WebKitBrowser(xvfb, driverProcess, driver, handle);
    browser.display = display;
    browser.ratio = ratio;
    // The viewport at the size asked: the window grown by what its frame and bar take.
    const inner = await driver.call('POST', '/execute/sync', { script: 'return [innerWidth, innerHeight]', args: [] });
    const rect = await driver.call('GET', '/window/rect');
    browser.rect = { x: 0, y: 0, width: rect.width + width - inner[0], height: rect.height + height - inner[1] };
    return browser;
  } catch (e) {
    driverProcess.kill('SIGTERM');
    xvfb.kill('SIGTERM');
    throw e;
  }
}
