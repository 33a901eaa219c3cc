// The exercise as a graded assignment in a learning platform: a real SCORM
// 1.2 run-time (the npm package scorm-again) plays the platform in a page of
// the test's own site (answered by the browser's proxy, which forwards
// nothing) that frames the package's launch file, as a platform does. A
// student takes the exercise through by clicks and taps; the test then
// reads the platform's data model (the interactions, the score, the status,
// the suspend data), comes back to the exercise where it was left, and
// hands back suspend data that is no state. The package's manifest is
// checked against the content-packaging rules a platform checks on upload.
// In each engine: the frame's elements are clicked and tapped at their
// places on the screen, and what the platform kept is read from its own page.
import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { extname, join, normalize } from 'node:path';
import { click, eachEngine, open, painted, root, seen, skipIn, webDir } from './harness.mjs';

const packageFile = join(webDir, 'rf-lab-exercise-scorm12.zip');
const runtime = (name) => join(root, 'node_modules', 'scorm-again', 'dist', `${name}.min.js`);
const REFUSED = 'The saved state could not be read: the exercise starts afresh.';
// The platform's site: a name of the documentation's, answered by the proxy.
const base = 'http://platform.example/';
// The platform's page: the run-time as window.API (its LMSCommit and
// LMSFinish counted), the learner's saved state when coming back, and the
// package's launch file in a frame.
const lmsPage = `<!DOCTYPE html><html><head><meta charset="utf-8"><title>Platform</title>
<script src="/scorm12.js"></script><script src="/scorm2004.js"></script></head><body>
<script>
const q = new URLSearchParams(location.search);
// SCORM 1.2's run-time, or 2004's where asked.
const v2004 = q.has('v2004');
window[v2004 ? 'API_1484_11' : 'API'] = new (v2004 ? Scorm2004API : Scorm12API)({ autocommit: false, logLevel: 5 });
const lms = v2004 ? window.API_1484_11 : window.API;
window.calls = { commit: 0, finish: 0 };
const [commitName, finishName] = v2004 ? ['Commit', 'Terminate'] : ['LMSCommit', 'LMSFinish'];
const commit = lms[commitName].bind(lms), finish = lms[finishName].bind(lms);
lms[commitName] = (...a) => { calls.commit++; return commit(...a); };
lms[finishName] = (...a) => { calls.finish++; return finish(...a); };
if (q.has('saved')) lms.loadFromJSON({ core: { entry: 'resume' }, suspend_data: q.get('saved') }, '');
window.model = () => {
  const m = JSON.parse(JSON.stringify(lms.cmi));
  m.interactions = lms.cmi.interactions.childArray.map((i) => JSON.parse(JSON.stringify(i)));
  return m;
};
const frame = document.createElement('iframe');
frame.src = '/sco/vantrel.html';
frame.width = 1100; frame.height = 800;
// As a platform that frames its content sandboxed, with what a SCO needs.
if (q.has('sandbox')) frame.setAttribute('sandbox', q.get('sandbox'));
document.body.append(frame);
</script></body></html>`;

let unpacked;
before(() => {
  unpacked = mkdtempSync(join(tmpdir(), 'rfl-scorm-'));
  execFileSync('python3', ['-c', 'import sys, zipfile; zipfile.ZipFile(sys.argv[1]).extractall(sys.argv[2])', packageFile, unpacked]);
});
after(() => {
  if (unpacked) rmSync(unpacked, { recursive: true, force: true });
});

// The site: the platform's page, the run-times and the unpacked package.
function site(target) {
  if (!target.startsWith(base)) return null;
  const path = decodeURIComponent(new URL(target).pathname);
  let body = null, type = 'text/html';
  if (path === '/') body = lmsPage;
  else if (/^\/scorm(12|2004)\.js$/.test(path)) body = readFileSync(runtime(path.slice(1, -3))), type = 'text/javascript';
  else if (path.startsWith('/sco/') && !normalize(path).includes('..')) {
    try { body = readFileSync(join(unpacked, path.slice(5))); } catch { body = null; }
    if (extname(path) !== '.html') type = 'application/octet-stream';
  }
  return body === null ? { status: 404, type: 'text/plain', body: 'not here' } : { status: 200, type, body };
}

// The program where it runs: in the platform's frame, or the page itself
// (top). Its scripts run from the top page with the program's document as
// their first argument (the program's own page allows no eval), and its
// elements' places are in the top page's CSS pixels, where the mouse and
// the finger go.
function program(page, top = false) {
  const reach = top ? 'const d = document, ox = 0, oy = 0;'
    : `const f = document.querySelector('iframe'), d = f.contentDocument, fr = f.getBoundingClientRect();
       const ox = fr.x + f.clientLeft, oy = fr.y + f.clientTop;`;
  const evaluate = (fn, ...args) => page.evaluate(new Function('args', `${reach} return (${String(fn)})(d, ...args);`), args);
  // The index-th element a selector finds, scrolled into view: its center,
  // or the point offset from its corner.
  const point = async (selector, index = 0, offset = null) => {
    const c = await page.evaluate(new Function('s', 'i', 'o', `${reach}
      const e = d.querySelectorAll(s)[i];
      if (!e) return null;
      e.scrollIntoView({ block: 'nearest', inline: 'nearest' });
      const r = e.getBoundingClientRect();
      return o ? { x: ox + r.x + o.x, y: oy + r.y + o.y } : { x: ox + r.x + r.width / 2, y: oy + r.y + r.height / 2 };`),
    selector, index, offset);
    assert.ok(c, `${selector} [${index}] in the page`);
    return c;
  };
  return {
    page,
    evaluate,
    async click(selector, index = 0, { button = 'left', offset = null } = {}) {
      const c = await point(selector, index, offset);
      await page.mouse.click(c.x, c.y, { button });
    },
    async tap(selector, index = 0) {
      const c = await point(selector, index);
      await page.touchscreen.tap(c.x, c.y);
    },
    async waitFor(fn, ...args) {
      const end = Date.now() + 20000;
      for (;;) {
        if (await evaluate(fn, ...args)) return;
        if (Date.now() > end) throw new Error(`waited for ${String(fn).slice(0, 100)}`);
        await new Promise((r) => setTimeout(r, 50));
      }
    },
    settle: () => evaluate((d) => new Promise((done) => d.defaultView.requestAnimationFrame(() => d.defaultView.requestAnimationFrame(done)))),
    // What went wrong in the program's page: its failure shown, and what it
    // loaded beyond its own document and bytes.
    faults: () => evaluate((d) => {
      const own = d.location.href.split('#')[0];
      const failure = d.getElementById('failure');
      return [...(failure && !failure.hidden ? ['page failure: ' + failure.textContent.trim()] : []),
        ...d.defaultView.performance.getEntriesByType('resource').map((e) => e.name)
          .filter((n) => n.split('#')[0] !== own && !/^(data|blob):/.test(n)).map((n) => `GET ${n}`)];
    }),
  };
}

eachEngine((engine, shared) => {
  before(() => shared.browser.proxy.serve(site));

  // The platform's page with the package framed; the frame's program ready.
  async function platform(query = '') {
    const page = await shared.browser.newPage();
    const errors = [];
    page.on('pageerror', (e) => errors.push(String(e)));
    const from = shared.browser.proxy.seen.length;
    await page.goto(base + query);
    const frame = program(page);
    await frame.waitFor((d) => d?.documentElement?.dataset.state === 'ready');
    await frame.settle();
    // All the page and its frame asked for beyond the site, the proxy's and the frame's own record.
    const requests = async () => [...shared.browser.proxy.seen.slice(from), ...(await frame.faults())];
    return { page, frame, requests, errors };
  }

  // The window's menu, opened with a right-click on the window.
  async function menu(frame) {
    await frame.click('#Form1', 0, { button: 'right', offset: { x: 4, y: 4 } });
    await frame.waitFor((d) => !d.getElementById('menu').hidden);
    return frame.evaluate((d) => Object.fromEntries([...d.querySelectorAll('#menu .entry')]
      .map((e) => [e.querySelector('.text').textContent, !e.disabled])));
  }
  async function closeMenu(frame) {
    await frame.page.keyboard.press('Escape');
    await frame.waitFor((d) => d.getElementById('menu').hidden);
  }
  async function chooseMenu(frame, caption) {
    const offered = await menu(frame);
    assert.equal(offered[caption], true, `"${caption}" offered`);
    const index = await frame.evaluate((d, c) => [...d.querySelectorAll('#menu .entry')]
      .findIndex((e) => e.querySelector('.text').textContent === c), caption);
    await frame.click('#menu .entry', index);
    await frame.settle();
  }
  // A hidden load chosen in the list, by a click or a tap.
  async function pick(frame, index, touch = false) {
    if (touch) await frame.tap('#Load .option', index); else await frame.click('#Load .option', index);
    await frame.settle();
  }
  const dialog = (frame) => frame.evaluate((d) => {
    const g = d.getElementById('dialog');
    return g.hidden ? null : { title: g.querySelector('.title').textContent, text: g.querySelector('.body').textContent };
  });
  async function closeDialog(frame, touch = false) {
    if (touch) await frame.tap('#dialog .close'); else await frame.click('#dialog .close');
    await frame.waitFor((d) => d.getElementById('dialog').hidden);
  }
  // An answer typed for the load chosen; the message the page gives.
  async function answer(frame, text, touch = false) {
    await chooseMenu(frame, 'Answer for this load\u2026');
    await frame.waitFor((d) => d.querySelector('#dialog .answer') && d.activeElement === d.querySelector('#dialog .answer'));
    await frame.page.keyboard.type(text);
    if (touch) await frame.tap('#dialog .ok'); else await frame.click('#dialog .ok');
    await frame.waitFor((d) => !d.getElementById('dialog').hidden && !d.querySelector('#dialog .answer'));
    const told = await dialog(frame);
    await closeDialog(frame, touch);
    return told.text;
  }
  // The true load of the one chosen, as the window's fields for the measurement hold it.
  const truth = (frame) => frame.evaluate((d) => {
    const r = Number(d.getElementById('Zreal').value), x = Number(d.getElementById('Zimag').value);
    return `${r}${x < 0 ? '-' : '+'}${Math.abs(x)}j`;
  });
  const model = (page) => page.evaluate(() => window.model());
  const calls = (page) => page.evaluate(() => window.calls);
  const interactions = (cmi) => cmi.interactions.map((i) => ({
    id: i.id, type: i.type, response: i.student_response, result: i.result, weighting: i.weighting,
  }));
  // The frame goes, as when the student leaves the platform's page.
  async function leave(page) {
    await page.evaluate(() => document.querySelector('iframe').remove());
    const end = Date.now() + 10000;
    while ((await calls(page)).finish !== 1 && Date.now() < end) await new Promise((r) => setTimeout(r, 50));
  }

describe('the exercise in a learning platform', () => {
  let saved = null;
  // WebKit's driver fault: after a right-click (the window's menu) the page's
  // later presses come with the right button still held (mousedown with
  // buttons 3, no pointerdown), so a load is no longer chosen from the list
  // by a click or a tap; the tests that choose one after the menu was opened
  // cannot run there (those that choose first do).
  const afterMenu = { webkit: 'WebKit\'s driver fault: after a right-click a press comes with the right button still ' +
    'held (buttons 3, no pointerdown), so the list\'s entry chosen after the menu is not chosen' };

  it('reports each answer, the score and the status, and keeps its state', skipIn(engine, afterMenu), async () => {
    const { page, frame, requests, errors } = await platform();
    try {
      // Begun: the platform hears so at once.
      const lms = await model(page);
      assert.equal(lms.core.lesson_status, 'incomplete');
      assert.equal(lms.core.score.raw, '0');
      assert.equal(lms.suspend_data, 'v1;2027;&tools=probe&reveal=last&tries=2;0;0;0;0;0');
      const offered = await menu(frame);
      await closeMenu(frame);
      // The package's choices: the probe alone, the true load after the last of two tries.
      assert.equal(offered['Record a sweep'], false);
      assert.equal(offered['Exercise with hidden loads\u2026'], false);
      assert.deepEqual(await frame.evaluate((d) => [...d.querySelectorAll('#Load .option')].map((o) => o.textContent)),
        ['Unknown 1', 'Unknown 2', 'Unknown 3', 'Unknown 4', 'Unknown 5']);
      await pick(frame, 0);
      let now = await menu(frame);
      await closeMenu(frame);
      assert.equal(now['Answer for this load\u2026'], true);
      assert.equal(now['Show the true load'], false, 'not before the last try');
      // "Read it off a sweep" in "Measure the load" is not offered either.
      await chooseMenu(frame, 'Measure the load');
      assert.equal(await frame.evaluate((d) => d.getElementById('FromSweep').disabled), true);
      await frame.click('#CloseMeasure');
      await frame.settle();

      const first = await answer(frame, '1+1j');
      assert.match(first, /far off\.\s*Tries left for this load: 1\./);
      let cmi = await model(page);
      assert.equal(cmi.core.lesson_status, 'incomplete');
      assert.equal(cmi.core.score.raw, '0');
      assert.deepEqual(interactions(cmi), [{ id: 'unknown1_try1', type: 'fill-in', result: 'wrong', weighting: '20',
        response: cmi.interactions[0].student_response }]);
      assert.match(cmi.interactions[0].student_response, /^1 \+ j1 ohms; \|dGamma\| [0-9.]+$/);

      const exact = await truth(frame);
      const second = await answer(frame, exact, true);
      assert.match(second, /lies 0 from the true load .*very close\.\s*Unknown 1 is /);
      now = await menu(frame);
      await closeMenu(frame);
      assert.equal(now['Answer for this load\u2026'], false, 'no tries left');
      assert.equal(now['Show the true load'], true, 'after the last try');

      await pick(frame, 1, true);
      await answer(frame, await truth(frame), true);
      cmi = await model(page);
      assert.equal(cmi.core.score.raw, '40');
      assert.equal(cmi.core.score.min, '0');
      assert.equal(cmi.core.score.max, '100');
      assert.equal(cmi.core.lesson_status, 'incomplete');
      assert.deepEqual(interactions(cmi).map((i) => [i.id, i.result, i.weighting]),
        [['unknown1_try1', 'wrong', '20'], ['unknown1_try2', 'correct', '20'], ['unknown2_try1', 'correct', '20']]);
      assert.match(cmi.suspend_data, /^v1;2027;&tools=probe&reveal=last&tries=2;2r\/[0-9]+\/0;1\/0;0;0;0$/);
      saved = cmi.suspend_data;
      const c = await calls(page);
      assert.ok(c.commit >= 3, `committed after each answer (${c.commit})`);
      assert.equal(c.finish, 0);
      assert.deepEqual(await requests(), []);
      // The student leaves: the frame goes, and the platform is told once.
      await leave(page);
      assert.equal((await calls(page)).finish, 1);
      assert.deepEqual(errors, []);
    } finally {
      await page.close();
    }
  });

  it('takes the exercise up where it was left and takes it to its end', skipIn(engine, afterMenu), async () => {
    assert.ok(saved, 'a state from the first visit');
    const { page, frame, requests, errors } = await platform('?saved=' + encodeURIComponent(saved));
    try {
      assert.equal(await dialog(frame), null, 'no note: the state was read');
      await pick(frame, 0);
      const offered = await menu(frame);
      await closeMenu(frame);
      assert.equal(offered['Answer for this load\u2026'], false, 'its two tries were used before');
      assert.equal(offered['Show the true load'], true);
      for (const i of [2, 3, 4]) {
        await pick(frame, i, i === 3);
        await answer(frame, await truth(frame), i === 3);
      }
      const cmi = await model(page);
      assert.equal(cmi.core.score.raw, '100');
      assert.equal(cmi.core.lesson_status, 'passed');
      assert.deepEqual(interactions(cmi).map((i) => i.id), ['unknown3_try1', 'unknown4_try1', 'unknown5_try1']);
      assert.match(cmi.suspend_data, /^v1;2027;&tools=probe&reveal=last&tries=2;2r\/[0-9]+\/0;1\/0;1\/0;1\/0;1\/0$/);
      assert.deepEqual(await requests(), []);
      assert.deepEqual(errors, []);
    } finally {
      await page.close();
    }
  });

  it('starts afresh with a note when the saved state is no state of it', skipIn(engine, afterMenu), async () => {
    for (const bad of ['garbage', 'v1;2027;;0;0;0;0;0', 'v1;42;&tools=probe&reveal=last&tries=2;0;0;0;0;0',
      'v1;2027;&tools=probe&reveal=last&tries=2;9;0;0;0;0', 'x'.repeat(5000)]) {
      const { page, frame, errors } = await platform('?saved=' + encodeURIComponent(bad));
      try {
        const note = await dialog(frame);
        assert.equal(note?.text, REFUSED, bad.slice(0, 40));
        await closeDialog(frame);
        await pick(frame, 0);
        await answer(frame, '50');
        const cmi = await model(page);
        assert.match(cmi.suspend_data, /^v1;2027;&tools=probe&reveal=last&tries=2;1\/[0-9]+;0;0;0;0$/);
        assert.deepEqual(errors, []);
      } finally {
        await page.close();
      }
    }
  });

  it('is graded in a sandboxed frame that lets its scripts reach the platform', async () => {
    const { page, frame, errors } = await platform('?sandbox=allow-scripts+allow-same-origin');
    try {
      await pick(frame, 2, true);
      assert.match(await answer(frame, await truth(frame), true), /very close/);
      const cmi = await model(page);
      assert.equal(cmi.core.score.raw, '20');
      assert.deepEqual(interactions(cmi).map((i) => [i.id, i.result]), [['unknown3_try1', 'correct']]);
      assert.deepEqual(errors, []);
    } finally {
      await page.close();
    }
  });

  it('reports to a SCORM 2004 run-time from the same script', async () => {
    const { page, frame, errors } = await platform('?v2004');
    try {
      await pick(frame, 0);
      await answer(frame, '1+1j');
      await answer(frame, await truth(frame), true);
      const cmi = await model(page);
      assert.equal(cmi.score.raw, '20');
      assert.equal(cmi.score.scaled, '0.2');
      assert.equal(cmi.completion_status, 'incomplete');
      assert.equal(cmi.success_status, 'unknown');
      assert.deepEqual(cmi.interactions.map((i) => [i.id, i.type, i.result, i.weighting]),
        [['unknown1_try1', 'fill-in', 'incorrect', '20'], ['unknown1_try2', 'fill-in', 'correct', '20']]);
      assert.match(cmi.interactions[1].description, /^Unknown 1, try 2: .* ohms, \|dGamma\| 0, very close$/);
      assert.match(cmi.suspend_data, /^v1;2027;&tools=probe&reveal=last&tries=2;2r\/[0-9]+\/0;0;0;0;0$/);
      await leave(page);
      assert.equal((await calls(page)).finish, 1);
      assert.deepEqual(errors, []);
    } finally {
      await page.close();
    }
  });

  it('works as today outside a platform: the launch file opened from disk', async () => {
    const { page, requests, errors } = await open(shared.browser, join(unpacked, 'vantrel.html'));
    try {
      const frame = program(page, true);
      await frame.waitFor((d) => d.documentElement.dataset.state === 'ready');
      await frame.settle();
      assert.equal(await frame.evaluate((d) => d.querySelectorAll('#Load .option').length), 5);
      await pick(frame, 4);
      assert.match(await answer(frame, await truth(frame)), /very close/);
      assert.deepEqual(await seen(page, requests), []);
      assert.deepEqual(errors, []);
    } finally {
      await page.close();
    }
  });
});

// The files of a zip, name to text, as python's zipfile reads them.
function unzipped(file) {
  return JSON.parse(execFileSync('python3', ['-c', `import json, sys, zipfile
z = zipfile.ZipFile(sys.argv[1])
print(json.dumps({n: z.read(n).decode() for n in z.namelist()}))`, file], { encoding: 'utf8', maxBuffer: 64 << 20 }));
}

describe("the teacher's page", () => {
  // The package the page makes, caught as the browser is handed it.
  async function make(page, fill = {}) {
    for (const [id, value] of Object.entries(fill)) {
      await page.$eval(`#${id}`, (e, v) => { e.value = v; }, value);
    }
    await page.evaluate(() => {
      window.madeZip = null;
      const made = URL.createObjectURL.bind(URL);
      URL.createObjectURL = (blob) => { window.madeZip = blob; return made(blob); };
      // The download itself is the browser's: the test keeps the bytes it was handed.
      HTMLAnchorElement.prototype.click = function () {};
    });
    await click(page, 'make');
    await page.waitForFunction(() => window.madeZip !== null);
    await painted(page);
    const bytes = await page.evaluate(async () => {
      const b = new Uint8Array(await window.madeZip.arrayBuffer());
      let s = '';
      for (let i = 0; i < b.length; i += 0x8000) s += String.fromCharCode(...b.subarray(i, i + 0x8000));
      return btoa(s);
    });
    const file = join(unpacked, `made-${Date.now()}.zip`);
    writeFileSync(file, Buffer.from(bytes, 'base64'));
    return file;
  }

  it('makes in the browser, offline, the package the build makes, and one of other choices', async () => {
    const { page, requests, errors } = await open(shared.browser, join(webDir, 'exercise-package.html'), { window: false });
    try {
      const file = await make(page);
      execFileSync('python3', [join(root, 'tests', 'web', 'check_scorm_package.py'), file]);
      assert.deepEqual(unzipped(file), unzipped(packageFile), 'the same files as the build\'s package');
      assert.match(await page.$eval('#made', (e) => e.textContent), /for exercise=2027&tools=probe&reveal=last&tries=2\.$/);

      const other = await make(page, { seed: '42', tools: '', reveal: 'never', tries: '3', freq: '600,900', pass: '80' });
      const files = unzipped(other);
      assert.ok(files['vantrel.html'].includes('"exercise": "exercise=42&reveal=never&tries=3&freq=600,900&pass=80"'));
      assert.match(files['imsmanifest.xml'], /identifier="rf-lab-exercise-exercise-42-reveal-never-tries-3-freq-600-900-pass-80"/);
      assert.equal(files['orbisk.html'], readFileSync(join(webDir, 'orbisk.html'), 'utf8'));
      assert.deepEqual(await seen(page, requests), []);
      assert.deepEqual(errors, []);
    } finally {
      await page.close();
    }
  });
});
});

describe('the package', () => {
  it('meets the content-packaging rules a platform checks on upload', () => {
    const out = execFileSync('python3', [join(root, 'tests', 'web', 'check_scorm_package.py'), packageFile], { encoding: 'utf8' });
    assert.match(out, /^package ok: 1 organization, 1 item, SCO vantrel\.html, 3 files/);
    // The same bytes on every build.
    const again = join(unpacked, 'again.zip');
    execFileSync('python3', [join(root, 'web', 'page', 'make_scorm.py'), '--pages', webDir, '-o', again,
      '--exercise', 'exercise=2027&tools=probe&reveal=last&tries=2']);
    assert.ok(readFileSync(again).equals(readFileSync(packageFile)));
  });
  it('refuses a broken package as a platform does', () => {
    const broken = join(unpacked, 'broken.zip');
    for (const [what, script] of [
      ['the manifest not at the root', "z.writestr('pkg/imsmanifest.xml', m); z.writestr('vantrel.html', 'x')"],
      ['a launch file missing', "z.writestr('imsmanifest.xml', m)"],
      ['a file not listed', "z.writestr('imsmanifest.xml', m); z.writestr('vantrel.html', 'x'); z.writestr('orbisk.html', 'x'); z.writestr('extra.js', 'x')"],
      ['an href outside', "z.writestr('imsmanifest.xml', m.replace('href=\"vantrel.html\"', 'href=\"../vantrel.html\"', 1)); z.writestr('vantrel.html', 'x'); z.writestr('orbisk.html', 'x')"],
      ['no SCO', "z.writestr('imsmanifest.xml', m.replace('adlcp:scormtype=\"sco\"', 'adlcp:scormtype=\"asset\"')); z.writestr('vantrel.html', 'x'); z.writestr('orbisk.html', 'x')"],
    ]) {
      execFileSync('python3', ['-c', `import sys, zipfile
m = zipfile.ZipFile(sys.argv[1]).read('imsmanifest.xml').decode()
with zipfile.ZipFile(sys.argv[2], 'w') as z:
    ${script}`, packageFile, broken]);
      assert.throws(() => execFileSync('python3', [join(root, 'tests', 'web', 'check_scorm_package.py'), broken],
        { stdio: 'pipe' }), undefined, what);
    }
  });
});
