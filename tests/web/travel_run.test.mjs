// Travel's run in the page as on the desktop: input made during the run
// waits and is handled after it, in the order it came; a tab hidden during
// the run is not kept busy and, shown again, finishes the same run with the
// desktop's picture and ratio, going on from where it was.
import { it } from 'node:test';
import assert from 'node:assert/strict';
import {
  cases, click, desktop, desktopPicture, differences, eachEngine, fieldText, framedAs, open, runEnded, skipIn, surfacePixels, type,
} from './harness.mjs';

// The desktop's full reflection at Speed 3: its last step's readouts and picture.
const fullReflection = () => {
  const record = desktop('travel', 'a_full_reflection.json');
  return { last: record.at(-1), picture: desktopPicture('travel', `a_full_reflection-${record.length - 1}-Plotbox.png`) };
};

eachEngine((engine, shared) => {

  it('holds what is typed during the run and hands it on, in order, when the run ends', async () => {
    const { page, errors } = await open(shared.browser, 'travel');
    try {
      await type(page, 'Speed', '3');
      await click(page, 'cmdPlot');
      // During the run: a click into a field and a new value typed there.
      await type(page, 'magGamma', '0.5');
      const during = await fieldText(page, 'magGamma');
      const stillRunning = (await fieldText(page, 'VoltSWR')) === '';
      await runEnded(page, cases.travel);
      const { last } = fullReflection();
      // The run was the one that was asked for, with the reflection of 1.
      assert.equal(await fieldText(page, 'VoltSWR'), last.texts.VoltSWR, 'the run\'s ratio');
      if (stillRunning) assert.equal(during, '1', 'magGamma while the run went on');
      assert.equal(await fieldText(page, 'magGamma'), '0.5', 'magGamma once the held keys were handed on');
      assert.deepEqual(errors, []);
    } finally {
      await page.close();
    }
  });

  it('finishes a run hidden on the way without being kept busy, as on the desktop', skipIn(engine, {
    firefox: 'the page\'s work is measured with CDP\'s performance metrics, which only Chromium has',
    webkit: 'the page\'s work is measured with CDP\'s performance metrics, which only Chromium has',
  }), async () => {
    const { page, errors } = await open(shared.browser, 'travel');
    const other = await shared.browser.newPage();
    try {
      await page.bringToFront();
      await type(page, 'Speed', '3');
      await click(page, 'cmdPlot');
      const session = await page.createCDPSession();
      await session.send('Performance.enable');
      const busy = async () => (await session.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value;
      // Another tab in front: this one is hidden for a while.
      await other.bringToFront();
      assert.equal(await page.evaluate(() => document.visibilityState), 'hidden');
      const before = await busy();
      await new Promise((r) => setTimeout(r, 1500));
      const hiddenWork = (await busy()) - before;
      await page.bringToFront();
      await runEnded(page, cases.travel);
      // A page that spun while hidden would have worked most of that time.
      assert.ok(hiddenWork < 0.5, `the hidden page worked ${hiddenWork.toFixed(3)} s of 1.5 s`);
      const { last, picture } = fullReflection();
      assert.equal(await fieldText(page, 'VoltSWR'), last.texts.VoltSWR, 'the run\'s ratio');
      const got = await surfacePixels(page, 'Plotbox');
      const diff = differences(framedAs(picture, got), got);
      assert.equal(diff.count, 0, `Plotbox differs from the desktop's outside text: ${diff.sizes ?? diff.first.join('; ')}`);
      assert.deepEqual(errors, []);
    } finally {
      await other.close();
      await page.close();
    }
  });

  // The run's clock stops while the tab is hidden: shown again, the run goes on
  // from the frame where it stopped and takes the rest of its time, rather than
  // catching up at once with the frames that fell due while it was hidden.
  it('goes on where it was after a hidden tab, taking the rest of its time', skipIn(engine, {
    webkit: 'WebKit\'s driver opens each page in a window of its own (a tab behind another draws nothing at all there): no page hides another',
  }), async () => {
    const { page, errors } = await open(shared.browser, 'travel');
    const other = await shared.browser.newPage();
    try {
      await page.bringToFront();
      // At the medium pace one period of 100 frame steps lasts 2 s.
      const runMs = 2000;
      await type(page, 'Speed', '2');
      const started = Date.now();
      await click(page, 'cmdPlot');
      await new Promise((r) => setTimeout(r, 200));
      await other.bringToFront();
      const hidden = Date.now();
      assert.equal(await page.evaluate(() => document.visibilityState), 'hidden');
      await new Promise((r) => setTimeout(r, 1500));
      await page.bringToFront();
      const shown = Date.now();
      await page.waitForFunction(() => document.documentElement.dataset.busy === 'false', { polling: 20, timeout: 20000 });
      const rest = Date.now() - shown;
      // Before the tab was hidden the run had gone on for at most hidden - started;
      // a run that counted the hidden time too would end about 1.5 s sooner.
      const least = runMs - (hidden - started) - 300;
      assert.ok(rest >= least, `the run ended ${rest} ms after the tab showed again, expected at least ${least} ms`);
      assert.deepEqual(errors, []);
    } finally {
      await other.close();
      await page.close();
    }
  });
});
