// The lab exercise in the pages, as the desktop windows offer it: the
// programs' own entries in the window's menu, the hidden loads of a seed
// asked in the page or given in the address (#exercise=SEED), a load handed
// to Orbisk in the address (#vswr=V&min=D, as Vantrel's hand-over writes it)
// filling R and X as the desktop's hand-over does, and Orbisk's layers kept
// by the browser. Real right-clicks, clicks and keys on the page.
import { describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { choose, chooseMenu, click, eachEngine, fieldText, launch, open, openMenu, painted, surfacePixels, type, seen, skipIn } from './harness.mjs';

eachEngine((engine, shared) => {

  async function menuEntries(page) {
    return page.$$eval('#menu .entry', (es) => es.map((e) => ({
      text: e.querySelector('.text').textContent, enabled: !e.disabled, checked: e.getAttribute('aria-checked'),
    })));
  }
  const entriesOf = (page, list) => page.$eval(`#${list}`, (l) => [...l.querySelectorAll('.option')].map((o) => o.textContent));
  const dialog = (page) => page.evaluate(() => {
    const d = document.getElementById('dialog');
    return d.hidden ? null : { title: d.querySelector('.title').textContent, text: d.querySelector('.body').textContent };
  });
  const unknowns = ['Unknown 1', 'Unknown 2', 'Unknown 3', 'Unknown 4', 'Unknown 5'];

  describe('vantrel', () => {
    it('has the lab entries below the pictures, an answer only for a hidden load chosen', async () => {
      const { page, errors } = await open(shared.browser, 'vantrel');
      try {
        await openMenu(page);
        const texts = (await menuEntries(page)).map((e) => e.text);
        const print = texts.indexOf('Print\u2026'), zoom = texts.indexOf('Zoom in');
        assert.deepEqual(texts.slice(print + 1, zoom), ['Record a sweep', 'Measure the load',
          'Exercise with hidden loads\u2026', 'Answer for this load\u2026', 'Show the true load']);
        const got = await menuEntries(page);
        assert.equal(got[print + 4].enabled, false, 'no answer before a hidden load is chosen');
        assert.deepEqual(errors, []);
      } finally {
        await page.close();
      }
    });

    for (const c of [
      { how: 'seed in the address', hash: 'exercise=2024' },
      { how: 'seed typed in the page', typed: '2024' },
    ]) {
      it(`replaces the list with five hidden loads: ${c.how}`, async () => {
        const { page, errors } = await open(shared.browser, 'vantrel', { hash: c.hash || '' });
        try {
          if (c.typed) {
            await chooseMenu(page, 'Exercise with hidden loads\u2026');
            assert.equal((await dialog(page))?.title, 'Exercise with hidden loads');
            await page.keyboard.type(c.typed);
            await page.keyboard.press('Enter');
            await painted(page);
            assert.equal(await dialog(page), null, 'the question closed');
          }
          assert.deepEqual(await entriesOf(page, 'Load'), unknowns);
          assert.deepEqual(errors, []);
        } finally {
          await page.close();
        }
      });
    }

    it('takes two answers for a hidden load and then shows it, as the desktop does', async () => {
      // Seed 42's third load, as `vantrel --exercise 42 --answers` prints it: 231 ohms.
      const { page, errors } = await open(shared.browser, 'vantrel', { hash: 'exercise=42' });
      try {
        await choose(page, 'Load', 'Unknown 3');
        await painted(page);
        assert.equal(await page.$eval('#Zreal', (e) => e.hidden || getComputedStyle(e).display === 'none'), true,
          'the hidden load\'s value not shown');
        const answer = async (text) => {
          await chooseMenu(page, 'Answer for this load\u2026');
          assert.equal((await dialog(page))?.title, 'Answer for this load');
          assert.match((await dialog(page)).text, /The impedance of Unknown 3 in ohms \(as 95\+110j\):/);
          await page.keyboard.type(text);
          await page.keyboard.press('Enter');
          await painted(page);
          const told = await dialog(page);
          assert.equal(told?.title, 'Unknown 3');
          await page.keyboard.press('Escape');
          return told.text;
        };
        const first = await answer('1+1j');
        assert.match(first, /far off/);
        assert.match(first, /A second answer shows the true load\./);
        assert.doesNotMatch(first, /231 ohms/);
        assert.match(await answer('2+2j'), /Unknown 3 is 231 ohms/);
        assert.deepEqual(errors, []);
      } finally {
        await page.close();
      }
    });

    it('refuses an answer too long for any number as the desktop does, and counts no attempt', async () => {
      // 400 ones and +j1: once read as 1.79769313486232E+308 + j1, "Infinite" from the true load.
      const { page, errors } = await open(shared.browser, 'vantrel', { hash: 'exercise=5' });
      try {
        await choose(page, 'Load', 'Unknown 1');
        await painted(page);
        const answer = async (text) => {
          await chooseMenu(page, 'Answer for this load\u2026');
          await page.keyboard.type(text);
          await page.keyboard.press('Enter');
          await painted(page);
          const told = await dialog(page);
          await page.keyboard.press('Escape');
          return told?.text;
        };
        const ones = '1'.repeat(400) + '+j1';
        assert.equal(await answer(ones), `'${ones}' is no impedance: type it in ohms, as 95+110j or 95-j110.`);
        const next = await answer('50');
        assert.match(next, / lies [0-9.]+ from the true load/);
        assert.match(next, /A second answer shows the true load\./, 'the refused text cost no attempt');
        assert.deepEqual(errors, []);
      } finally {
        await page.close();
      }
    });

    it('refuses a seed that is no whole number with the desktop\'s words, the list kept', async () => {
      for (const c of [
        { hash: 'exercise=12x', title: 'Vantrel', starts: 'vantrel: --exercise: ' },
      ]) {
        const { page } = await open(shared.browser, 'vantrel', { hash: c.hash });
        try {
          const d = await dialog(page);
          assert.equal(d?.title, c.title);
          assert.ok(d.text.startsWith(c.starts), d.text);
          assert.ok(!(await entriesOf(page, 'Load')).includes('Unknown 1'));
        } finally {
          await page.close();
        }
      }
      const { page } = await open(shared.browser, 'vantrel');
      try {
        await chooseMenu(page, 'Exercise with hidden loads\u2026');
        await page.keyboard.type('-5');
        await page.keyboard.press('Enter');
        await painted(page);
        const d = await dialog(page);
        assert.equal(d?.title, 'No exercise');
        assert.ok(d.text.startsWith('No exercise started: '), d.text);
        assert.ok(!(await entriesOf(page, 'Load')).includes('Unknown 1'));
      } finally {
        await page.close();
      }
    });
  });

  // A file the page offers for download, as the browser saves it.
  async function downloaded(page, press) {
    const dir = mkdtempSync(join(tmpdir(), 'rfl-download-'));
    const cdp = await page.createCDPSession();
    try {
      await cdp.send('Browser.setDownloadBehavior', { behavior: 'allowAndName', downloadPath: dir, eventsEnabled: true });
      let name = null;
      const done = new Promise((resolve, reject) => {
        cdp.on('Browser.downloadWillBegin', (e) => { name = e.suggestedFilename; });
        cdp.on('Browser.downloadProgress', (e) => {
          if (e.state === 'completed') resolve(e.guid);
          else if (e.state === 'canceled') reject(new Error('the download was cancelled'));
        });
      });
      await press();
      // A download that never comes fails the test within half a minute, as a hung call does.
      let guard;
      const guid = await Promise.race([done, new Promise((_, reject) => {
        guard = setTimeout(() => reject(new Error('nothing was downloaded')), 30000);
      })]).finally(() => clearTimeout(guard));
      const bytes = readFileSync(join(dir, guid));
      return { name, text: bytes.toString('utf8'), bytes };
    } finally {
      await cdp.detach().catch(() => {});
      rmSync(dir, { recursive: true, force: true });
    }
  }
  const shown = (page, id) => page.$eval(`#${id}`, (e) => !e.closest('.rfl-frame').hidden && e.getBoundingClientRect().width > 0);

  describe('vantrel lab windows', () => {
    it('plots a sweep drawn by the core, its rows the readouts of stepping by hand', skipIn(engine, {
      firefox: 'the files saved are watched with CDP\'s download events, which only Chromium has',
      webkit: 'the files saved are watched with CDP\'s download events, which only Chromium has',
    }), async () => {
      const { page, errors } = await open(shared.browser, 'vantrel');
      try {
        assert.equal(await page.$('#SweepPlot') !== null, true);
        assert.equal(await shown(page, 'SweepPlot'), false, 'no sweep before one is recorded');
        // The open end at 62.5 cm: maxima at 12.5 and 37.5, minima at 25 and 50 (the desktop's plot).
        await chooseMenu(page, 'Record a sweep');
        assert.equal(await shown(page, 'SweepPlot'), true);
        const plot = await surfacePixels(page, 'SweepPlot');
        assert.deepEqual([plot.width, plot.height], [600, 320]);
        const at = (cm, volts) => {
          const i = (Math.round(216 - volts / 2 * 192) * plot.width + Math.round(48 + cm * 540 / 55)) * 4;
          return [...plot.data.subarray(i, i + 3)].join(',');
        };
        for (const [cm, volts, color] of [[12.5, 1.9999, '255,0,0'], [37.5, 1.9999, '255,0,0'], [25, 0, '0,128,0'],
          [50, 0, '0,128,0'], [6.25, 1.414, '0,0,192']]) assert.equal(at(cm, volts), color, `the plot at ${cm} cm`);
        const spoken = await page.$eval('#SweepPlot', (e) => [e.getAttribute('aria-label'), e.getAttribute('aria-description')]);
        assert.equal(spoken[0], 'Sweep of the probe voltage along the line');
        assert.match(spoken[1], /Maxima \(red\) at 12\.5, 37\.5 cm/);
        // With the plot beside it, the window's own keys and pictures are still the window's.
        await page.mouse.click(5, 5);
        const line = await downloaded(page, async () => {
          await page.keyboard.down('Control'); await page.keyboard.press('KeyS'); await page.keyboard.up('Control');
        });
        assert.equal(line.name, 'vantrel-line.png');
        // With Caps Lock on, Ctrl+S comes as an upper-case S without Shift: the same save.
        const capital = await downloaded(page, async () => {
          await page.keyboard.down('Control'); await page.keyboard.press('S'); await page.keyboard.up('Control');
        });
        assert.equal(capital.name, 'vantrel-line.png');
        const sweepPng = await downloaded(page, () => click(page, 'SavePlot'));
        assert.equal(sweepPng.name, 'vantrel-sweep.png');
        // Save window over the plot's window saves that window, at its size (the desktop's 616 x 364).
        const corner = await page.$eval('#SweepWindow', (e) => { const r = e.getBoundingClientRect(); return { x: r.x + 3, y: r.y + 3 }; });
        const saved = await downloaded(page, async () => {
          await page.mouse.click(corner.x, corner.y, { button: 'right' });
          const at = await page.$$eval('#menu .entry', (es) => {
            const e = es.find((x) => x.querySelector('.text').textContent === 'Save window as PNG\u2026');
            const r = e.getBoundingClientRect();
            return { x: r.x + r.width / 2, y: r.y + r.height / 2 };
          });
          await page.mouse.click(at.x, at.y);
        });
        assert.equal(saved.name, 'vantrel-sweepwindow.png');
        assert.deepEqual([saved.bytes.readUInt32BE(16), saved.bytes.readUInt32BE(20)], [616, 364]);
        await click(page, 'CloseSweep');
        await painted(page);
        assert.equal(await shown(page, 'SweepPlot'), false, 'Close hides the plot');
        assert.ok(await page.evaluate(() => document.getElementById('Form1').contains(document.activeElement)),
          'the focus back in the simulator\'s window');

        // Each row as the simulator reads at that place.
        await choose(page, 'Load', 'L10L');
        await painted(page);
        await chooseMenu(page, 'Record a sweep');
        const csv = await downloaded(page, () => click(page, 'SaveCsv'));
        assert.equal(csv.name, 'vantrel-sweep.csv');
        const rows = csv.text.trim().split(/\r?\n/);
        assert.equal(rows.length, 1 + 511, 'a header and 2 to 53 cm in mm steps');
        const row = (cm) => rows.find((r) => Number(r.split(',')[0]) === cm)?.split(',');
        for (const step of [null, 'incMM', 'incCM', 'decMM']) {
          if (step) await click(page, step);
          await painted(page);
          const cm = Number(await fieldText(page, 'PositionVar'));
          // The CSV writes a number with its leading zero, the readout without it (".5258").
          assert.deepEqual(row(cm)?.slice(1).map(Number), [Number(await fieldText(page, 'Emeas')), Number(await fieldText(page, 'VSWR'))],
            `the row at ${cm} cm`);
        }
        assert.deepEqual(errors, []);
      } finally {
        await page.close();
      }
    });

    it('measures the load from a sweep and hands it to the chart page beside it, keeping its own work', skipIn(engine, {
      webkit: 'WebKit\'s driver fault: after a right-click in a window closed earlier in the session, a click comes with ' +
        'buttons 2 and no mousedown, so the click into FrequencyAt does not focus it (the test passes when run by itself)',
    }), async () => {
      const { page, errors } = await open(shared.browser, 'vantrel');
      try {
        await choose(page, 'Load', 'Load 17');
        await painted(page);
        await chooseMenu(page, 'Measure the load');
        assert.equal(await shown(page, 'MeasureWindow'), true);
        assert.equal(await fieldText(page, 'MinimumAt'), '20');
        assert.equal(await fieldText(page, 'LoadAt'), '66.2');
        await click(page, 'FromSweep');
        await painted(page);
        // The desktop's readings of the same sweep.
        for (const [name, text] of [['SwrAtMinimum', '4.7633'], ['MinimumAt', '26.6'], ['DistanceCm', '39.6'],
          ['DistanceWl', '0.292'], ['MinimumZ', '10.4969']]) assert.equal(await fieldText(page, name), text, name);
        // A typed frequency reduced when the field is left with Tab.
        await type(page, 'FrequencyAt', '1000');
        await page.keyboard.press('Tab');
        await painted(page);
        assert.equal(await fieldText(page, 'WavelengthCm'), '30');
        assert.equal(await fieldText(page, 'DistanceWl'), '0.32');
        await type(page, 'FrequencyAt', '600');
        await page.keyboard.press('Tab');
        await painted(page);
        const vantrel = page.url();
        // Orbisk opens in a tab of its own, with the reading in its address
        // (the tab's opener is known to Chromium's driver only).
        const opened = shared.browser.waitForTarget((t) => /\/orbisk\.html#/.test(t.url()) &&
          (engine !== 'chromium' || t.opener() === page.target()));
        await click(page, 'HandOver');
        const orbisk = await (await opened).page();
        try {
          assert.match(orbisk.url(), /\/orbisk\.html#vswr=4\.7633&min=0\.292$/);
          await orbisk.waitForFunction(() => document.documentElement.dataset.state === 'ready');
          await painted(orbisk);
          // What the desktop's Orbisk shows for the same hand-over.
          assert.equal(await fieldText(orbisk, 'Realvalue'), ' 96.2');
          assert.equal(await fieldText(orbisk, 'Imagvalue'), ' 110.3');
        } finally {
          await orbisk.close();
        }
        // Vantrel stays where it was, with the student's load and readings.
        assert.equal(page.url(), vantrel);
        assert.equal(await page.$eval('#Load .option[aria-selected="true"]', (o) => o.textContent.trim()), 'Load 17');
        for (const [name, text] of [['SwrAtMinimum', '4.7633'], ['FrequencyAt', '600'], ['DistanceWl', '0.292']]) {
          assert.equal(await fieldText(page, name), text, name);
        }
        assert.equal(await page.$eval('#MeasureWindow', (e) => !e.closest('[hidden]')), true);
        assert.deepEqual(errors, []);
      } finally {
        await page.close();
      }
    });
  });

  describe('orbisk', () => {
    // The desktop's readouts for the same hand-over (its hand-over test).
    for (const c of [
      { hash: 'vswr=4.7633&min=0.292', R: ' 96.2', X: ' 110.3' },
      { hash: 'load=95-110j&length=0.6', R: ' 95', X: '-110', Length: ' .1' },
      { hash: 'load=95%2B110j', R: ' 95', X: ' 110' },
    ]) {
      it(`fills R and X from the address: #${c.hash}`, async () => {
        const { page, errors, requests } = await open(shared.browser, 'orbisk', { hash: c.hash });
        try {
          assert.equal(await fieldText(page, 'Realvalue'), c.R);
          assert.equal(await fieldText(page, 'Imagvalue'), c.X);
          if (c.Length) assert.equal(await fieldText(page, 'Length'), c.Length);
          assert.equal(await dialog(page), null);
          assert.deepEqual(errors, []);
          assert.deepEqual(await seen(page, requests), []);
        } finally {
          await page.close();
        }
      });
    }

    it('takes a load from VSWR and minimum in its window, as the desktop does', async () => {
      const { page, errors } = await open(shared.browser, 'orbisk');
      try {
        assert.equal(await shown(page, 'MeasuredLoad'), false);
        await chooseMenu(page, 'Load from VSWR and minimum\u2026');
        assert.equal(await shown(page, 'MeasuredLoad'), true);
        await type(page, 'MeasVSWR', '4.7633');
        await page.keyboard.press('Tab');
        await painted(page);
        assert.equal(await fieldText(page, 'MeasZmin'), ' 10.497');
        assert.equal(await page.evaluate(() => document.activeElement.id), 'MeasMinimum');
        await page.keyboard.press('Tab');
        assert.equal(await page.evaluate(() => document.activeElement.id), 'MeasCm');
        await page.keyboard.type('39.6');
        await page.keyboard.press('Tab');
        await painted(page);
        assert.equal(await fieldText(page, 'MeasMinimum'), ' .292');
        assert.equal(await page.$eval('#MeasMessage', (e) => e.textContent),
          '39.6 cm at 600 MHz is 0.792 wavelengths; whole half wavelengths off, 0.292.');
        await click(page, 'MeasOK');
        await painted(page);
        assert.equal(await shown(page, 'MeasuredLoad'), false, 'OK puts the window away');
        assert.equal(await fieldText(page, 'Realvalue'), ' 96.2');
        assert.equal(await fieldText(page, 'Imagvalue'), ' 110.3');
        // Opened again, it keeps what was typed; Cancel puts it away.
        await chooseMenu(page, 'Load from VSWR and minimum\u2026');
        assert.equal(await fieldText(page, 'MeasVSWR'), '4.7633');
        await click(page, 'MeasCancel');
        await painted(page);
        assert.equal(await shown(page, 'MeasuredLoad'), false);
        assert.deepEqual(errors, []);
      } finally {
        await page.close();
      }
    });

    // Shift+Tab from the distance back into the minimum: the distance's check
    // writes the minimum, which has the focus by then. The new text shows there
    // at once, from its first character, the caret before it.
    it('shows a text the program writes into the focused field from its start', async () => {
      const { page, errors } = await open(shared.browser, 'orbisk');
      try {
        await chooseMenu(page, 'Load from VSWR and minimum\u2026');
        await type(page, 'MeasMinimum', '0.123456789012345678901234567890');
        await type(page, 'MeasCm', '39.6');
        await page.keyboard.down('Shift'); await page.keyboard.press('Tab'); await page.keyboard.up('Shift');
        const field = () => page.$eval('#MeasMinimum', (e) => ({
          focused: document.activeElement === e, value: e.value, caret: [e.selectionStart, e.selectionEnd],
          scroll: e.scrollLeft,
        }));
        assert.deepEqual(await field(), { focused: true, value: ' .292', caret: [0, 0], scroll: 0 });
        await painted(page);
        assert.deepEqual(await field(), { focused: true, value: ' .292', caret: [0, 0], scroll: 0 });
        assert.deepEqual(errors, []);
      } finally {
        await page.close();
      }
    });

    it('takes Return as OK after the field\'s check and Escape as Cancel in that window', async () => {
      const { page } = await open(shared.browser, 'orbisk');
      try {
        await chooseMenu(page, 'Load from VSWR and minimum\u2026');
        await type(page, 'MeasVSWR', '4.7633');
        await type(page, 'MeasMinimum', '0.1');
        await type(page, 'MeasCm', '14.6');
        await page.keyboard.press('Enter');
        await painted(page);
        assert.equal(await shown(page, 'MeasuredLoad'), false);
        assert.equal(await fieldText(page, 'MeasMinimum'), ' .292', 'the centimetres read before OK');
        assert.equal(await fieldText(page, 'Realvalue'), ' 96.2');
        await chooseMenu(page, 'Load from VSWR and minimum\u2026');
        await click(page, 'MeasVSWR');
        await page.keyboard.press('Escape');
        await painted(page);
        assert.equal(await shown(page, 'MeasuredLoad'), false);
      } finally {
        await page.close();
      }
    });

    it('prints a blank chart with its scales as vectors on A4', async () => {
      const { page } = await open(shared.browser, 'orbisk');
      try {
        // The browser's print dialog is not opened in a test: its call is counted.
        await page.evaluate(() => { window.printed = []; window.print = () => window.printed.push(
          [...document.head.querySelectorAll('style')].some((s) => s.textContent.includes('size: A4'))); });
        const before = await surfacePixels(page, 'SC');
        await chooseMenu(page, 'Print blank chart\u2026');
        await page.waitForFunction(() => window.printed.length === 1);
        assert.deepEqual(await page.evaluate(() => window.printed), [true], 'printed on A4');
        const svg = await page.$eval('#print img', (i) => decodeURIComponent(i.src.replace(/^data:image\/svg\+xml;charset=utf-8,/, '')));
        assert.match(svg, /^<\?xml|<svg/);
        // The page itself is A4 in shape, the chart in its middle with its margins (the desktop's 449 x 635).
        const [, w, h] = svg.match(/<svg[^>]* width="(\d+)" height="(\d+)"/);
        assert.deepEqual([Number(w), Number(h)], [449, 635]);
        assert.ok((svg.match(/<(path|circle|line|polyline)\b/g) || []).length > 50, 'the grid as vectors');
        assert.ok((await surfacePixels(page, 'SC')).data.equals(before.data), 'the window\'s chart untouched');
      } finally {
        await page.close();
      }
    });

    it('says why a handed value is refused, as the desktop does, and plots nothing', async () => {
      const plain = await open(shared.browser, 'orbisk');
      const blank = await surfacePixels(plain.page, 'SC');
      const fields = await fieldText(plain.page, 'Realvalue');
      await plain.page.close();
      for (const c of [
        { hash: 'vswr=0.5&min=0.1', text: "orbisk: --vswr takes a standing-wave ratio of 1 or more (or Infinite), not '0.5'" },
      ]) {
        const { page } = await open(shared.browser, 'orbisk', { hash: c.hash });
        try {
          const d = await dialog(page);
          assert.equal(d?.text, c.text);
          assert.equal(await fieldText(page, 'Realvalue'), fields);
          assert.ok((await surfacePixels(page, 'SC')).data.equals(blank.data), 'the chart as it opens');
        } finally {
          await page.close();
        }
      }
    });

    it('keeps the layers the student turns on, and opens with the layers kept', async () => {
      // A browser of its own: nothing kept from another test's pages.
      const own = await launch(engine);
      try {
        const { page } = await open(own, 'orbisk', { hash: 'load=95+110j' });
        const before = await surfacePixels(page, 'SC');
        const keptNow = () => page.evaluate(() => ['admittance', 'scales'].map((k) => localStorage.getItem(`rflineteaching.orbisk.${k}`)));
        assert.deepEqual(await keptNow(), [null, null], 'nothing kept before a change');
        await chooseMenu(page, 'Admittance grid');
        const withGrid = await surfacePixels(page, 'SC');
        assert.ok(!withGrid.data.equals(before.data), 'the grid drawn');
        await openMenu(page);
        const entry = (await menuEntries(page)).find((e) => e.text === 'Admittance grid');
        assert.equal(entry.checked, 'true');
        await page.keyboard.press('Escape');
        assert.deepEqual(await keptNow(), ['1', '0']);
        // The next start with what the browser keeps (and a value of no meaning ignored).
        for (const c of [{ storage: { admittance: '1', scales: '0' }, drawn: withGrid },
          { storage: { admittance: 'yes', scales: '' }, drawn: before }]) {
          const next = await open(own, 'orbisk', { hash: 'load=95+110j', storage: c.storage });
          assert.ok((await surfacePixels(next.page, 'SC')).data.equals(c.drawn.data), JSON.stringify(c.storage));
          await next.page.close();
        }
      } finally {
        await own.close();
      }
    });
  });

  // The page's window menu is the core's: its entries, keys and the fit
  // caption the desktop has too; a window beside the first has the shared
  // entries for its own drawing; Ctrl+S counts with Caps Lock.
  describe('the window menu of the core', () => {
    const entries = (page) => page.$$eval('#menu .entry', (es) => es.map((e) =>
      `${e.querySelector('.text').textContent}|${e.querySelector('.keys').textContent}|${e.disabled ? 'off' : 'on'}`));
    // The sweep's window opened and its menu opened with a right-click on its corner.
    async function sweepWindowMenu(page) {
      await chooseMenu(page, 'Record a sweep');
      const corner = await page.$eval('#SweepWindow', (e) => { const r = e.getBoundingClientRect(); return { x: r.x + 3, y: r.y + 3 }; });
      await page.mouse.click(corner.x, corner.y, { button: 'right' });
      await page.waitForSelector('#menu:not([hidden])');
    }

    it('shows the shared entries round the lab entries, and the plot\'s window its own', async () => {
      const { page, errors } = await open(shared.browser, 'vantrel');
      try {
        await openMenu(page);
        const got = (await entries(page)).map((e) => e.split('|').slice(0, 2).join('|'));
        assert.deepEqual(got, ['Copy picture|Ctrl+Shift+C', 'Save picture as PNG\u2026|Ctrl+S', 'Save picture as SVG\u2026|',
          'Save window as PNG\u2026|', 'Print\u2026|Ctrl+P', 'Record a sweep|', 'Measure the load|',
          'Exercise with hidden loads\u2026|', 'Answer for this load\u2026|', 'Show the true load|', 'Zoom in|', 'Zoom out|',
          '50 %|', '67 %|', '75 %|', '90 %|', '100 %|', '125 %|', '150 %|', '200 %|', '250 %|', '300 %|', 'Fit to screen|', 'Help|F1', 'About|', 'Quit|']);
        await page.keyboard.press('Escape');
        await sweepWindowMenu(page);
        const beside = await entries(page);
        assert.equal(beside[0], 'Copy picture|Ctrl+Shift+C|on', 'the plot is that window\'s main drawing');
        assert.ok(!beside.some((e) => e.startsWith('Record a sweep')), 'the lab entries are the simulator\'s');
        assert.deepEqual(errors, []);
      } finally {
        await page.close();
      }
    });

    it('saves the line with Ctrl+S under Caps Lock, and the plot from its window\'s menu', skipIn(engine, {
      firefox: 'the files saved are watched with CDP\'s download events, which only Chromium has',
      webkit: 'the files saved are watched with CDP\'s download events, which only Chromium has',
    }), async () => {
      const { page, errors } = await open(shared.browser, 'vantrel');
      try {
        // Ctrl+S with Caps Lock on: the key comes as an upper-case S without Shift.
        await page.mouse.click(5, 5);
        const line = await downloaded(page, () => page.evaluate(() => document.dispatchEvent(
          new KeyboardEvent('keydown', { key: 'S', code: 'KeyS', ctrlKey: true, bubbles: true, cancelable: true }))));
        assert.equal(line.name, 'vantrel-line.png');
        await sweepWindowMenu(page);
        const sweep = await downloaded(page, async () => {
          const at = await page.$$eval('#menu .entry', (es) => {
            const r = es.find((x) => x.querySelector('.text').textContent === 'Save picture as PNG\u2026').getBoundingClientRect();
            return { x: r.x + r.width / 2, y: r.y + r.height / 2 };
          });
          await page.mouse.click(at.x, at.y);
        });
        assert.equal(sweep.name, 'vantrel-sweep.png');
        assert.deepEqual(errors, []);
      } finally {
        await page.close();
      }
    });
  });
});
