// What keeps a student's work in the pages and what works round the
// engines' and frames' faults: the exercise's seed in the address and its
// caption beside the window and in the title, a Vantrel page copied alone
// saying where Orbisk's page is expected, the window printed with no
// canvas (images of the drawings instead), the list's rows as high as the
// layout says, and a page in a learning platform's sandboxed frame (served
// over HTTP, answered by the driver) saying that it may not save or print there.
import { describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { copyFileSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { choose, chooseMenu, click, eachEngine, open, painted, pagePath, skipIn } from './harness.mjs';

const dialogOf = (where) => where.evaluate(() => {
  const d = document.getElementById('dialog');
  return d.hidden ? null : { title: d.querySelector('.title').textContent, text: d.querySelector('.body').textContent };
});
// The page loaded again, as the browser's reload button does (WebKit's
// driver has no reload of its own): done when the new document is ready.
async function reload(page) {
  await page.evaluate(() => { window.rflOld = true; setTimeout(() => window.location.reload(), 0); });
  await page.waitForFunction(() => !window.rflOld && document.documentElement.dataset.state === 'ready');
}
// The tabs the page opens, counted in the page: window.open's calls that gave a window.
async function countTabs(page) {
  await page.evaluate(() => {
    const open = window.open.bind(window);
    window.rflTabs = 0;
    window.open = (...args) => { const w = open(...args); if (w) window.rflTabs++; return w; };
  });
}
const CAPTION = 'Vantrel version 2.02 (Kestrand Simulator Software)';
const shownMode = (page) => page.evaluate(() => ({
  hash: window.location.hash, title: document.title, caption: document.getElementById('mode')?.textContent ?? null,
}));

eachEngine((engine, shared) => {

  // The tab that page opens next, its address matching url: the opener is
  // known to Chromium's driver only, the address to both.
  const tabOpened = (page, url) => shared.browser.waitForTarget((t) => url.test(t.url()) &&
    (engine !== 'chromium' || t.opener() === page.target()));

  describe('the exercise', () => {
    it('puts the seed asked in the menu into the address, the caption beside the window and in the title', async () => {
      const { page, errors } = await open(shared.browser, 'vantrel');
      try {
        assert.deepEqual(await shownMode(page), { hash: '', title: CAPTION, caption: null });
        const before = await page.$eval('#Form1', (f) => f.getBoundingClientRect().toJSON());
        await chooseMenu(page, 'Exercise with hidden loads\u2026');
        await page.keyboard.type('1234');
        await page.keyboard.press('Enter');
        await painted(page);
        assert.deepEqual(await shownMode(page), { hash: '#exercise=1234', title: `${CAPTION} - Exercise 1234`,
          caption: 'Exercise 1234' });
        // Outside the window: the window stays where and as large as it was.
        assert.deepEqual(await page.$eval('#Form1', (f) => f.getBoundingClientRect().toJSON()), before);
        // Another seed replaces it; a reload starts the same exercise again.
        await chooseMenu(page, 'Exercise with hidden loads\u2026');
        await page.keyboard.type('77');
        await page.keyboard.press('Enter');
        await painted(page);
        assert.equal((await shownMode(page)).hash, '#exercise=77');
        await reload(page);
        assert.deepEqual(await shownMode(page), { hash: '#exercise=77', title: `${CAPTION} - Exercise 77`,
          caption: 'Exercise 77' });
        assert.equal(await page.$eval('#Load .option', (o) => o.textContent), 'Unknown 1');
        assert.deepEqual(errors, []);
      } finally {
        await page.close();
      }
    });

    it('shows the caption of a seed given in the address, and none for a seed refused', async () => {
      for (const [hash, want] of [['exercise=2024', 'Exercise 2024'], ['exercise=12x', null]]) {
        const { page } = await open(shared.browser, 'vantrel', { hash });
        try {
          const got = await shownMode(page);
          assert.equal(got.caption, want, hash);
          assert.equal(got.title, want ? `${CAPTION} - ${want}` : CAPTION, hash);
        } finally {
          await page.close();
        }
      }
    });
  });

  describe('a page copied alone', () => {
    it('says where the page it hands over to is expected, and stays as it is', async () => {
      const dir = mkdtempSync(join(tmpdir(), 'rfl-alone-'));
      copyFileSync(pagePath('vantrel'), join(dir, 'vantrel.html'));
      const { page, errors } = await open(shared.browser, join(dir, 'vantrel.html'));
      try {
        await countTabs(page);
        await choose(page, 'Load', 'Load 17');
        await painted(page);
        await chooseMenu(page, 'Measure the load');
        await click(page, 'FromSweep');
        await painted(page);
        const url = page.url();
        await click(page, 'HandOver');
        await page.waitForFunction(() => !document.getElementById('dialog').hidden, { timeout: 15000 });
        const d = await dialogOf(page);
        assert.match(d.text, /^orbisk\.html was not found beside this page: put it in the same folder/);
        assert.equal(page.url(), url);
        assert.equal(await page.evaluate(() => window.rflTabs), 0, 'no tab opened');
        assert.equal(await page.$$eval('iframe', (fs) => fs.length), 0, 'the probe is gone');
        // The harness's storage set-up runs in the probe's frame too, where the
        // browser's error page has no storage: that one is the harness's, not the page's.
        assert.deepEqual(errors.filter((e) => !/localStorage|about:neterror/.test(e)), []);
      } finally {
        await page.close();
        rmSync(dir, { recursive: true, force: true });
      }
    });
  });

  describe('a browser that opens no tab', () => {
    it('offers a link to the page beside, which opens it, and keeps this page as it is', skipIn(engine, {
      webkit: 'the tab a page opens is seen in the driver\'s targets, which the WebKit driver\'s pages do not have',
    }), async () => {
      const { page, errors } = await open(shared.browser, 'vantrel');
      try {
        await choose(page, 'Load', 'Load 17');
        await painted(page);
        await chooseMenu(page, 'Measure the load');
        await click(page, 'FromSweep');
        await painted(page);
        // As a pop-up blocker does: window.open gives no window.
        await page.evaluate(() => { window.open = () => null; });
        const url = page.url();
        await click(page, 'HandOver');
        await page.waitForFunction(() => !document.getElementById('dialog').hidden, { timeout: 15000 });
        assert.match((await dialogOf(page)).text, /^The browser did not open orbisk\.html in a new tab\./);
        assert.equal(page.url(), url);
        const opened = tabOpened(page, /\/orbisk\.html#/);
        const link = await page.$eval('#dialog a.beside', (a) => {
          const r = a.getBoundingClientRect();
          return { x: r.x + r.width / 2, y: r.y + r.height / 2 };
        });
        await page.mouse.click(link.x, link.y);
        const orbisk = await (await opened).page();
        assert.match(orbisk.url(), /\/orbisk\.html#vswr=4\.7633&min=0\.292$/);
        await orbisk.close();
        assert.equal(await page.$eval('#dialog', (d) => d.hidden), true, 'the message closed with the link');
        assert.equal(await page.$eval('#SwrAtMinimum', (e) => e.value), '4.7633');
        assert.deepEqual(errors, []);
      } finally {
        await page.close();
      }
    });
  });

  describe('the engines', () => {
    for (const [program, drawings] of [['orbisk', ['SC']], ['vantrel', ['Slide']]]) {
      it(`prints ${program}'s window with its drawings as images, no canvas`, async () => {
        const { page, errors } = await open(shared.browser, program);
        try {
          // What the print would show, taken when the browser is asked to
          // print: the page's print rules laid over its screen (no driver
          // but Chromium's emulates the print medium).
          await page.evaluate(() => {
            window.print = () => {
              const printRules = document.createElement('style');
              printRules.textContent = [...document.styleSheets].flatMap((s) => [...s.cssRules])
                .filter((r) => r instanceof CSSMediaRule && r.media.mediaText === 'print')
                .flatMap((r) => [...r.cssRules].map((x) => x.cssText)).join('\n');
              document.head.append(printRules);
              const shown = (e) => getComputedStyle(e).display !== 'none' && !e.closest('[hidden]') &&
                [...e.parentElement ? [e.parentElement] : []].every((p) => getComputedStyle(p).display !== 'none');
              window.__printed = {
                canvases: [...document.querySelectorAll('canvas')].filter(shown).map((c) => c.id),
                images: [...document.querySelectorAll('img.print-copy')].filter(shown).map((i) => ({
                  under: i.previousElementSibling.id, loaded: i.complete && i.naturalWidth > 0,
                  box: [i.style.left, i.style.top, i.style.width, i.style.height].join(' '),
                  canvas: ((c) => [c.style.left, c.style.top, c.style.width, c.style.height].join(' '))(i.previousElementSibling),
                })),
              };
              printRules.remove();
            };
          });
          await page.keyboard.down('Control');
          await page.keyboard.press('KeyP');
          await page.keyboard.up('Control');
          await page.waitForFunction(() => window.__printed);
          const printed = await page.evaluate(() => window.__printed);
          assert.deepEqual(printed.canvases, []);
          for (const name of drawings) {
            const img = printed.images.find((i) => i.under === name);
            assert.ok(img, `an image of ${name}`);
            assert.equal(img.loaded, true);
            assert.equal(img.box, img.canvas, 'in the canvas\'s place');
          }
          assert.deepEqual(errors, []);
        } finally {
          await page.close();
        }
      });
    }

    for (const [zoom, row] of [[null, 13], [150, 20]]) {
      it(`lays the termination list's rows ${row} px high at ${zoom || 100} %, whatever the font's metrics`, async () => {
        const { page } = await open(shared.browser, 'vantrel', { zoom });
        try {
          const rows = await page.$$eval('#Load .option', (os) => os.map((o) => o.getBoundingClientRect().height));
          assert.ok(rows.length > 10);
          assert.deepEqual([...new Set(rows)], [row]);
        } finally {
          await page.close();
        }
      });
    }
  });

  describe('a learning platform\'s frame', skipIn(engine, {
    webkit: 'a page\'s frames are reached through the driver\'s frames, which the WebKit driver\'s pages do not have',
  }), () => {
    // The platform's pages answered by the driver itself for an address of
    // the loopback (the browsers' proxy forwards nothing): the lesson in a
    // frame of the sandbox asked for, and the page served over HTTP.
    const base = 'http://127.0.0.1:49999';
    async function serveCourse(page) {
      const pages = { '/vantrel.html': readFileSync(pagePath('vantrel')) };
      await page.setRequestInterception(true);
      page.on('request', (req) => {
        const u = new URL(req.url());
        if (u.origin !== base) {
          req.continue();
        } else if (u.pathname === '/course.html') {
          const sandbox = u.searchParams.get('sandbox');
          req.respond({ status: 200, contentType: 'text/html', body:
            `<!DOCTYPE html><html><body><iframe id="lesson" sandbox="${sandbox}" src="/vantrel.html" ` +
            'width="900" height="600"></iframe></body></html>' });
        } else if (pages[u.pathname]) {
          req.respond({ status: 200, contentType: 'text/html', body: pages[u.pathname] });
        } else {
          req.respond({ status: 404, body: '' });
        }
      });
    }

    for (const c of [
      { sandbox: 'allow-scripts', saving: true, printing: true },
      { sandbox: 'allow-scripts allow-same-origin', saving: true, printing: true },
      { sandbox: 'allow-scripts allow-same-origin allow-downloads allow-modals', saving: false, printing: false },
    ]) {
      it(`says what a frame of sandbox="${c.sandbox}" keeps it from doing, with the way to its own tab`, async () => {
        const page = await shared.browser.newPage();
        try {
          await serveCourse(page);
          await page.goto(`${base}/course.html?sandbox=${encodeURIComponent(c.sandbox)}`, { waitUntil: 'load' });
          const frame = await (await page.$('#lesson')).contentFrame();
          await frame.waitForFunction(() => document.documentElement.dataset.state === 'ready');
          // A download or a print that starts is not this test's business: only whether the page says it is blocked.
          await frame.evaluate(() => {
            window.print = () => { window.__printed = true; };
          });
          const f = await frame.$eval('#Form1', (e) => { const r = e.getBoundingClientRect(); return { x: r.x, y: r.y }; });
          const at = await page.$eval('#lesson', (e) => { const r = e.getBoundingClientRect(); return { x: r.x, y: r.y }; });
          for (const [what, blocked, entry, title] of [['saving', c.saving, 'Save window as PNG\u2026', 'Not saved'],
            ['printing', c.printing, 'Print\u2026', 'Not printed']]) {
            await page.mouse.click(at.x + f.x + 4, at.y + f.y + 4, { button: 'right' });
            await frame.waitForSelector('#menu:not([hidden])');
            const e = await frame.evaluateHandle((text) => [...document.querySelectorAll('#menu .entry')]
              .find((x) => x.querySelector('.text').textContent.startsWith(text.replace('\u2026', ''))), entry);
            assert.ok(await e.evaluate((x) => !!x), `${entry} in the menu`);
            await e.click();
            await painted(frame);
            const d = await dialogOf(frame);
            if (blocked) {
              assert.equal(d?.title, title, what);
              assert.match(d.text, /does not let it (save files|print)\. Open the page in its own tab/);
              const link = await frame.$eval('#dialog a.beside', (a) => a.href);
              assert.equal(link, `${base}/vantrel.html`);
              await frame.click('#dialog .close');
            } else {
              assert.equal(d, null, `${what} is let through`);
            }
            await painted(frame);
          }
          if (!c.printing) assert.equal(await frame.evaluate(() => window.__printed), true);
        } finally {
          await page.close();
        }
      });
    }
  });
});
