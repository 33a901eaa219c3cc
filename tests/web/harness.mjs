// The browser side of the tests: Debian's chromium, firefox-esr and
// WebKitGTK (engines/), each test file run in each engine RFL_ENGINES names;
// one browser a test file and engine, a fresh page for each case opened
// from disk (file://) at 100 % and a device pixel ratio of 1, every request
// it makes recorded. A student's input only: mouse clicks at the controls'
// centers, keys typed, Tab and Shift+Tab, touch taps; what it reads back is
// what the page shows (field values, the focus, screenshot pixels).
import { existsSync, readFileSync } from 'node:fs';
import { basename, dirname, join, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { after, before, describe } from 'node:test';
import { engines, launchEngine } from './engines/index.mjs';
import { decodePng } from './png.mjs';

export { engines };

export const root = resolve(dirname(fileURLToPath(import.meta.url)), '..', '..');
// The pages (tools/build-web.sh writes them there).
export const webDir = process.env.RFL_WEB_DIR || join(root, 'build-web');
// What the desktop windows showed for the shared cases (tests/shared/).
export const desktopDir = process.env.RFL_CASES_OUT || join(root, 'build', 'tests', 'shared', 'shared-cases');
export const cases = JSON.parse(readFileSync(join(root, 'tests', 'shared', 'cases.json'), 'utf8'));
export const programs = ['vantrel', 'orbisk', 'travel'];

export function pagePath(name) {
  return join(webDir, `${name}.html`);
}

// The desktop's record of a case or window, parsed.
// At a device pixel ratio of 2: RFL_CASES_OUT_RATIO2, default shared-cases-ratio2 beside it.
export const desktopDirRatio2 = process.env.RFL_CASES_OUT_RATIO2 || join(dirname(desktopDir), 'shared-cases-ratio2');

// The desktop's record of a case or window, parsed (dir: where it is).
export function desktop(program, file, dir = desktopDir) {
  return JSON.parse(readFileSync(join(dir, program, file), 'utf8'));
}

export function desktopPicture(program, file, dir = desktopDir) {
  return decodePng(readFileSync(join(dir, program, file)));
}

// A browser of the engine (engines/index.mjs), with a fixed look: one
// device pixel a CSS pixel, sRGB as is, no GPU, a 1280 x 1024 viewport with touch.
export async function launch(engine = engines[0], options = {}) {
  return launchEngine(engine, options);
}

// The tests of body(engine, shared) once in each engine chosen, each engine a
// suite of its own with one browser, shared.browser, for all its tests.
// skip: per engine, the reason a whole file does not run there; options:
// how the browsers start (launch's).
export function eachEngine(body, skip = {}, options = {}) {
  for (const engine of engines) {
    describe(engine, { skip: skip[engine] }, () => {
      const shared = { engine, browser: null };
      before(async () => { shared.browser = await launch(engine, options); });
      after(async () => { await shared.browser?.close(); });
      body(engine, shared);
    });
  }
}

// The reason a test does not run in this engine, or undefined: the option
// { skip } of node's it() from reasons per engine.
export function skipIn(engine, reasons) {
  return { skip: reasons[engine] };
}

// A page opened from disk, with its requests, errors and messages recorded:
// { page, requests, errors }. Every request but the page's own document and
// its own bytes (data: and blob: URLs) is counted; a page that works offline
// from one file asks for nothing more. The list is complete only after
// seen(page, requests), which adds what the driver does not report.
// name: a program's page, or the path of another file; window: wait for the
// program's window to show.
// hash: the address's fragment (without '#'); storage: more values the
// browser keeps for the program, by key after its prefix.
export async function open(browser, name, { window = true, ratio = 1, zoom = null, hash = '', storage = {} } = {}) {
  const file = name.includes('/') ? name : pagePath(name);
  if (!existsSync(file)) throw new Error(`no page ${file}: build it with bash tools/build-web.sh`);
  const url = pathToFileURL(file).href;
  const page = await browser.newPage();
  const requests = [];
  const errors = [];
  page.on('request', (r) => {
    // The page's own bytes (data: and blob: URLs of what it holds) are no request of the network.
    if (r.url().split('#')[0] !== url && !/^(data|blob):/.test(r.url())) requests.push(`${r.method()} ${r.url().slice(0, 120)}`);
  });
  page.on('pageerror', (e) => errors.push(String(e)));
  page.on('console', (m) => {
    if (m.type() === 'error') errors.push(`console: ${m.text()}`);
  });
  // At a device pixel ratio of 2 as on a high-density screen or at a
  // browser zoom of 200 %.
  if (ratio !== 1) await page.setViewport({ width: 1280, height: 1024, deviceScaleFactor: ratio, hasTouch: true });
  // The zoom step the browser's storage keeps for the program, as an
  // earlier visit left it (null: none, the page's 100 %), and the other
  // values. The script runs in every document of the tab, Firefox's blank
  // first one too, whose storage refuses access ("The operation is
  // insecure"): there it does nothing. It says whether it changed a value.
  const values = { zoom: zoom === null ? null : String(zoom), ...storage };
  await page.evaluateOnNewDocument((prefix, entries) => {
    let store;
    try {
      store = window.localStorage;
      store.length;
    } catch (e) {
      if (e && e.name === 'SecurityError') return false;
      throw e;
    }
    let changed = false;
    for (const [k, v] of entries) {
      if (store.getItem(prefix + k) === v) continue;
      if (v === null) store.removeItem(prefix + k);
      else store.setItem(prefix + k, v);
      changed = true;
    }
    return changed;
  }, `rflineteaching.${basename(file, '.html')}.`, Object.entries(values));
  page.rflEngine = browser.engine;
  page.rflProxy = { seen: browser.proxy?.seen ?? [], from: browser.proxy?.seen.length ?? 0 };
  await page.goto(hash ? `${url}#${hash}` : url, { waitUntil: 'load' });
  if (window) {
    await page.waitForSelector('#Form1', { visible: true, timeout: 10000 });
    await painted(page);
  }
  return { page, requests, errors, url };
}

// The requests of a page as open() records them, all of them by now
// (list: open()'s requests), and whatever reached the browser's proxy since
// the page was opened (the browser's own attempts included). Firefox's BiDi
// reports no request of a page opened from file://: there the page's
// resource timing tells of those that loaded; WebKit's page hands over what
// it recorded with each evaluate.
export async function seen(page, list) {
  for (const r of page.rflProxy.seen.slice(page.rflProxy.from)) list.push(`proxy: ${r}`);
  page.rflProxy.from = page.rflProxy.seen.length;
  if (page.rflEngine === 'firefox') {
    const own = page.url().split('#')[0];
    const names = await page.evaluate(() => performance.getEntriesByType('resource').map((e) => e.name));
    for (const n of names) {
      const r = `GET ${n.slice(0, 120)}`;
      if (n.split('#')[0] !== own && !/^(data|blob):/.test(n) && !list.includes(r)) list.push(r);
    }
  } else if (page.rflEngine === 'webkit') {
    await page.evaluate(() => true);
  }
  return list;
}

// Two animation frames: what the last input drew is on the screen.
export async function painted(page) {
  await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
}

// A control's box in CSS pixels of the page.
export async function box(page, name) {
  const b = await page.evaluate((id) => {
    const e = document.getElementById(id);
    if (!e) return null;
    const r = e.getBoundingClientRect();
    return { x: r.x, y: r.y, width: r.width, height: r.height };
  }, name);
  if (!b) throw new Error(`no element #${name} on the page`);
  return b;
}

// A control's place relative to the window (#Form1), CSS pixels.
export async function place(page, name) {
  return page.evaluate((id) => {
    const e = document.getElementById(id);
    const f = document.getElementById('Form1').getBoundingClientRect();
    if (!e) return null;
    const r = e.getBoundingClientRect();
    const shown = getComputedStyle(e).display !== 'none' && getComputedStyle(e).visibility !== 'hidden' && r.width > 0;
    return { x: r.x - f.x, y: r.y - f.y, width: r.width, height: r.height, visible: shown };
  }, name);
}

async function center(page, name) {
  const b = await box(page, name);
  return { x: b.x + b.width / 2, y: b.y + b.height / 2 };
}

export async function click(page, name) {
  const c = await center(page, name);
  await page.mouse.click(c.x, c.y);
}

export async function tap(page, name) {
  const c = await center(page, name);
  await page.touchscreen.tap(c.x, c.y);
}

// Clicks into the field, selects its text with Ctrl+A and types over it; or,
// as on a tablet, taps into it, goes to its end, rubs out each character
// with Backspace and types the text.
export async function type(page, name, text, { touch = false } = {}) {
  if (touch) {
    await tap(page, name);
    // A tap's mouse events and click follow its touches a little later; the
    // student's keys come after the field has the focus.
    await painted(page);
    await page.keyboard.press('End');
    const length = (await fieldText(page, name)).length;
    for (let i = 0; i < length; i++) await page.keyboard.press('Backspace');
  } else {
    await click(page, name);
    await page.keyboard.down('Control');
    await page.keyboard.press('KeyA');
    await page.keyboard.up('Control');
  }
  await page.keyboard.type(text);
}

export async function key(page, which) {
  if (which === 'Shift+Tab') {
    await page.keyboard.down('Shift');
    await page.keyboard.press('Tab');
    await page.keyboard.up('Shift');
  } else {
    await page.keyboard.press(which);
  }
}

// Clicks the entry of a list whose text is exactly entry, scrolled into view first.
export async function choose(page, list, entry) {
  const c = await page.evaluate((id, text) => {
    const l = document.getElementById(id);
    if (!l) return null;
    const hit = [...l.querySelectorAll('*')].find((e) => e.children.length === 0 && e.textContent === text);
    if (!hit) return null;
    hit.scrollIntoView({ block: 'nearest' });
    const r = hit.getBoundingClientRect();
    return { x: r.x + r.width / 2, y: r.y + r.height / 2 };
  }, list, entry);
  if (!c) throw new Error(`no entry "${entry}" in #${list}`);
  await page.mouse.click(c.x, c.y);
}

// The control the focus is in: the nearest element around the focused one
// that is a control of the window (its id a control name).
export async function focused(page) {
  return page.evaluate(() => {
    const form = document.getElementById('Form1');
    for (let e = document.activeElement; e && e !== form && e !== document.body; e = e.parentElement) {
      if (e.id && form.contains(e)) return e.id;
    }
    return '';
  });
}

// A clip of the page's screenshot as RGBA: what the student sees.
export async function shot(page, clip) {
  return decodePng(await page.screenshot({ clip, type: 'png', captureBeyondViewport: false }));
}

// A drawing's pixels as its canvas holds them, RGBA (a screenshot would
// also show the controls that lie over it, as Vantrel's Exit button lies
// over the line figure's corner): the control's own canvas, or the one in it.
export async function surfacePixels(page, name) {
  const got = await page.evaluate((id) => {
    const e = document.getElementById(id);
    const c = e && (e.tagName === 'CANVAS' ? e : e.querySelector('canvas'));
    if (!c) return null;
    const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    let s = '';
    for (let i = 0; i < d.length; i += 0x8000) s += String.fromCharCode.apply(null, d.subarray(i, i + 0x8000));
    return { width: c.width, height: c.height, data: btoa(s) };
  }, name);
  if (!got) throw new Error(`no canvas for #${name} on the page`);
  return { width: got.width, height: got.height, data: Buffer.from(got.data, 'base64') };
}

// The desktop's picture of a surface, its frame included, cut to the page's
// canvas when the page draws the frame around its canvas rather than in it.
export function framedAs(desktopImage, pageImage) {
  const fx = (desktopImage.width - pageImage.width) / 2, fy = (desktopImage.height - pageImage.height) / 2;
  if (fx !== fy || fx <= 0 || fx > 4 || !Number.isInteger(fx)) return desktopImage;
  const { width, height } = pageImage;
  const data = Buffer.alloc(width * height * 4);
  for (let y = 0; y < height; y++) {
    desktopImage.data.copy(data, y * width * 4, ((y + fy) * desktopImage.width + fx) * 4, ((y + fy) * desktopImage.width + fx + width) * 4);
  }
  return { width, height, data };
}

// The color at a control's center, as "r,g,b".
export async function colorAt(page, name) {
  const b = await box(page, name);
  const p = await shot(page, { x: Math.floor(b.x + b.width / 2), y: Math.floor(b.y + b.height / 2), width: 1, height: 1 });
  return `${p.data[0]},${p.data[1]},${p.data[2]}`;
}

export async function fieldText(page, name) {
  return page.evaluate((id) => {
    const e = document.getElementById(id);
    return e ? e.value : null;
  }, name);
}

// Waits until Travel's run has ended: the drawing and the readouts stay
// unchanged for a while (a run draws a frame at every animation frame).
export async function runEnded(page, programCases, { quietMs = 600, limitMs = 30000 } = {}) {
  const start = Date.now();
  let last = '', since = Date.now();
  while (Date.now() - start < limitMs) {
    const now = await page.evaluate((names) => names.map((n) => {
      const e = document.getElementById(n);
      const c = e && (e.tagName === 'CANVAS' ? e : e.querySelector('canvas'));
      return c ? c.toDataURL() : '';
    }).join('|') + document.getElementById('VoltSWR')?.value, programCases.surfaces);
    if (now !== last) {
      last = now;
      since = Date.now();
    } else if (Date.now() - since >= quietMs) {
      return;
    }
    await new Promise((r) => setTimeout(r, 100));
  }
  throw new Error('the run did not end');
}

// Plays one step of a case on the page.
export async function play(page, programCases, action) {
  const [what, a, b] = action;
  if (what === 'click') await click(page, a);
  else if (what === 'tap') await tap(page, a);
  else if (what === 'type') await type(page, a, b);
  else if (what === 'tapType') await type(page, a, b, { touch: true });
  else if (what === 'key') await key(page, a);
  else if (what === 'choose') await choose(page, a, b);
  else if (what === 'run') await runEnded(page, programCases);
  else if (what !== 'pixels') throw new Error(`unknown step ${what}`);
  await painted(page);
}

// The readouts as the desktop's record has them.
export async function readouts(page, programCases) {
  const texts = await page.evaluate((names) => Object.fromEntries(names.map((n) => { const e = document.getElementById(n); return [n, e ? e.value : null]; })),
    programCases.readouts);
  // The lamps' center pixels from one picture of the part of the page that holds them all.
  const lamps = {};
  if (programCases.lamps.length) {
    const at = await page.evaluate((names) => names.map((n) => {
      const r = document.getElementById(n).getBoundingClientRect();
      return [Math.floor(r.x + r.width / 2), Math.floor(r.y + r.height / 2)];
    }), programCases.lamps);
    const x = Math.min(...at.map((p) => p[0])), y = Math.min(...at.map((p) => p[1]));
    const clip = { x, y, width: Math.max(...at.map((p) => p[0])) - x + 1, height: Math.max(...at.map((p) => p[1])) - y + 1 };
    const picture = await shot(page, clip);
    // At a device pixel ratio above 1 a CSS pixel's first device pixel.
    const scale = picture.width / clip.width;
    programCases.lamps.forEach((n, i) => {
      const o = (Math.round((at[i][1] - y) * scale) * picture.width + Math.round((at[i][0] - x) * scale)) * 4;
      lamps[n] = `${picture.data[o]},${picture.data[o + 1]},${picture.data[o + 2]}`;
    });
  }
  return { texts, lamps, focus: await focused(page) };
}

// Pixels that differ between the desktop's picture and the page's, counting
// only those the desktop left opaque (outside text boxes); the first few.
export function differences(desktopImage, pageImage) {
  if (desktopImage.width !== pageImage.width || desktopImage.height !== pageImage.height) {
    return { sizes: `desktop ${desktopImage.width}x${desktopImage.height}, page ${pageImage.width}x${pageImage.height}`, count: -1, first: [] };
  }
  let count = 0;
  const first = [];
  const d = desktopImage.data, p = pageImage.data;
  for (let i = 0; i < d.length; i += 4) {
    if (d[i + 3] === 0) continue;
    if (d[i] !== p[i] || d[i + 1] !== p[i + 1] || d[i + 2] !== p[i + 2]) {
      count++;
      if (first.length < 5) {
        const at = i / 4;
        first.push(`(${at % desktopImage.width}, ${Math.floor(at / desktopImage.width)}): desktop ${d[i]},${d[i + 1]},${d[i + 2]} page ${p[i]},${p[i + 1]},${p[i + 2]}`);
      }
    }
  }
  return { count, first };
}

// The window's menu opened with a right-click on the window, as the student opens it.
export async function openMenu(page) {
  const f = await page.$eval('#Form1', (e) => { const r = e.getBoundingClientRect(); return { x: r.x, y: r.y }; });
  await page.mouse.click(f.x + 4, f.y + 4, { button: 'right' });
  await page.waitForSelector('#menu:not([hidden])');
}

// An entry of the window's menu chosen by its caption, clicked where it shows.
export async function chooseMenu(page, caption) {
  await openMenu(page);
  const at = await page.$$eval('#menu .entry', (es, text) => {
    const e = es.find((x) => x.querySelector('.text').textContent === text);
    if (!e) return null;
    const r = e.getBoundingClientRect();
    return { x: r.x + r.width / 2, y: r.y + r.height / 2 };
  }, caption);
  if (!at) throw new Error(`"${caption}" is not in the menu`);
  await page.mouse.click(at.x, at.y);
  await painted(page);
}
