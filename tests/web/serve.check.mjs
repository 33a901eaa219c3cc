// bash tools/run.sh web builds the pages and serves build-web/ on 127.0.0.1:
// it prints the address, and the address gives the built pages, the index
// linking the three. Run by itself (node --test tests/web/serve.check.mjs),
// not beside the other browser tests: building writes the pages anew while
// they would be reading them.
import { it } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { root, webDir } from './harness.mjs';

it('serves the built pages at the address it prints', async () => {
  const server = spawn('bash', [join(root, 'tools', 'run.sh'), 'web'], { detached: true, stdio: ['ignore', 'pipe', 'pipe'] });
  let log = '';
  server.stderr.on('data', (d) => { log += d; });
  try {
    const address = await new Promise((done, fail) => {
      let out = '';
      server.stdout.on('data', (d) => {
        out += d;
        const m = out.match(/http:\/\/127\.0\.0\.1:\d+\//);
        if (m) done(m[0]);
      });
      server.on('exit', (code) => fail(new Error(`run.sh web ended (${code}): ${out}${log.slice(-2000)}`)));
    });
    // The server may take a moment to listen after printing.
    let index;
    for (let i = 0; i < 50 && !index; i++) {
      index = await fetch(address).then((r) => (r.ok ? r.text() : null)).catch(() => null);
      if (!index) await new Promise((r) => setTimeout(r, 100));
    }
    assert.equal(index, readFileSync(join(webDir, 'index.html'), 'utf8'));
    for (const page of ['vantrel', 'orbisk', 'travel']) {
      assert.match(index, new RegExp(`href="${page}\\.html"`));
      const served = await fetch(`${address}${page}.html`).then((r) => r.arrayBuffer());
      assert.ok(Buffer.from(served).equals(readFileSync(join(webDir, `${page}.html`))), `${page}.html as built`);
    }
  } finally {
    try { process.kill(-server.pid, 'SIGTERM'); } catch { /* ended already */ }
  }
});
