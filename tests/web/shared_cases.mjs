// The shared table of cases (tests/shared/cases.json) played on the pages
// as on the desktop windows, at a device pixel ratio (shared_cases.test.mjs
// at 1, shared_cases_ratio2.test.mjs at 2): after every step the page's readouts equal the
// desktop's (field texts, the lamps' colors, the control with the focus) and
// the table's pinned values; at each "pixels" step and at the end every
// drawing's pixels equal the desktop's outside the text boxes, where each
// shell's own font engine draws. The page asks the network for nothing.
//
// The desktop's side is written by the desktop test shared_cases_tests
// (RFL_CASES_OUT, default build/tests/shared/shared-cases, and
// shared-cases-ratio2 beside it); a picture that differs is saved with the
// page's beside it in build/web-test-artifacts/ENGINE/.
import { describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import {
  cases, desktop, desktopPicture, differences, eachEngine, framedAs, open, play, programs, readouts, root, seen, surfacePixels,
} from './harness.mjs';
import { encodePng } from './png.mjs';

const artifactsRoot = join(root, 'build', 'web-test-artifacts');

// "open and short terminations" -> "open_and_short_terminations", as the desktop names its files.
const slug = (name) => name.replace(/[^A-Za-z0-9]/g, '_');

function saveDifference(artifacts, program, file, desktopImage, pageImage) {
  mkdirSync(join(artifacts, program), { recursive: true });
  writeFileSync(join(artifacts, program, `page-${file}`), encodePng(pageImage));
  const diff = { width: pageImage.width, height: pageImage.height, data: Buffer.from(pageImage.data) };
  if (desktopImage.width === pageImage.width && desktopImage.height === pageImage.height) {
    // Differing pixels red, masked ones blue, equal ones faded.
    for (let i = 0; i < diff.data.length; i += 4) {
      const d = desktopImage.data, p = pageImage.data;
      const masked = d[i + 3] === 0;
      const same = d[i] === p[i] && d[i + 1] === p[i + 1] && d[i + 2] === p[i + 2];
      const [r, g, b] = masked ? [160, 160, 255] : same ? [(p[i] + 3 * 255) >> 2, (p[i + 1] + 3 * 255) >> 2, (p[i + 2] + 3 * 255) >> 2] : [255, 0, 0];
      diff.data[i] = r, diff.data[i + 1] = g, diff.data[i + 2] = b, diff.data[i + 3] = 255;
    }
    writeFileSync(join(artifacts, program, `diff-${file}`), encodePng(diff));
  }
  return join(artifacts, program);
}

// The cases at ratio device pixels a CSS pixel, against the desktop's in
// dir, in each engine.
export function playTheCases(ratio, dir) {
  // WebKit's pages take the ratio its browser starts with.
  eachEngine((engine, shared) => playIn(engine, shared, ratio, dir), {}, { ratio });
}

function playIn(engine, shared, ratio, dir) {
  const artifacts = join(artifactsRoot, engine, ...(ratio === 1 ? [] : [`ratio${ratio}`]));

  for (const program of programs) {
    const programCases = cases[program];
    describe(program, () => {
      for (const sequence of programCases.sequences) {
        it(sequence.name, async () => {
          const record = desktop(program, `${slug(sequence.name)}.json`, dir);
          assert.equal(record.length, sequence.steps.length, 'the desktop played another table: run shared_cases_tests again');
          const { page, requests, errors } = await open(shared.browser, program, { ratio, zoom: sequence.zoom ?? null });
          const pictures = [];
          try {
            for (const [i, step] of sequence.steps.entries()) {
              const what = `step ${i} ${JSON.stringify(step.do)}`;
              await play(page, programCases, step.do);
              const now = await readouts(page, programCases);
              for (const [name, text] of Object.entries(step.expect ?? {})) {
                assert.equal(now.texts[name], text, `${what}: ${name} as the table has it`);
              }
              const mine = record[i];
              assert.deepEqual(now.texts, mine.texts, `${what}: the fields' texts as on the desktop`);
              assert.deepEqual(now.lamps, mine.lamps, `${what}: the lamps as on the desktop`);
              assert.equal(now.focus, mine.focus, `${what}: the focus as on the desktop`);
              if (mine.pixels) {
                for (const surface of programCases.surfaces) {
                  const file = `${slug(sequence.name)}-${i}-${surface}.png`;
                  const got = await surfacePixels(page, surface);
                  const want = framedAs(desktopPicture(program, file, dir), got);
                  const diff = differences(want, got);
                  if (diff.count !== 0) {
                    const where = saveDifference(artifacts, program, file, want, got);
                    pictures.push(`${what}: ${surface}'s pixels differ from the desktop's outside text: ` +
                      `${diff.sizes ?? `${diff.count} pixels, ${diff.first.join('; ')}`} (pictures in ${where})`);
                  }
                }
              }
            }
            // The pictures last, so that a picture that differs does not hide
            // the readouts of the steps after it; with them any error the page
            // had, which may be why a drawing is not what it should be.
            assert.deepEqual(pictures, [], `drawings that differ from the desktop's${
              errors.length ? ` (errors on the page: ${errors.join('; ')})` : ''}`);
            assert.deepEqual(await seen(page, requests), [], 'requests the page made');
            assert.deepEqual(errors, [], 'errors on the page');
          } finally {
            await page.close();
          }
        });
      }
    });
  }
}
