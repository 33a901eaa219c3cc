// The pages' fields for touch keyboards and decimal commas: every field says
// which keyboard it wants and what its Enter key does, Enter moves on as Tab
// (the field's check runs), and a number field left holding a comma where a
// point was meant shows a note beside it, read to a screen reader, while the
// number is read as the field number rule reads it.
import { describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { cases, click, eachEngine, fieldText, focused, key, open, place, root, runEnded, skipIn, type } from './harness.mjs';

// The keyboard and Enter key of fields of each kind (the control tables say which).
const keyboards = {
  travel: [['magGamma', 'decimal', 'next'], ['Speed', 'decimal', 'next'], ['PlotToT', 'text', 'next'],
    ['plotSWR', 'text', 'next'], ['VoltSWR', 'decimal', 'next']],
  orbisk: [['Realvalue', 'decimal', 'next'], ['ZrR', 'decimal', 'next'], ['MeasVSWR', 'decimal', 'done'],
    ['MeasFreq', 'decimal', 'done']],
  vantrel: [['PositionVar', 'decimal', 'next'], ['Freq', 'decimal', 'next'], ['LoadAt', 'decimal', 'next']],
};

const noteOf = (page, field) => page.evaluate((id) => {
  const f = document.getElementById(id), n = document.getElementById(f.getAttribute('aria-describedby'));
  const r = n.getBoundingClientRect(), w = f.closest('#Form1, .rfl-window');
  // The controls the note's box meets.
  const over = [...w.children].filter((e) => e !== n && e !== f && !e.hidden && e.getBoundingClientRect().width > 0)
    .filter((e) => {
      const b = e.getBoundingClientRect();
      return b.left < r.right && r.left < b.right && b.top < r.bottom && r.top < b.bottom;
    }).map((e) => e.id);
  return { id: n.id, text: n.textContent, role: n.getAttribute('role'), live: n.getAttribute('aria-live'),
    width: r.width, height: r.height, background: getComputedStyle(n).backgroundColor, over };
}, field);

eachEngine((engine, shared) => {
  for (const program of Object.keys(keyboards)) {
    describe(program, () => {
      it('gives every field a keyboard and an Enter key', async () => {
        const { page } = await open(shared.browser, program);
        try {
          const fields = await page.$$eval('input.field', (l) => l.map((e) => [e.id, e.inputMode, e.enterKeyHint]));
          assert.ok(fields.length > 0);
          for (const [id, mode, hint] of fields) {
            assert.ok(mode === 'decimal' || mode === 'text', `#${id}'s inputmode ${mode}`);
            assert.ok(hint === 'next' || hint === 'done', `#${id}'s enterkeyhint ${hint}`);
          }
          for (const [id, mode, hint] of keyboards[program])
            assert.deepEqual(fields.find((f) => f[0] === id), [id, mode, hint], `#${id}`);
          // No note drawn while none stands.
          const drawn = await page.$$eval('.note', (l) => l.filter((n) => {
            const r = n.getBoundingClientRect();
            return n.textContent !== '' || (r.width > 2 && r.height > 0);
          }).length);
          assert.equal(drawn, 0);
        } finally {
          await page.close();
        }
      });
    });
  }

  describe('travel', () => {
    it('says beside |Γ| how "0,5" was read, and reads it as the rule does', async () => {
      const { page, errors } = await open(shared.browser, 'travel');
      try {
        await type(page, 'magGamma', '0,5');
        assert.equal((await noteOf(page, 'magGamma')).text, '', 'no note while typing');
        await key(page, 'Tab');
        const note = await noteOf(page, 'magGamma');
        assert.equal(note.text, 'Read as 0; use a point: 0.5');
        assert.equal(note.id, 'magGammaNote');
        assert.deepEqual([note.role, note.live], ['status', 'polite'], 'a live region');
        assert.deepEqual(note.over, [], 'controls the note covers');
        assert.ok(note.width > 0 && note.height > 0);
        // Beside the field: within a few pixels of it.
        const f = await place(page, 'magGamma'), n = await place(page, 'magGammaNote');
        assert.ok(n.x < f.x + f.width + 4 && f.x - 4 < n.x + n.width && n.y < f.y + f.height + 4 && f.y - 4 < n.y + n.height,
          `the note at ${JSON.stringify(n)} beside the field at ${JSON.stringify(f)}`);
        assert.equal(await fieldText(page, 'magGamma'), '0,5', 'the text stays as typed');
        const artifacts = join(root, 'build', 'web-test-artifacts', engine);
        mkdirSync(artifacts, { recursive: true });
        writeFileSync(join(artifacts, 'travel-comma-note.png'), await page.screenshot({ clip: { x: 0, y: 0, width: 420, height: 120 } }));

        await click(page, 'cmdPlot');
        await runEnded(page, cases.travel);
        const read = await fieldText(page, 'VoltSWR');
        // Left again without a comma, by Enter: the note goes and the focus moves on as Tab.
        await type(page, 'magGamma', '0');
        await key(page, 'Enter');
        assert.equal(await focused(page), 'angGamma', 'Enter moved on');
        assert.equal((await noteOf(page, 'magGamma')).text, '');
        assert.equal((await noteOf(page, 'magGamma')).background, 'rgba(0, 0, 0, 0)', 'nothing drawn');
        await click(page, 'cmdPlot');
        await runEnded(page, cases.travel);
        assert.equal(read, await fieldText(page, 'VoltSWR'), '"0,5" gives the ratio of 0');
        assert.deepEqual(errors, []);
      } finally {
        await page.close();
      }
    });

    it('gives a screen reader the note as the field\'s description', skipIn(engine, {
      firefox: 'the accessibility tree is read over CDP, which only Chromium has',
      webkit: 'the accessibility tree is read over CDP, which only Chromium has',
    }), async () => {
      const { page } = await open(shared.browser, 'travel');
      try {
        await type(page, 'magGamma', '0,5');
        await key(page, 'Tab');
        const described = await page.accessibility.snapshot({ root: await page.$('#magGamma'), interestingOnly: false });
        assert.equal(described?.description, 'Read as 0; use a point: 0.5', 'what a screen reader says of the field');
      } finally {
        await page.close();
      }
    });

    it('runs the check of a field left by Enter', async () => {
      const { page } = await open(shared.browser, 'travel');
      try {
        await type(page, 'Reps', '7');
        await key(page, 'Enter');
        // The Reps check puts back 1 for anything but 2, as when Tab leaves it.
        assert.equal(await fieldText(page, 'Reps'), '1');
        assert.equal(await focused(page), 'Speed');
      } finally {
        await page.close();
      }
    });
  });
});
