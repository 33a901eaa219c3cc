// The harness itself, on two small pages: it sees every request a page makes
// (a page that asks the network would otherwise pass as offline), sees none
// from a page that needs nothing, and reads a drawing's pixels exactly.
import { after, before, it } from 'node:test';
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { launch, open, root, surfacePixels } from './harness.mjs';

const fixture = (name) => join(root, 'tests', 'web', 'fixtures', name);

let browser;
before(async () => { browser = await launch(); });
after(async () => { await browser?.close(); });

it('records every request a page makes', async () => {
  const { page, requests } = await open(browser, fixture('asks-network.html'));
  await page.waitForNetworkIdle({ idleTime: 200, timeout: 5000 }).catch(() => {});
  const urls = requests.map((r) => r.replace(/^\w+ /, '')).sort();
  // Its own data: picture is no request; another file is.
  assert.deepEqual(urls, ['file:///nonexistent/other.html', 'http://127.0.0.1:9/data.json', 'http://127.0.0.1:9/picture.png',
    'https://127.0.0.1:9/script.js']);
  await page.close();
});

it('records no request from a page that needs nothing beyond itself, and reads its pixels', async () => {
  const { page, requests, errors } = await open(browser, fixture('offline.html'));
  const pic = await surfacePixels(page, 'Pic');
  assert.equal(pic.width, 4);
  assert.equal(pic.height, 2);
  assert.deepEqual([...pic.data.subarray(0, 4)], [255, 0, 0, 255]);
  assert.deepEqual([...pic.data.subarray(12, 16)], [0, 0, 192, 255]);
  assert.deepEqual(requests, []);
  assert.deepEqual(errors, []);
  await page.close();
});
