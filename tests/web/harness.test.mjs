// The harness itself, on two small pages: it sees every request a page makes
// (a page that asks the network would otherwise pass as offline), sees none
// from a page that needs nothing, and reads a drawing's pixels exactly.
import { it } from 'node:test';
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { eachEngine, open, root, surfacePixels, seen, skipIn } from './harness.mjs';

const fixture = (name) => join(root, 'tests', 'web', 'fixtures', name);

eachEngine((engine, shared) => {

  it('records every request a page makes', skipIn(engine, {
    firefox: 'Firefox\'s WebDriver BiDi reports no request of a page opened from file://, and its resource timing keeps no failed load',
    webkit: 'WebKit\'s driver reports no request; the page\'s own resource timing keeps no failed load',
  }), async () => {
    const { page, requests } = await open(shared.browser, fixture('asks-network.html'));
    if (page.waitForNetworkIdle) await page.waitForNetworkIdle({ idleTime: 200, timeout: 5000 }).catch(() => {});
    else await new Promise((r) => setTimeout(r, 500));
    const urls = (await seen(page, requests)).map((r) => r.replace(/^\w+ /, '')).sort();
    // Its own data: picture is no request; another file is.
    assert.deepEqual(urls, ['file:///nonexistent/other.html', 'http://127.0.0.1:9/data.json', 'http://127.0.0.1:9/picture.png',
      'https://127.0.0.1:9/script.js']);
    await page.close();
  });

  it('records no request from a page that needs nothing beyond itself, and reads its pixels', async () => {
    const { page, requests, errors } = await open(shared.browser, fixture('offline.html'));
    const pic = await surfacePixels(page, 'Pic');
    assert.equal(pic.width, 4);
    assert.equal(pic.height, 2);
    assert.deepEqual([...pic.data.subarray(0, 4)], [255, 0, 0, 255]);
    assert.deepEqual([...pic.data.subarray(12, 16)], [0, 0, 192, 255]);
    assert.deepEqual(await seen(page, requests), []);
    assert.deepEqual(errors, []);
    await page.close();
  });
});
