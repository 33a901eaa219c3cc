// The menu of a right click: over a text field the field's own edit menu
// (the browser's: cut, copy, paste), as a desktop field gives its own;
// anywhere else in the window, on a drawing or a caption, the window's menu.
import { describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { box, eachEngine, open, painted, seen } from './harness.mjs';

eachEngine((engine, shared) => {

  // Per program: where to right-click, and whose menu comes: 'field' (the
  // browser's own) or 'window'. Typed fields and readouts alike.
  const cases = {
    vantrel: { PositionVar: 'field', VSWR: 'field', Slide: 'window', Label2: 'window' },
    orbisk: { Realvalue: 'field', ValVSWR: 'field', SC: 'window', LabelReal: 'window' },
    travel: { Speed: 'field', VoltSWR: 'field', Plotbox: 'window', Label1: 'window' },
  };

  for (const [program, targets] of Object.entries(cases)) {
    describe(program, () => {
      it('gives a field its own menu and the window its menu elsewhere', async () => {
        const { page, requests, errors } = await open(shared.browser, program);
        try {
          // Whether the page kept the browser's menu from showing.
          await page.evaluate(() => window.addEventListener('contextmenu', (e) => { window.__kept = e.defaultPrevented; }));
          for (const [name, want] of Object.entries(targets)) {
            await page.keyboard.press('Escape');
            await painted(page);
            await page.evaluate(() => { window.__kept = undefined; });
            const b = await box(page, name);
            await page.mouse.click(b.x + b.width / 2, b.y + b.height / 2, { button: 'right' });
            await painted(page);
            const got = await page.evaluate(() => ({
              kept: window.__kept,
              windowMenu: !document.getElementById('menu').hidden,
            }));
            assert.equal(got.kept, want === 'window', `${name}: the browser's own menu kept from showing`);
            assert.equal(got.windowMenu, want === 'window', `${name}: the window's menu open`);
          }
          assert.deepEqual(await seen(page, requests), [], 'requests the page made');
          assert.deepEqual(errors, [], 'errors on the page');
        } finally {
          await page.close();
        }
      });
    });
  }
});
