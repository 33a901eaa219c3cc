// The pages as a screen reader and a keyboard meet them: axe-core, in
// Chromium, finds no serious or critical fault on any page, in its menu, in any of its
// boxes (help, About, the licence, a question, the end) or lab windows; in each engine, each readout a
// handler changes reaches the page's polite live region in the core's words,
// and what the student types is not read back; the drawings' descriptions
// follow what they show; the keyboard's focus ring is 2 px and shows only for
// the keyboard; a modal box keeps the focus until it closes and gives it back.
import { describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { AxePuppeteer } from '@axe-core/puppeteer';
import { choose, chooseMenu, click, eachEngine, fieldText, key, open, openMenu, painted, skipIn, type } from './harness.mjs';

// axe's serious and critical findings, each with the elements it names.
async function serious(page) {
  const results = await new AxePuppeteer(page).analyze();
  return results.violations.filter((v) => v.impact === 'serious' || v.impact === 'critical')
    .map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`);
}
const spoken = (page) => page.$eval('#announce', (e) => e.textContent);
const description = (page, id) => page.$eval(`[id="${id}"]`, (e) => e.getAttribute('aria-description'));
const activeId = (page) => page.evaluate(() => document.activeElement && document.activeElement.id);

// What is opened before axe looks: each program's boxes and lab windows.
const looks = {
  vantrel: [['Record a sweep', '#SweepWindow'], ['Measure the load', '#MeasureWindow'],
    ['Exercise with hidden loads\u2026', '#dialog']],
  orbisk: [['Load from VSWR and minimum\u2026', '#MeasuredLoad']],
  travel: [],
};

// The axe-core check is made in Chromium; why not in the others.
const axeElsewhere = {
  firefox: 'axe-core is run in Chromium: over Firefox\'s WebDriver BiDi, @axe-core/puppeteer fails in the help\'s frame',
  webkit: 'axe-core is run in Chromium: @axe-core/puppeteer needs puppeteer\'s frames and CDP, which the WebKit layer here does not offer',
};

eachEngine((engine, shared) => {
  for (const program of ['vantrel', 'orbisk', 'travel']) {
    describe(`${program}: axe-core`, skipIn(engine, axeElsewhere), () => {
      it('finds nothing serious on the page as it opens', async () => {
        const { page } = await open(shared.browser, program);
        try {
          assert.deepEqual(await serious(page), []);
        } finally {
          await page.close();
        }
      });
      if (program === 'vantrel') {
        it('finds nothing serious with a termination chosen (its entry white on the list\'s blue)', async () => {
          const { page } = await open(shared.browser, program);
          try {
            await choose(page, 'Load', 'WO3');
            await painted(page);
            assert.deepEqual(await serious(page), []);
          } finally {
            await page.close();
          }
        });
      }
      it('finds nothing serious in the window\'s menu', async () => {
        const { page } = await open(shared.browser, program);
        try {
          await openMenu(page);
          assert.deepEqual(await serious(page), []);
        } finally {
          await page.close();
        }
      });
      it('finds nothing serious in the help, About and the licence', async () => {
        const { page } = await open(shared.browser, program);
        try {
          await page.keyboard.press('F1');
          await page.waitForSelector('#dialog:not([hidden]) iframe');
          assert.deepEqual(await serious(page), [], 'the help');
          await page.keyboard.press('Escape');
          await click(page, 'about-link');
          await page.waitForSelector('#dialog:not([hidden]) .licence');
          assert.deepEqual(await serious(page), [], 'About');
          await page.click('#dialog .licence');
          await page.waitForSelector('#dialog:not([hidden]) pre');
          assert.deepEqual(await serious(page), [], 'the licence');
        } finally {
          await page.close();
        }
      });
      for (const [entry, shown] of looks[program]) {
        it(`finds nothing serious with "${entry}" open`, async () => {
          const { page } = await open(shared.browser, program);
          try {
            await chooseMenu(page, entry);
            await page.waitForSelector(`${shown}:not([hidden])`);
            assert.deepEqual(await serious(page), []);
          } finally {
            await page.close();
          }
        });
      }
      it('finds nothing serious once the program has ended', async () => {
        const { page } = await open(shared.browser, program);
        try {
          await click(page, program === 'orbisk' ? 'Exit' : 'cmdExit');
          await page.waitForSelector('#ended:not([hidden])');
          assert.deepEqual(await serious(page), []);
        } finally {
          await page.close();
        }
      });
    });
  }

  describe('the live region and the drawings\' descriptions', () => {
    it('Vantrel: each probe step says the new SWR, voltage and meter, and the line tells the probe', async () => {
      const { page } = await open(shared.browser, 'vantrel');
      try {
        assert.equal(await page.$eval('#announce', (e) => e.getAttribute('aria-live')), 'polite');
        for (const [button, position] of [['incCM', '21'], ['incMM', '21.1'], ['decCM', '20.1']]) {
          await click(page, button);
          await painted(page);
          const swr = (await fieldText(page, 'VSWR')).trim(), volts = (await fieldText(page, 'Emeas')).trim();
          const said = await spoken(page);
          assert.ok(said.startsWith(`SWR ${swr}; Voltage ${volts}`), `after ${button}: "${said}"`);
          assert.match(said, /Meter: The needle/);
          assert.match(await description(page, 'Slide'), new RegExp(`^The probe carriage at ${position.replace('.', '\\.')} cm`));
          assert.match(await description(page, 'Meter'), /^The needle/);
        }
      } finally {
        await page.close();
      }
    });
    it('Orbisk: a rotation says the rotated impedance, VSWR and markers; typing says nothing', async () => {
      const { page } = await open(shared.browser, 'orbisk');
      try {
        await click(page, 'FullSC');
        await type(page, 'Realvalue', '100');
        await type(page, 'Length', '0.125');
        await painted(page);
        assert.equal(await spoken(page), '', 'fields typed in are not read back');
        await click(page, 'RotatetoGen');
        await painted(page);
        const shown = async (id) => (await fieldText(page, id)).trim();
        assert.equal(await spoken(page), `Rotated impedance, real ${await shown('ZrR')}; imaginary ${await shown('ZrI')}; ` +
          `VSWR ${await shown('ValVSWR')}; Starting marker ${await shown('Startmarker')}; Ending marker ${await shown('Endmarker')}`);
        const chart = await description(page, 'SC');
        assert.match(chart, /^Smith chart with the full chart; load 100 \+ j0 ohms on a 50 ohm line; its constant-VSWR circle, VSWR /);
        assert.ok(chart.includes(`rotated impedance ${await shown('ZrR')} real`), chart);
      } finally {
        await page.close();
      }
    });
    it('Travel: a run is said, then the pattern\'s SWR', async () => {
      const { page } = await open(shared.browser, 'travel');
      try {
        await type(page, 'magGamma', '0.5');
        await click(page, 'cmdPlot');
        await painted(page);
        assert.match(await spoken(page), /^Plot: The waves are running/);
        assert.match(await description(page, 'Plotbox'), /^The waves are running/);
        await page.waitForFunction(() => document.documentElement.dataset.busy === 'false', { timeout: 30000 });
        await painted(page);
        const swr = (await fieldText(page, 'VoltSWR')).trim();
        assert.equal(await spoken(page), `Plot: The line with its waves and the standing-wave pattern, SWR ${swr}`);
      } finally {
        await page.close();
      }
    });
    it('Vantrel\'s lab window says its results', async () => {
      const { page } = await open(shared.browser, 'vantrel');
      try {
        await chooseMenu(page, 'Measure the load');
        await page.waitForSelector('#MeasureWindow:not([hidden])');
        await type(page, 'SwrAtMinimum', '3');
        await type(page, 'MinimumAt', '40');
        await type(page, 'LoadAt', '62.5');
        await type(page, 'FrequencyAt', '600');
        await key(page, 'Tab');
        await painted(page);
        const distance = (await fieldText(page, 'DistanceCm')).trim();
        assert.ok(distance, 'the distance is computed');
        assert.match(await spoken(page), new RegExp(`^Distance to the load \\(cm\\) ${distance.replace('.', '\\.')};`));
      } finally {
        await page.close();
      }
    });
  });

  describe('the keyboard', () => {
    it('shows a ring of 2 px on the control the keyboard reached, drawings included, and none after a click', async () => {
      const { page } = await open(shared.browser, 'vantrel');
      try {
        const ring = (id) => page.$eval(`[id="${id}"]`, (e) => {
          const s = getComputedStyle(e);
          return { visible: e.matches(':focus-visible'), style: s.outlineStyle, width: s.outlineWidth, color: s.outlineColor };
        });
        await click(page, 'incCM');
        assert.equal((await ring('incCM')).visible, false, 'no ring after a click');
        for (let i = 0; i < 40 && (await activeId(page)) !== 'Slide'; i++) await key(page, 'Tab');
        assert.deepEqual(await ring('Slide'), { visible: true, style: 'solid', width: '2px', color: 'rgb(0, 0, 0)' });
      } finally {
        await page.close();
      }
    });
    it('keeps the focus inside a modal box until it closes, and gives it back', async () => {
      const { page } = await open(shared.browser, 'orbisk');
      try {
        await click(page, 'Realvalue');
        await page.keyboard.press('F1');
        await page.waitForSelector('#dialog:not([hidden])');
        await page.keyboard.press('Escape');
        assert.equal(await activeId(page), 'Realvalue', 'the help gives the focus back');
        await click(page, 'about-link');
        await page.waitForSelector('#dialog:not([hidden]) .licence');
        const inside = () => page.evaluate(() => document.querySelector('#dialog .box').contains(document.activeElement));
        const seen = new Set();
        for (const which of ['Tab', 'Tab', 'Tab', 'Shift+Tab', 'Shift+Tab', 'Shift+Tab', 'Shift+Tab']) {
          await key(page, which);
          assert.ok(await inside(), `${which} stays in the box`);
          seen.add(await page.evaluate(() => document.activeElement.className || document.activeElement.tagName));
        }
        assert.deepEqual([...seen].sort(), ['close', 'licence'], 'round the box\'s link and button');
        await page.keyboard.press('Escape');
        assert.equal(await activeId(page), 'about-link', 'back where it was');
      } finally {
        await page.close();
      }
    });
    it('uses no positive tabindex: the window\'s elements stand in its tab order', async () => {
      for (const program of ['vantrel', 'orbisk', 'travel']) {
        const { page } = await open(shared.browser, program);
        try {
          const got = await page.evaluate(() => ({
            positive: [...document.querySelectorAll('[tabindex]')].filter((e) => e.tabIndex > 0).map((e) => e.id),
            order: [...document.querySelectorAll('#Form1 > [tabindex="0"]')].map((e) => e.id),
          }));
          assert.deepEqual(got.positive, [], program);
          const window = (await import('./harness.mjs')).desktop(program, 'window.json');
          assert.deepEqual(got.order, window.tabOrder, `${program}: the elements in the tab order`);
        } finally {
          await page.close();
        }
      }
    });
  });
});
