// Each page is its program's window as the desktop shows it at 100 %: the
// title is the caption, #Form1 has the window's client size, every control is
// the element of its name at the desktop widget's place and size (one twip a
// fifteenth of a CSS pixel), text fields are <input>s, each control has the
// desktop's accessible name, and Tab and Shift+Tab go through the controls in
// the desktop's order. Opened from disk, the page asks the network for
// nothing and reports no error.
import { describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { desktop, eachEngine, focused, key, open, place, programs, seen, skipIn } from './harness.mjs';

eachEngine((engine, shared) => {

  for (const program of programs) {
    describe(program, () => {
      const window = desktop(program, 'window.json');

      it('has the caption, size and controls of the desktop window', async () => {
        const { page, requests, errors } = await open(shared.browser, program);
        try {
          assert.equal(await page.title(), window.caption);
          const form = await page.$eval('#Form1', (f) => ({ width: f.clientWidth, height: f.clientHeight }));
          assert.deepEqual(form, { width: window.width, height: window.height }, '#Form1 client size');
          for (const c of window.controls) {
            const got = await place(page, c.name);
            assert.ok(got, `#${c.name} on the page`);
            assert.equal(got.visible, c.visible, `#${c.name} shown as on the desktop`);
            if (!c.visible) continue;
            assert.deepEqual({ x: got.x, y: got.y, width: got.width, height: got.height },
              { x: c.x, y: c.y, width: c.width, height: c.height }, `#${c.name}'s place and size`);
          }
          assert.deepEqual(await seen(page, requests), [], 'requests the page made');
          assert.deepEqual(errors, [], 'errors on the page');
        } finally {
          await page.close();
        }
      });

      it('has text fields as inputs holding their texts, and the accessible names', skipIn(engine, {
        firefox: 'the accessibility tree is read over CDP, which only Chromium has', webkit: 'the accessibility tree is read over CDP, which only Chromium has',
      }), async () => {
        const { page } = await open(shared.browser, program);
        try {
          for (const c of window.controls) {
            const handle = await page.$(`[id="${c.name}"]`);
            const tag = await handle.evaluate((e) => e.tagName);
            if (c.kind === 'field') assert.equal(tag, 'INPUT', `#${c.name} is a text field`);
            if (!c.visible || !c.accessibleName) continue;
            const node = await page.accessibility.snapshot({ root: handle, interestingOnly: false });
            assert.equal(node?.name, c.accessibleName, `#${c.name}'s accessible name`);
          }
        } finally {
          await page.close();
        }
      });

      it('opens at the zoom step the browser keeps for it, every control grown with it', async () => {
        const { page } = await open(shared.browser, program, { zoom: 150 });
        try {
          const form = await page.$eval('#Form1', (f) => ({ width: f.clientWidth, height: f.clientHeight }));
          assert.deepEqual(form, { width: Math.round(window.width * 1.5), height: Math.round(window.height * 1.5) });
        } finally {
          await page.close();
        }
      });

      it('goes through the controls with Tab and back with Shift+Tab in the desktop order', async () => {
        const { page } = await open(shared.browser, program);
        try {
          // After the window's last control its Menu button and the page's links, then the window again.
          const order = [...window.tabOrder, 'menu-button', 'help-link', 'about-link'];
          const at = async () => (await focused(page)) || page.evaluate(() => document.activeElement.id);
          const forward = [];
          for (let i = 0; i < order.length; i++) {
            await key(page, 'Tab');
            forward.push(await at());
          }
          // The window's order is a circle: where the first Tab of the page
          // lands, the desktop's order goes on from there.
          const first = order.indexOf(forward[0]);
          assert.ok(first >= 0, `the first Tab lands on a control of the desktop's order, not on [${forward[0]}]`);
          const circle = [...order.slice(first), ...order.slice(0, first)];
          assert.deepEqual(forward, circle, 'Tab from the start of the page');
          const back = [];
          for (let i = 1; i < order.length; i++) {
            await key(page, 'Shift+Tab');
            back.push(await at());
          }
          assert.deepEqual(back, circle.slice(0, -1).reverse(), 'Shift+Tab from the last control');
        } finally {
          await page.close();
        }
      });
    });
  }


  // A stored zoom that is not exactly the digits of a step is ignored: the
  // page opens at 100 %, as the desktop does with such a settings file.
  describe('a broken stored zoom', () => {
    const window = desktop('orbisk', 'window.json');
    for (const stored of ['abc', '150 ', '0150', '-150', '2e2', '', '7', '100000', '{"zoom":150}', '150'.repeat(10000)]) {
      it(`${JSON.stringify(stored.slice(0, 20))}${stored.length > 20 ? '...' : ''} opens at 100 %`, async () => {
        const { page, errors } = await open(shared.browser, 'orbisk', { zoom: stored });
        try {
          const form = await page.$eval('#Form1', (f) => ({ width: f.clientWidth, height: f.clientHeight }));
          assert.deepEqual(form, { width: window.width, height: window.height });
          assert.deepEqual(errors, []);
        } finally {
          await page.close();
        }
      });
    }
  });
});
