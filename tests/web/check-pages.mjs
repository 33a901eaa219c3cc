// The pages as installed, checked from their folder: each program's page
// opens from disk with its window (#Form1) under the program's caption and
// asks the network for nothing; the index links the three by relative
// names, so the folder works wherever it is copied.
// Usage: node tests/web/check-pages.mjs FOLDER   (exit status 0: all good)
import { join } from 'node:path';
import { launch, open } from './harness.mjs';

const folder = process.argv[2];
const captions = {
  vantrel: 'Vantrel version 2.02 (Kestrand Simulator Software)',
  orbisk: 'Simple Lossless Transmission Line Impedance Solutions',
  travel: 'Traveling Waves',
};
let fails = 0;
const expect = (what, got, want) => {
  if (got === want) return console.log(`ok: ${what}`);
  fails++;
  console.log(`FAIL: ${what}: got [${got}], expected [${want}]`);
};

const browser = await launch();
try {
  for (const [name, caption] of Object.entries(captions)) {
    const { page, requests, errors } = await open(browser, join(folder, `${name}.html`));
    expect(`${name}.html title`, await page.title(), caption);
    expect(`${name}.html requests`, requests.join(' '), '');
    expect(`${name}.html errors`, errors.join(' '), '');
    await page.close();
  }
  const { page, requests } = await open(browser, join(folder, 'index.html'), { window: false });
  const links = await page.$$eval('a[href]', (as) => as.map((a) => a.getAttribute('href')));
  for (const name of Object.keys(captions)) expect(`index links ${name}.html`, links.includes(`${name}.html`), true);
  expect('index requests', requests.join(' '), '');
  await page.close();
} finally {
  await browser.close();
}
process.exit(fails ? 1 : 0);
