// The ways to the window's menu besides the right click: the Menu button
// below each page's window and on a lab window's caption bar (clicked and
// tapped), a finger held still on the window (a long press, as the driver's
// touches), and the keyboard inside the open menu with the focus back where
// it was. None of it moves a pixel of the window.
import { describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { box, eachEngine, focused, open, painted, programs, seen, skipIn } from './harness.mjs';

const menuOpen = (page) => page.$eval('#menu', (m) => !m.hidden);
const menuEntry = (page) => page.evaluate(() => {
  const e = document.activeElement;
  return e && e.closest('#menu') ? e.querySelector('.text').textContent : null;
});
const entries = (page) => page.$$eval('#menu .entry:not(:disabled) .text', (es) => es.map((e) => e.textContent));

// A touch at (x, y) held for ms, moved by (dx, dy) halfway, then lifted
// (the driver's touches: CDP's in Chromium, WebDriver BiDi's in Firefox).
async function hold(page, x, y, ms, { dx = 0, dy = 0 } = {}) {
  await page.touchscreen.touchStart(x, y);
  await new Promise((r) => setTimeout(r, ms / 2));
  if (dx || dy) await page.touchscreen.touchMove(x + dx, y + dy);
  await new Promise((r) => setTimeout(r, ms / 2));
  await page.touchscreen.touchEnd();
  await painted(page);
}

eachEngine((engine, shared) => {

  for (const program of programs) {
    describe(program, () => {
      it('opens the menu from its button by click and by tap, outside the window\'s pixels', async () => {
        const { page, errors, requests } = await open(shared.browser, program);
        try {
          const form = await box(page, 'Form1');
          const button = await box(page, 'menu-button');
          // Outside the window's box, below it, and a target of at least 24 x 24 CSS px.
          assert.ok(button.y >= form.y + form.height, 'below the window');
          assert.ok(button.width >= 24 && button.height >= 24, `${button.width} x ${button.height}`);
          await page.mouse.click(button.x + button.width / 2, button.y + button.height / 2);
          await painted(page);
          assert.equal(await menuOpen(page), true);
          const all = await entries(page);
          assert.ok(all.includes('About') || all.some((t) => /About/.test(t)), all.join('|'));
          await page.keyboard.press('Escape');
          await painted(page);
          assert.equal(await menuOpen(page), false);
          await page.touchscreen.tap(button.x + button.width / 2, button.y + button.height / 2);
          await painted(page);
          assert.equal(await menuOpen(page), true);
          await page.keyboard.press('Escape');
          assert.deepEqual(errors, []);
          assert.deepEqual(await seen(page, requests), []);
        } finally {
          await page.close();
        }
      });

      it('opens the menu by a long press on the window, not by a short tap or a moving finger', skipIn(engine, {
        webkit: 'WebKitGTK under an X server without a touch screen has no touch events: its driver delivers a touch ' +
          'as the mouse (pointerType "mouse"), which a long press does not listen to',
      }), async () => {
        const { page, errors } = await open(shared.browser, program);
        try {
          const form = await box(page, 'Form1');
          // A point of the window's own background, away from every control.
          const x = form.x + 3, y = form.y + 3;
          await hold(page, x, y, 150);
          assert.equal(await menuOpen(page), false, 'a short tap');
          await hold(page, x, y, 700, { dx: 30 });
          assert.equal(await menuOpen(page), false, 'a finger that moved');
          await hold(page, x, y, 700);
          assert.equal(await menuOpen(page), true, 'a long press');
          // The lift that ended the press chose nothing: the menu is still open.
          await painted(page);
          assert.equal(await menuOpen(page), true);
          assert.deepEqual(errors, []);
        } finally {
          await page.close();
        }
      });

      it('walks the menu with the arrow keys and closes it with Escape, the focus back where it was', async () => {
        const { page, errors } = await open(shared.browser, program);
        try {
          const at = async () => (await focused(page)) || page.evaluate(() => document.activeElement.id);
          // Shift+F10 and the menu key open the menu through the browser's own
          // contextmenu event, which only Chromium's driver's keys bring about:
          // elsewhere the keyboard opens it with Enter on its Menu button.
          const browserMenuKeys = engine === 'chromium';
          const openByKeyboard = async (menuKey) => {
            if (browserMenuKeys && menuKey) {
              await page.keyboard.press('ContextMenu');
            } else if (browserMenuKeys) {
              await page.keyboard.down('Shift');
              await page.keyboard.press('F10');
              await page.keyboard.up('Shift');
            } else {
              await page.keyboard.press('Enter');
            }
            await painted(page);
          };
          // Tab to the window's first control that is no field (a field's
          // Shift+F10 gives the field's own edit menu), or to the Menu button.
          for (let i = 0; i < 60; i++) {
            await page.keyboard.press('Tab');
            if (await page.evaluate((button) => (button ? document.activeElement.id === 'menu-button'
              : document.activeElement.tagName !== 'INPUT'), !browserMenuKeys)) break;
          }
          const before = await at();
          assert.notEqual(before, '');
          await openByKeyboard(false);
          assert.equal(await menuOpen(page), true);
          const all = await entries(page);
          assert.equal(await menuEntry(page), all[0]);
          await page.keyboard.press('ArrowDown');
          assert.equal(await menuEntry(page), all[1]);
          await page.keyboard.press('End');
          assert.equal(await menuEntry(page), all[all.length - 1]);
          await page.keyboard.press('ArrowDown');
          assert.equal(await menuEntry(page), all[0], 'round from the last to the first');
          await page.keyboard.press('ArrowUp');
          assert.equal(await menuEntry(page), all[all.length - 1]);
          await page.keyboard.press('Home');
          assert.equal(await menuEntry(page), all[0]);
          await page.keyboard.press('Escape');
          await painted(page);
          assert.equal(await menuOpen(page), false);
          assert.equal(await at(), before);
          // The menu key does as Shift+F10; Enter chooses the entry with the focus.
          await openByKeyboard(true);
          assert.equal(await menuOpen(page), true);
          const help = all.findIndex((t) => /Help/.test(t));
          assert.ok(help >= 0, all.join('|'));
          for (let i = 0; i < help; i++) await page.keyboard.press('ArrowDown');
          await page.keyboard.press('Enter');
          await painted(page);
          assert.equal(await menuOpen(page), false);
          assert.equal(await page.$eval('#dialog', (d) => !d.hidden && !!d.querySelector('iframe.help')), true);
          assert.deepEqual(errors, []);
        } finally {
          await page.close();
        }
      });
    });
  }

  describe('the windows beside the first', () => {
    it('puts a Menu button on a lab window\'s caption bar that opens that window\'s menu', async () => {
      const { page, errors } = await open(shared.browser, 'vantrel');
      try {
        const b = await box(page, 'menu-button');
        await page.mouse.click(b.x + b.width / 2, b.y + b.height / 2);
        await page.waitForSelector('#menu:not([hidden])');
        const record = await page.$$eval('#menu .entry', (es) => {
          const r = es.find((e) => e.textContent.includes('Record a sweep')).getBoundingClientRect();
          return { x: r.x + r.width / 2, y: r.y + r.height / 2 };
        });
        await page.mouse.click(record.x, record.y);
        await page.waitForFunction(() => !document.getElementById('SweepWindow').closest('[hidden]'));
        const caption = await page.$eval('#SweepWindow', (w) => w.parentElement.querySelector('.rfl-caption')
          .getBoundingClientRect().toJSON());
        const own = await box(page, 'SweepWindow-menu-button');
        assert.ok(own.y >= caption.y && own.y + own.height <= caption.y + caption.height + 0.5, 'on the caption bar');
        await page.mouse.click(own.x + own.width / 2, own.y + own.height / 2);
        await painted(page);
        assert.equal(await menuOpen(page), true);
        // The sweep window's menu: its pictures are the sweep's plot.
        const menu = await entries(page);
        assert.ok(menu.length > 0);
        await page.keyboard.press('Escape');
        assert.deepEqual(errors, []);
      } finally {
        await page.close();
      }
    });
  });

  // For a student's eye: the page with its Menu button on a phone and on a laptop.
  describe('screens', () => {
    for (const [name, viewport] of [['phone', { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true }],
      ['laptop', { width: 1366, height: 768, deviceScaleFactor: 1, hasTouch: false }]]) {
      it(`shows the Menu button on a ${name}`, skipIn(engine, viewport.deviceScaleFactor === 1 ? {} : {
        webkit: 'a WebKit browser\'s device pixel ratio is GTK\'s scale, set when it starts: a page cannot take a phone\'s',
      }), async () => {
        const { page } = await open(shared.browser, 'vantrel');
        try {
          await page.setViewport(viewport);
          await painted(page);
          const b = await box(page, 'menu-button');
          assert.ok(b.width >= 24 && b.height >= 24);
          if (process.env.RFL_SHOTS) await page.screenshot({ path: `${process.env.RFL_SHOTS}/menu-button-${name}.png` });
        } finally {
          await page.close();
        }
      });
    }
  });
});
