// The browsers the tests start make no connection attempt of their own: each
// engine, behind a proxy that forwards nothing and writes down whatever
// reaches it (engines/proxy.mjs), starts, shows each program's page and
// stays idle a while, and nothing reaches the proxy. A browser that tried to
// fetch updates, settings, telemetry or an account would be seen there.
import { it } from 'node:test';
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { eachEngine, open, programs, root } from './harness.mjs';

eachEngine((engine, shared) => {
  it('starts, shows the pages and idles without a connection of its own', async () => {
    for (const program of programs) {
      const { page } = await open(shared.browser, program);
      await page.close();
    }
    // Update and settings checks come a moment after the start.
    await new Promise((r) => setTimeout(r, 3000));
    assert.deepEqual(shared.browser.proxy.seen, [], 'what reached the proxy');
  });
});

// The other side of the test above: what a browser does try to reach comes
// to the proxy: a fetch from a small page of the tests' own (the programs'
// pages forbid any), to a documentation address (TEST-NET-1).
eachEngine((engine, shared) => {
  it('sends what a page asks of the network to the proxy, and only there', async () => {
    const { page } = await open(shared.browser, join(root, 'tests', 'web', 'fixtures', 'offline.html'));
    try {
      const before = shared.browser.proxy.seen.length;
      await page.evaluate(() => fetch('http://192.0.2.1/probe').catch(() => {}));
      assert.deepEqual(shared.browser.proxy.seen.slice(before), ['GET http://192.0.2.1/probe']);
    } finally {
      await page.close();
    }
  });
});
