// The pages on the devices students and teachers have: a phone, a tablet
// held both ways, a Chromebook, a projector and a desktop. On each the window
// fits the screen (fitted below 100 % where it must be, at the largest zoom
// that fits on a touch screen) with every control on the screen and the
// drawings at the screen's pixels; a finger's tap hits the control nearest
// to it within 12 CSS pixels of its edge; a finger that moves scrolls a list
// or pans the page and chooses nothing; Exit ends the window and Start again
// gives a fresh one; the lab exercise runs to a graded answer by taps alone.
// In each engine that can show a page as a device's screen: Chromium
// emulates each device, touch included; Firefox the screens' sizes and pixel
// ratios, without touch.
import { describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { pathToFileURL } from 'node:url';
import { desktop, eachEngine, pagePath, painted, programs, skipIn, type } from './harness.mjs';

const devices = [
  { name: 'phone upright', width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
  { name: 'tablet upright', width: 820, height: 1180, deviceScaleFactor: 2, isMobile: true, hasTouch: true },
  { name: 'tablet sideways', width: 1180, height: 820, deviceScaleFactor: 2, isMobile: true, hasTouch: true },
  { name: 'Chromebook', width: 1366, height: 768, deviceScaleFactor: 1.25, hasTouch: false },
  { name: 'projector', width: 683, height: 512, deviceScaleFactor: 1.5, hasTouch: false },
  { name: 'desktop', width: 1920, height: 1080, deviceScaleFactor: 1, hasTouch: false },
];
const phone = devices[0];
// The page's room around the window, CSS pixels: its margins of 12, and
// below it the line of the links and the Menu button (24 px high) with 6
// above and below it.
const ROOM = { width: 24, height: 60 };
const STEPS = [100, 125, 150, 200, 250, 300];
const REACH = 12;

// What an engine cannot do here, per test.
const NO_TOUCH = {
  firefox: 'Firefox\'s WebDriver BiDi emulates no touch screen (its pages see a fine pointer and no touch points; ' +
    'the touch emulation and the fingers of a pinch are CDP\'s, which only Chromium has)',
};
const touchOnly = (engine) => skipIn(engine, NO_TOUCH);

// The page's screen as a device's. In Chromium by a session kept open, whose
// emulation would end with it: puppeteer's viewport gives a touch screen one
// finger, so the touch screen of five comes first and the screen's size
// after it, in one session, and a page that answers the new size (a phone
// turned) finds the fingers there already. Firefox takes the size and the
// pixel ratio; its devices have no touch (NO_TOUCH).
async function setDevice(page, device) {
  const { name, ...viewport } = device;
  if (page.rflEngine !== 'chromium') {
    await page.setViewport(viewport);
    return;
  }
  page.rflDevice ??= await page.createCDPSession();
  const cdp = page.rflDevice;
  await cdp.send('Emulation.setTouchEmulationEnabled', device.hasTouch ? { enabled: true, maxTouchPoints: 5 } : { enabled: false });
  await cdp.send('Emulation.setDeviceMetricsOverride', { width: device.width, height: device.height,
    deviceScaleFactor: device.deviceScaleFactor, mobile: !!device.isMobile });
}

eachEngine((engine, shared) => {

  // A page opened from disk on a device, nothing kept by the browser. A touch
  // screen takes five fingers, as phones and tablets do.
  async function openOn(device, program) {
    const page = await shared.browser.newPage();
    page.rflEngine = engine;
    const errors = [];
    page.on('pageerror', (e) => errors.push(String(e)));
    page.on('console', (m) => { if (m.type() === 'error') errors.push(`console: ${m.text()}`); });
    await setDevice(page, device);
    await page.goto(pathToFileURL(pagePath(program)).href, { waitUntil: 'load' });
    await page.waitForSelector('html[data-state="ready"]', { timeout: 10000 });
    await painted(page);
    return { page, errors };
  }

  // The window's controls on the screen: name, kind, box in CSS pixels of the
  // viewport, whether a tap acts on it.
  async function controlsOf(page, windowId = 'Form1') {
    return page.evaluate((id) => [...document.getElementById(id).children].filter((e) => !e.hidden && e.id).map((e) => {
      const r = e.getBoundingClientRect();
      const kind = e.matches('button') ? 'button' : e.matches('input') ? 'field' : e.matches('.list') ? 'list'
        : e.matches('canvas') ? 'surface' : 'other';
      return { name: e.id, kind, disabled: !!e.disabled, x: r.x, y: r.y, width: r.width, height: r.height };
    }), windowId);
  }

  // The distance from a point to a box, 0 inside it.
  function distance(b, x, y) {
    const dx = Math.max(b.x - x, 0, x - (b.x + b.width)), dy = Math.max(b.y - y, 0, y - (b.y + b.height));
    return Math.hypot(dx, dy);
  }

  // Taps at each control of a window that a tap acts on, at its centre and
  // at points up to 12 px off its edge that are nearer to it than to any
  // other such control and on the screen: each hits that control (a button
  // clicks, the rest take the focus). The clicks are kept from the program,
  // so that Exit and Plot do not end or run. Gives the taps made.
  async function tapEveryControl(page, device, windowId = 'Form1') {
    // What a tap did: the controls clicked, and the focus.
    await page.evaluate(() => {
      if (window.tapped) return;
      window.tapped = [];
      window.addEventListener('click', (e) => {
        if (e.target.closest && e.target.closest('#Form1, .rfl-window')) {
          window.tapped.push(e.target.id);
          e.stopImmediatePropagation();
          e.preventDefault();
        }
      }, { capture: true });
    });
    const all = await controlsOf(page, windowId);
    const targets = all.filter((c) => c.kind !== 'other');
    const iw = device.width, ih = device.height;
    let taps = 0;
    for (const c of targets) {
      if (c.disabled) continue;
      const cx = c.x + c.width / 2, cy = c.y + c.height / 2;
      const points = [[cx, cy]];
      for (const d of [1, 6, REACH]) {
        points.push([c.x - d, cy], [c.x + c.width + d, cy], [cx, c.y - d], [cx, c.y + c.height + d]);
      }
      const k = REACH / Math.SQRT2 - 0.1;
      points.push([c.x - k, c.y - k], [c.x + c.width + k, c.y - k], [c.x - k, c.y + c.height + k],
        [c.x + c.width + k, c.y + c.height + k]);
      for (const [x, y] of points) {
        if (x < 0 || y < 0 || x >= iw || y >= ih) continue;
        const mine = distance(c, x, y);
        if (targets.some((o) => o !== c && distance(o, x, y) <= mine + 0.5)) continue;
        await page.evaluate(() => { document.activeElement?.blur(); window.tapped = []; });
        await page.touchscreen.tap(x, y);
        const got = await page.evaluate(() => ({ tapped: window.tapped, focus: document.activeElement?.id || '' }));
        const where = `a tap at (${x.toFixed(1)}, ${y.toFixed(1)}), ${mine.toFixed(1)} px from #${c.name}`;
        if (c.kind === 'button') assert.deepEqual(got.tapped, [c.name], where);
        else assert.equal(got.focus, c.name, where);
        taps++;
      }
    }
    return { taps, targets };
  }

  // The zoom the window is expected at: on a touch screen the largest step
  // that fits, elsewhere 100 %; below 100 % where even that does not fit,
  // fitted to the screen.
  function expectedWidth(window, device) {
    const fits = (p) => window.width * p / 100 + ROOM.width <= device.width &&
      window.height * p / 100 + ROOM.height <= device.height;
    const steps = STEPS.filter((p) => fits(p) && (device.hasTouch || p === 100));
    if (steps.length) return window.width * Math.max(...steps) / 100;
    return null;  // below 100 %: checked by what fits
  }

  for (const device of devices) {
    describe(`${device.name} ${device.width} x ${device.height} at ${device.deviceScaleFactor}`, () => {
      for (const program of programs) {
        const window = desktop(program, 'window.json');

        it(`${program}: the window fits with every control on the screen, drawn at the screen's pixels`,
          device.hasTouch ? touchOnly(engine) : {}, async () => {
          const { page, errors } = await openOn(device, program);
          try {
            const form = await page.$eval('#Form1', (f) => {
              const r = f.getBoundingClientRect();
              // The screen: the layout viewport, which a phone's innerWidth
              // would widen to a page wider than the screen.
              const view = document.documentElement;
              return { x: r.x, y: r.y, width: r.width, height: r.height, iw: view.clientWidth, ih: view.clientHeight,
                hint: !!document.getElementById('turn-hint') && !document.getElementById('turn-hint').hidden };
            });
            assert.deepEqual([form.iw, form.ih], [device.width, device.height], 'the screen');
            assert.ok(form.x >= 0 && form.x + form.width <= form.iw, `the window's ${form.width} px fit ${form.iw} px`);
            assert.ok(form.y >= 0 && form.y + form.height <= form.ih, `the window's ${form.height} px fit ${form.ih} px`);
            for (const c of await controlsOf(page)) {
              assert.ok(c.x >= 0 && c.x + c.width <= form.iw && c.y >= 0 && c.y + c.height <= form.ih,
                `#${c.name} on the screen (${JSON.stringify(c)})`);
            }
            const width = expectedWidth(window, device);
            if (width !== null) {
              assert.ok(Math.abs(form.width - width) <= 1, `the window ${form.width} px wide, expected ${width}`);
            } else {
              // Fitted below 100 %: one percent more would not fit.
              const p = Math.round(form.width / window.width * 100) + 1;
              assert.ok(window.width * p / 100 + ROOM.width > device.width || window.height * p / 100 + ROOM.height > device.height,
                `fitted as large as fits (${form.width} x ${form.height})`);
            }
            if (device === devices[5]) assert.deepEqual([form.width, form.height], [window.width, window.height], '100 % on the desktop');
            // A touch screen held upright is told the window is larger
            // sideways: each window is wider than high.
            assert.equal(form.hint, device.hasTouch && device.height > device.width, 'the hint to turn the screen');
            const canvases = await page.$$eval('#Form1 canvas', (all) => all.filter((c) => !c.hidden).map((c) => ({
              id: c.id, width: c.width, css: c.getBoundingClientRect().width, ratio: devicePixelRatio })));
            for (const c of canvases) {
              assert.ok(Math.abs(c.width - Math.round(c.css * c.ratio)) <= 1, `#${c.id} drawn at the screen's pixels (${c.width} for ${c.css} x ${c.ratio})`);
            }
            assert.deepEqual(errors, []);
          } finally {
            await page.close();
          }
        });

        if (!device.hasTouch) continue;

        it(`${program}: a tap at a control or up to 12 px off its edge, nearer it than any other, hits it`, touchOnly(engine), async () => {
          const { page, errors } = await openOn(device, program);
          try {
            const { taps, targets } = await tapEveryControl(page, device);
            assert.ok(taps > 5 * targets.length, `${taps} taps`);
            assert.deepEqual(errors, []);
          } finally {
            await page.close();
          }
        });
      }
    });
  }

  // A finger's move on the screen.
  async function swipe(page, from, to, steps = 8) {
    await page.touchscreen.touchStart(from.x, from.y);
    for (let i = 1; i <= steps; i++) {
      await page.touchscreen.touchMove(from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps);
    }
    await page.touchscreen.touchEnd();
    await painted(page);
  }

  // Two fingers moving apart round a point (puppeteer's touch screen has one).
  async function pinch(page, at) {
    const cdp = await page.createCDPSession();
    const fingers = (d) => [{ x: at.x - d, y: at.y, id: 0 }, { x: at.x + d, y: at.y, id: 1 }];
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: fingers(10) });
    for (let d = 15; d <= 120; d += 5) await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: fingers(d) });
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    await page.waitForFunction(() => window.visualViewport.scale > 1.5, { timeout: 5000 }).catch(() => {});
  }

  describe('a finger on the phone', () => {
    it("scrolls Vantrel's list and chooses nothing, where a tap chooses", touchOnly(engine), async () => {
      const { page, errors } = await openOn(phone, 'vantrel');
      try {
        const list = await page.$eval('#Form1 .list', (l) => {
          const r = l.getBoundingClientRect();
          return { id: l.id, x: r.x + r.width / 2, y: r.y + r.height * 0.8, top: r.y + r.height * 0.2 };
        });
        const state = () => page.$eval(`#${list.id}`, (l) => ({
          selected: l.querySelector('[aria-selected="true"]')?.textContent ?? null, scroll: l.scrollTop }));
        const before = await state();
        await swipe(page, { x: list.x, y: list.y }, { x: list.x, y: list.top });
        const moved = await state();
        assert.equal(moved.selected, before.selected, 'nothing chosen by the moving finger');
        assert.ok(moved.scroll > before.scroll, `the list scrolled (${before.scroll} to ${moved.scroll})`);
        await page.touchscreen.tap(list.x, list.y);
        const chosen = await state();
        assert.notEqual(chosen.selected, null, 'a tap chooses the entry under the finger');
        assert.deepEqual(errors, []);
      } finally {
        await page.close();
      }
    });

    // The menu offers no step larger than the screen holds: the page grows
    // past the screen by the browser's own zoom, a pinch.
    it("pans the page by a swipe that starts on Orbisk's chart when a pinch made it larger than the screen", touchOnly(engine), async () => {
      const { page, errors } = await openOn(phone, 'orbisk');
      try {
        const at = await page.$eval('#SC', (e) => { const r = e.getBoundingClientRect(); return { x: r.x + r.width / 2, y: r.y + r.height / 2 }; });
        await pinch(page, at);
        // A point of the chart on the screen now: the middle of the part of it
        // the zoomed view shows, in the screen's CSS pixels.
        const start = await page.$eval('#SC', (e) => {
          const r = e.getBoundingClientRect(), v = visualViewport;
          const left = Math.max(r.left, v.offsetLeft), right = Math.min(r.right, v.offsetLeft + v.width);
          const top = Math.max(r.top, v.offsetTop), bottom = Math.min(r.bottom, v.offsetTop + v.height);
          const x = (left + right) / 2, y = (top + bottom) / 2;
          return { x: (x - v.offsetLeft) * v.scale, y: (y - v.offsetTop) * v.scale, on: document.elementFromPoint(x, y)?.id,
            scale: v.scale };
        });
        assert.ok(start.scale > 1.5, `the page zoomed (${start.scale})`);
        assert.equal(start.on, 'SC', 'the finger starts on the chart');
        const view = () => page.evaluate(() => window.scrollX + visualViewport.offsetLeft);
        const before = await view();
        await swipe(page, start, { x: start.x - 150, y: start.y });
        const moved = (await view()) - before;
        assert.ok(moved > 30, `the page panned (${moved} px)`);
        assert.deepEqual(errors, []);
      } finally {
        await page.close();
      }
    });

    it("zooms the page by a pinch that starts on Orbisk's chart, the chart drawn again at the pinch's pixels", touchOnly(engine), async () => {
      const { page, errors } = await openOn(phone, 'orbisk');
      try {
        const at = await page.$eval('#SC', (e) => { const r = e.getBoundingClientRect(); return { x: r.x + r.width / 2, y: r.y + r.height / 2 }; });
        await pinch(page, at);
        // The page draws again once the pinch has rested.
        const drawn = () => page.evaluate(() => {
          const sc = document.getElementById('SC');
          return { scale: visualViewport.scale, width: sc.width,
            wanted: Math.round(sc.getBoundingClientRect().width * devicePixelRatio * visualViewport.scale) };
        });
        await new Promise((done) => setTimeout(done, 400));
        const now = await drawn();
        assert.ok(now.scale > 1.5, `the page zoomed (${now.scale})`);
        assert.ok(Math.abs(now.width - now.wanted) <= 2, `the chart ${now.width} device pixels wide, the screen's ${now.wanted}`);
        assert.deepEqual(errors, []);
      } finally {
        await page.close();
      }
    });

    it("taps in a window beside the first hit its controls: Vantrel's Measure the load", touchOnly(engine), async () => {
      const { page, errors } = await openOn(phone, 'vantrel');
      try {
        await page.$eval('#Form1', (f) => f.dispatchEvent(new MouseEvent('contextmenu', { bubbles: true, cancelable: true, clientX: 20, clientY: 20 })));
        await page.$$eval('#menu .entry', (all) => all.find((e) => e.textContent.includes('Measure the load')).click());
        await painted(page);
        await page.$eval('#MeasureWindow', (w) => w.scrollIntoView({ block: 'start' }));
        await painted(page);
        const { taps, targets } = await tapEveryControl(page, phone, 'MeasureWindow');
        assert.ok(targets.length >= 3 && taps > 3 * targets.length, `${taps} taps at ${targets.length} controls`);
        assert.deepEqual(errors, []);
      } finally {
        await page.close();
      }
    });

    it('turned sideways shows the window larger, and the hint goes; turned back, fitted again', touchOnly(engine), async () => {
      const { page, errors } = await openOn(phone, 'travel');
      try {
        const now = () => page.evaluate(() => ({ width: document.getElementById('Form1').offsetWidth,
          hint: !document.getElementById('turn-hint').hidden, fits: document.documentElement.scrollWidth <= document.documentElement.clientWidth }));
        const upright = await now();
        await setDevice(page, { ...phone, width: phone.height, height: phone.width });
        await painted(page);
        const sideways = await now();
        assert.ok(sideways.width > upright.width, `larger sideways (${upright.width} to ${sideways.width} px)`);
        assert.deepEqual([upright.hint, sideways.hint, sideways.fits], [true, false, true]);
        await setDevice(page, phone);
        await painted(page);
        assert.deepEqual(await now(), upright);
        assert.deepEqual(errors, []);
      } finally {
        await page.close();
      }
    });

    for (const program of programs) {
      it(`${program}: Exit ends the window, Start again in its place gives a fresh one`, touchOnly(engine), async () => {
        const { page, errors } = await openOn(phone, program);
        try {
          const values = () => page.$$eval('#Form1 input:not([hidden])', (all) => all.map((f) => f.value));
          const fresh = await values();
          // A change of the student's: a field's text.
          const field = await page.$eval('#Form1 input:not([hidden])', (f) => {
            const r = f.getBoundingClientRect();
            return { x: r.x + r.width / 2, y: r.y + r.height / 2 };
          });
          await page.touchscreen.tap(field.x, field.y);
          await page.keyboard.press('End');
          await page.keyboard.type('7');
          assert.notDeepEqual(await values(), fresh);
          const exit = await page.$eval('#Form1 button:is(#cmdExit, #Exit)', (b) => {
            const r = b.getBoundingClientRect();
            return { x: r.x + r.width / 2, y: r.y + r.height / 2 };
          });
          await page.touchscreen.tap(exit.x, exit.y);
          const ended = await page.evaluate(() => {
            const box = document.getElementById('ended'), r = box.getBoundingClientRect();
            return { state: document.documentElement.dataset.state, windowShown: !document.getElementById('Form1').hidden,
              shown: !box.hidden, x: r.x, y: r.y, width: r.width, text: box.innerText };
          });
          assert.equal(ended.state, 'ended');
          assert.equal(ended.windowShown, false, 'the window is gone');
          assert.ok(ended.shown && ended.x >= 0 && ended.x + ended.width <= phone.width, 'in its place, on the screen');
          assert.match(ended.text, /has ended/);
          const again = await page.$eval('#ended button', (b) => {
            const r = b.getBoundingClientRect();
            return { x: r.x + r.width / 2, y: r.y + r.height / 2, text: b.textContent };
          });
          assert.equal(again.text, 'Start again');
          await Promise.all([page.waitForNavigation({ waitUntil: 'load' }), page.touchscreen.tap(again.x, again.y)]);
          await page.waitForSelector('html[data-state="ready"]', { timeout: 10000 });
          assert.deepEqual(await values(), fresh, 'a fresh window');
          assert.equal(await page.$eval('#Form1', (f) => !f.hidden), true);
          assert.deepEqual(errors, []);
        } finally {
          await page.close();
        }
      });
    }
  });

  describe("a desktop browser's window made smaller", () => {
    it('fits the window below 100 % and shows it at 100 % again when there is room', async () => {
      const desk = devices[5];
      const window = desktop('vantrel', 'window.json');
      const { page, errors } = await openOn(desk, 'vantrel');
      try {
        const width = () => page.$eval('#Form1', (f) => f.offsetWidth);
        assert.equal(await width(), window.width);
        await setDevice(page, { ...desk, width: 500, height: 600 });
        await painted(page);
        const small = await width();
        assert.ok(small <= 500 - ROOM.width && small > window.width / 2, `fitted to 500 px (${small} px)`);
        await setDevice(page, desk);
        await painted(page);
        assert.equal(await width(), window.width);
        assert.deepEqual(errors, []);
      } finally {
        await page.close();
      }
    });
  });

  // The clicks of taps in a window kept from the program (so that Exit does
  // not end it), and the focus after them.
  async function keepClicks(page) {
    await page.evaluate(() => {
      window.tapped = [];
      window.addEventListener('click', (e) => {
        if (e.target.closest && e.target.closest('#Form1, .rfl-window')) {
          window.tapped.push(e.target.id);
          e.stopImmediatePropagation();
          e.preventDefault();
        }
      }, { capture: true });
    });
  }
  const tapped = (page) => page.evaluate(() => ({ tapped: window.tapped, focus: document.activeElement?.id || '' }));

  describe('taps where the page stands its elements in the tab order', () => {
    // Vantrel's Exit stands over the probe's slide: its element comes before
    // the slide's in the page (the tab order) and is drawn above it (the
    // table's order), as a tap takes it.
    it("a tap where two controls overlap hits the one drawn on top: Vantrel's Exit over the slide", touchOnly(engine), async () => {
      const { page, errors } = await openOn(phone, 'vantrel');
      try {
        await keepClicks(page);
        const at = await page.evaluate(() => {
          const ids = [...document.getElementById('Form1').children].map((e) => e.id);
          const a = document.getElementById('cmdExit').getBoundingClientRect();
          const b = document.getElementById('Slide').getBoundingClientRect();
          const x = (Math.max(a.left, b.left) + Math.min(a.right, b.right)) / 2;
          const y = (Math.max(a.top, b.top) + Math.min(a.bottom, b.bottom)) / 2;
          return { x, y, overlap: a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom,
            before: ids.indexOf('cmdExit') < ids.indexOf('Slide'), drawn: document.elementFromPoint(x, y)?.id };
        });
        assert.ok(at.overlap && at.before, 'Exit over the slide, its element before the slide\'s');
        assert.equal(at.drawn, 'cmdExit', 'drawn on top');
        await page.touchscreen.tap(at.x, at.y);
        assert.deepEqual((await tapped(page)).tapped, ['cmdExit']);
        assert.deepEqual(errors, []);
      } finally {
        await page.close();
      }
    });

    // A finger held still on a control opens the window's menu there, as on
    // the window's background; the lift that ends the press taps nothing.
    it("a long press on a control opens the menu and taps nothing: Vantrel's Exit", touchOnly(engine), async () => {
      const { page, errors } = await openOn(phone, 'vantrel');
      try {
        await keepClicks(page);
        const exit = await page.$eval('#cmdExit', (b) => { const r = b.getBoundingClientRect(); return { x: r.x + r.width / 2, y: r.y + r.height / 2 }; });
        await page.touchscreen.touchStart(exit.x, exit.y);
        await new Promise((done) => setTimeout(done, 800));
        await page.touchscreen.touchEnd();
        await painted(page);
        assert.equal(await page.$eval('#menu', (m) => !m.hidden), true, 'the menu open');
        assert.deepEqual((await tapped(page)).tapped, [], 'Exit not tapped');
        assert.deepEqual(errors, []);
      } finally {
        await page.close();
      }
    });

    // A field's note stands beside it once the field is left with a comma:
    // a tap on the note goes where it would without the note.
    it("a field's note takes no tap: a tap on Travel's note beside |Γ| hits the control nearest to it", touchOnly(engine), async () => {
      const { page, errors } = await openOn(phone, 'travel');
      try {
        await type(page, 'magGamma', '0,5', { touch: true });
        const speed = await page.$eval('#Speed', (e) => { const r = e.getBoundingClientRect(); return { x: r.x + r.width / 2, y: r.y + r.height / 2 }; });
        await page.touchscreen.tap(speed.x, speed.y);
        await painted(page);
        const note = await page.$eval('#magGammaNote', (n) => {
          const r = n.getBoundingClientRect();
          return { x: r.x + r.width / 2, y: r.y + r.height / 2, text: n.textContent, width: r.width };
        });
        assert.ok(note.text !== '' && note.width > 0, 'the note stands');
        const targets = (await controlsOf(page)).filter((c) => c.kind !== 'other' && !c.disabled);
        const near = targets.map((c) => ({ c, d: distance(c, note.x, note.y) })).filter((t) => t.d <= REACH)
          .sort((a, b) => a.d - b.d);
        assert.ok(near.length > 0 && (near.length === 1 || near[1].d > near[0].d + 0.5), 'one control nearest the note');
        await keepClicks(page);
        await page.evaluate(() => document.activeElement?.blur());
        await page.touchscreen.tap(note.x, note.y);
        const got = await tapped(page);
        if (near[0].c.kind === 'button') assert.deepEqual(got.tapped, [near[0].c.name]);
        else assert.equal(got.focus, near[0].c.name);
        assert.deepEqual(errors, []);
      } finally {
        await page.close();
      }
    });
  });

  // The page's menu zooms in the page's steps, below 100 % too, and offers
  // none the screen cannot hold; its Fit to screen is kept as a fit, which
  // fits again on the next visit, on any screen.
  describe("the page's zoom in its menu", () => {
    it('offers the steps below 100 % on a phone and keeps Fit to screen as a fit', touchOnly(engine), async () => {
      const window = desktop('vantrel', 'window.json');
      const { page, errors } = await openOn(phone, 'vantrel');
      try {
        const width = () => page.$eval('#Form1', (f) => f.offsetWidth);
        const kept = () => page.evaluate(() => localStorage.getItem('rflineteaching.vantrel.zoom'));
        const fitted = await width();
        assert.ok(fitted < window.width * 0.67, `fitted below 67 % (${fitted} px)`);
        const menu = async () => {
          await page.$eval('#Form1', (f) => f.dispatchEvent(new MouseEvent('contextmenu', { bubbles: true, cancelable: true, clientX: 20, clientY: 20 })));
          await page.waitForSelector('#menu:not([hidden])');
          return page.$$eval('#menu .steps .entry', (es) => es.map((e) => `${e.querySelector('.text').textContent}|${e.disabled ? 'off' : 'on'}`));
        };
        assert.deepEqual(await menu(), ['50 %|on', '67 %|off', '75 %|off', '90 %|off', '100 %|off', '125 %|off', '150 %|off',
          '200 %|off', '250 %|off', '300 %|off', 'Fit to screen|on']);
        const choose = async (caption) => {
          await page.$$eval('#menu .entry', (all, c) => all.find((e) => e.querySelector('.text').textContent === c).click(), caption);
          await painted(page);
        };
        await choose('50 %');
        assert.ok(Math.abs(await width() - window.width / 2) <= 1, 'at 50 %');
        assert.equal(await kept(), '50');
        await menu();
        await choose('Fit to screen');
        assert.equal(await width(), fitted, 'fitted again');
        assert.equal(await kept(), 'fit', 'the choice kept, not a percent that names no step');
        await page.reload({ waitUntil: 'load' });
        await page.waitForSelector('html[data-state="ready"]', { timeout: 10000 });
        await painted(page);
        assert.equal(await width(), fitted, 'the next visit fitted');
        // On a desktop's screen the kept fit is the largest step that fits.
        const desk = devices[5];
        await setDevice(page, desk);
        await page.reload({ waitUntil: 'load' });
        await page.waitForSelector('html[data-state="ready"]', { timeout: 10000 });
        await painted(page);
        const largest = Math.max(...STEPS.filter((p) => window.width * p / 100 + ROOM.width <= desk.width &&
          window.height * p / 100 + ROOM.height <= desk.height));
        assert.ok(Math.abs(await width() - window.width * largest / 100) <= 1, `fitted at ${largest} % on the desktop`);
        assert.deepEqual(errors, []);
      } finally {
        await page.close();
      }
    });
  });

  // The lab exercise on a touch screen by taps alone: the Menu button below
  // the window, the menu's entries, the list, the probe's buttons and the
  // dialogs' OK, with the touch keyboard only for the seed and the answer.
  describe('the lab exercise by taps alone', () => {
    // Seed 42's first hidden load, as `vantrel --exercise 42 --answers` prints it: 0 - j131 ohms.
    const SEED = '42', TRUE_LOAD = '0-j131';

    // A tap at the centre of the element the selector names (the one whose
    // text is text, when given), which must be on the screen, as a finger
    // reaches it without scrolling.
    async function tapOn(page, device, selector, text = null) {
      const what = text === null ? selector : `"${text}" in ${selector}`;
      const at = await page.evaluate((sel, t) => {
        const e = [...document.querySelectorAll(sel)].find((x) => !x.disabled &&
          (t === null || (x.querySelector('.text') || x).textContent === t));
        if (!e) return null;
        const r = e.getBoundingClientRect();
        return { x: r.x + r.width / 2, y: r.y + r.height / 2 };
      }, selector, text);
      assert.ok(at, `${what} on the page`);
      assert.ok(at.x >= 0 && at.x < device.width && at.y >= 0 && at.y < device.height,
        `${what} on the screen, at (${at.x.toFixed(1)}, ${at.y.toFixed(1)})`);
      await page.touchscreen.tap(at.x, at.y);
      await painted(page);
    }
    const dialog = (page) => page.evaluate(() => {
      const d = document.getElementById('dialog');
      return d.hidden ? null : { title: d.querySelector('.title').textContent, text: d.querySelector('.body').textContent,
        typing: document.activeElement === d.querySelector('.answer') };
    });

    for (const device of devices.filter((d) => d.hasTouch)) {
      it(`${device.name}: the seed, Unknown 1, the probe and the answer, graded`, touchOnly(engine), async () => {
        const { page, errors } = await openOn(device, 'vantrel');
        try {
          const fromMenu = async (caption) => {
            await tapOn(page, device, '#menu-button');
            assert.equal(await page.$eval('#menu', (m) => !m.hidden), true, 'the menu open');
            await tapOn(page, device, '#menu .entry', caption);
            const d = await dialog(page);
            assert.ok(d?.typing, `"${caption}" asks, the touch keyboard up (${JSON.stringify(d)})`);
          };
          await fromMenu('Exercise with hidden loads\u2026');
          await page.keyboard.type(SEED);
          await tapOn(page, device, '#dialog .ok');
          assert.equal(await dialog(page), null, 'the question closed');
          assert.deepEqual(await page.$$eval('#Load .option', (os) => os.map((o) => o.textContent)),
            ['Unknown 1', 'Unknown 2', 'Unknown 3', 'Unknown 4', 'Unknown 5']);

          await tapOn(page, device, '#Load .option', 'Unknown 1');
          assert.equal(await page.$eval('#Load [aria-selected="true"]', (o) => o.textContent), 'Unknown 1');
          for (const [button, position] of [['incCM', '21'], ['incMM', '21.1'], ['incMM', '21.2']]) {
            await tapOn(page, device, `#${button}`);
            assert.equal((await page.$eval('#PositionVar', (f) => f.value)).trim(), position, `after #${button}`);
          }

          await fromMenu('Answer for this load\u2026');
          await page.keyboard.type(TRUE_LOAD);
          await tapOn(page, device, '#dialog .ok');
          const told = await dialog(page);
          assert.equal(told?.title, 'Unknown 1');
          assert.match(told.text, /lies [0-9.]+ from the true load .*very close\./);
          await tapOn(page, device, '#dialog .close');
          assert.equal(await dialog(page), null, 'the message closed');
          assert.deepEqual(errors, []);
        } finally {
          await page.close();
        }
      });
    }
  });

}, {
  webkit: 'WebKit\'s driver shows every page in the one window of its browser, its size and device pixel ratio set when ' +
    'it starts, and has no touch screen (a tap comes as the mouse\'s): no device can be emulated there',
});
