// Help and About in the page as on the desktop: F1 opens the program's help
// page, the same text as the help file the desktop shows, under the desktop
// help window's title; About, chosen in the menu of a right click on the
// window, says what the desktop's About says, the version included. The
// page asks the network for nothing meanwhile.
import { describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { desktop, eachEngine, open, painted, programs, root, seen } from './harness.mjs';

eachEngine((engine, shared) => {

  // The text a browser shows of a page, its lines trimmed and blank ones left out.
  const lines = (text) => text.split('\n').map((l) => l.trim()).filter(Boolean);

  for (const program of programs) {
    describe(program, () => {
      const window = desktop(program, 'window.json');

      it('opens the help page with F1', async () => {
        // The help file as the browser shows it, read first: a page behind
        // another tab is hidden and draws no frames.
        const file = await shared.browser.newPage();
        await file.goto(pathToFileURL(join(root, 'docs', 'help', `${program}.html`)).href);
        const want = lines(await file.evaluate(() => document.body.innerText));
        await file.close();
        const { page, requests, errors } = await open(shared.browser, program);
        try {
          await page.keyboard.press('F1');
          await painted(page);
          const frame = await (await page.waitForSelector('#dialog iframe', { visible: true })).contentFrame();
          await frame.waitForFunction(() => document.body && document.body.innerText.trim().length > 0);
          assert.equal(await page.$eval('#dialog .title', (t) => t.textContent), window.helpTitle);
          assert.deepEqual(lines(await frame.evaluate(() => document.body.innerText)), want);
          assert.deepEqual(await seen(page, requests), [], 'requests the page made');
          assert.deepEqual(errors, [], 'errors on the page');
        } finally {
          await page.close();
        }
      });

      it('says in About what the desktop says', async () => {
        const { page, requests, errors } = await open(shared.browser, program);
        try {
          const form = await page.$eval('#Form1', (f) => {
            const r = f.getBoundingClientRect();
            return { x: r.right - 3, y: r.bottom - 3 };
          });
          await page.mouse.click(form.x, form.y, { button: 'right' });
          await painted(page);
          const about = await page.evaluateHandle(() =>
            [...document.querySelectorAll('[role=menuitem]')].find((e) => e.offsetParent !== null && e.textContent.trim().startsWith('About')));
          assert.ok(await about.evaluate((e) => !!e), 'About in the menu of a right click on the window');
          const b = await about.boundingBox();
          await page.mouse.click(b.x + b.width / 2, b.y + b.height / 2);
          await painted(page);
          const shown = lines(await page.$eval('#dialog .body', (d) => d.innerText));
          for (const line of lines(window.about)) assert.ok(shown.includes(line), `About says "${line}"; it says:\n${shown.join('\n')}`);
          assert.deepEqual(await seen(page, requests), [], 'requests the page made');
          assert.deepEqual(errors, [], 'errors on the page');
        } finally {
          await page.close();
        }
      });
    });
  }
}, {
  webkit: 'the help is read from its frame and About from a menu entry\'s element handle, which the WebKit layer here does not offer',
});
