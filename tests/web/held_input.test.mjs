// Travel's held input in the page: a click on Plot made during a run starts
// the next run when the first ends, and what came after that click waits for
// the end of that second run, in the order it came.
import { after, before, it } from 'node:test';
import assert from 'node:assert/strict';
import { cases, click, fieldText, launch, open, runEnded, type } from './harness.mjs';

let browser;
before(async () => { browser = await launch(); });
after(async () => { await browser?.close(); });

it('a Plot clicked during a run starts the next run, which holds what came after it', async () => {
  const { page, errors } = await open(browser, 'travel');
  try {
    await type(page, 'Speed', '2');
    // The runs' ends, as the page's busy mark shows them.
    await page.evaluate(() => {
      window.runsEnded = 0;
      new MutationObserver((records) => {
        for (const r of records) if (r.oldValue === 'true') window.runsEnded++;
      }).observe(document.documentElement, { attributes: true, attributeFilter: ['data-busy'], attributeOldValue: true });
    });
    const before = await fieldText(page, 'magGamma');
    await click(page, 'cmdPlot');
    await click(page, 'cmdPlot');
    await type(page, 'magGamma', '0.5');
    // The first run is over and the held click has started the second.
    await page.waitForFunction(() => window.runsEnded === 1 && document.documentElement.dataset.busy === 'true',
      { timeout: 10000 });
    assert.equal(await fieldText(page, 'magGamma'), before, 'magGamma during the second run');
    await runEnded(page, cases.travel);
    assert.equal(await page.evaluate(() => window.runsEnded), 2, 'runs');
    assert.equal(await fieldText(page, 'magGamma'), '0.5', 'magGamma once the second run was over');
    assert.deepEqual(errors, []);
  } finally {
    await page.close();
  }
});
