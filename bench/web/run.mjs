// The pages measured beside the desktop in one run, headless Chromium against
// the desktop's offscreen benchmarks, interleaved for ROUNDS rounds (3 by
// default) so that a change in the machine's load falls on both; each number
// is the median over the rounds.
//   - page opened from disk to its first painted window (goal at most 250 ms):
//     from the start of the navigation to the first frame after the window
//     (#Form1) is there with its caption and its drawings' canvases;
//   - Full S.C. in the page against the desktop's BM_FullChart (goal at most
//     2x), both clicked back to back as the desktop's benchmark clicks: the
//     button's click (element.click(), as QPushButton::click()) runs the
//     page's own handler, which draws the chart and puts it on the canvas.
//     For information, a student's click on the page (a real mouse click,
//     one at a time, its listeners' work summed, and click to the next
//     painted frame, which waits for the display's frame as well);
//   - one Travel frame in the page against the desktop's BM_FrameShown (goal
//     at most 2x), both drawn back to back as the desktop's benchmark draws
//     them: in the page, Plot's run with the browser's animation frames and
//     clock stood in for, so that each animation frame, the page's own, draws
//     one frame and puts it on the canvas, one after the other; on the
//     desktop, a frame drawn, flushed and painted by the event loop. For
//     information, a frame of real runs in the page: the animation frames'
//     work over the frames a run draws, in the first run of a freshly opened
//     page (which also waits for the browser to compile the drawing code for
//     speed) and in the second; the desktop's frame drawn without its
//     painting (BM_Frame); and a frame of a real run on both sides: all the
//     page's main-thread work during its second run (the browser's own
//     rendering of the canvas included) over its frames, against the desktop
//     window's thread CPU time during a paced run over its frames
//     (BM_PacedRunFrame);
//   - sizes: the WebAssembly module of each page (at most 400 KB) and the
//     whole HTML file (at most 1.5 MB), a KB 1000 bytes.
// A page measured back to back is measured in its later batches and runs, as
// the desktop's benchmarks measure theirs after their first iterations: the
// first ones also wait for the browser to compile the code for speed.
// Usage: node bench/web/run.mjs   (RFL_WEB_DIR: the pages, default build-web/;
// RFL_BUILD_DIR: the desktop build with its benchmarks, default build/)
import { execFileSync } from 'node:child_process';
import { existsSync, readFileSync, statSync } from 'node:fs';
import { join } from 'node:path';
import { launch, open, pagePath, root, type, click, painted } from '../../tests/web/harness.mjs';

const rounds = Number(process.env.ROUNDS || 3);
const build = process.env.RFL_BUILD_DIR || join(root, 'build');
const median = (v) => {
  const s = [...v].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};

// The desktop benchmark's median wall time, milliseconds.
function desktopMs(exe, name) {
  const out = execFileSync(join(build, 'bench', exe), [`--benchmark_filter=^${name}(/|$)`, '--benchmark_format=json'], {
    cwd: join(build, 'vantrel'),
    env: { ...process.env, QT_QPA_PLATFORM: process.env.QT_QPA_PLATFORM || 'offscreen' },
    stdio: ['ignore', 'pipe', 'ignore'],
  });
  // Counters of no runs print as NaN, which JSON does not have.
  const all = JSON.parse(String(out).replace(/: (-?nan|NaN|-?inf)\b/gi, ": null")).benchmarks.filter((b) => b.run_name.split('/')[0] === name);
  const b = all.find((x) => x.aggregate_name === 'median') ?? all[0];
  return b.real_time * { ns: 1e-6, us: 1e-3, ms: 1, s: 1e3 }[b.time_unit];
}

// Watches, from the start of each document, for the first frame after the
// window is there: its caption set and each of its canvases sized.
const watchFirstWindow = () => {
  const look = () => {
    const form = document.getElementById('Form1');
    const canvases = form ? [...form.querySelectorAll('canvas')] : [];
    if (form && document.title && canvases.length && canvases.every((c) => c.width > 0 && c.height > 0)) {
      requestAnimationFrame(() => {
        const ch = new MessageChannel();
        ch.port1.onmessage = () => { window.__firstWindowMs = performance.now(); };
        ch.port2.postMessage(0);
      });
      return;
    }
    requestAnimationFrame(look);
  };
  requestAnimationFrame(look);
};

async function openMs(browser, name) {
  const page = await browser.newPage();
  await page.evaluateOnNewDocument(watchFirstWindow);
  await page.goto(`file://${pagePath(name)}`, { waitUntil: 'load' });
  await page.waitForFunction(() => window.__firstWindowMs !== undefined, { timeout: 10000 });
  const ms = await page.evaluate(() => window.__firstWindowMs);
  await page.close();
  return ms;
}

// Times each click's own work in the page: from the first listener of its
// mouse and pointer events (on the window, capturing) to the last (on the
// window, bubbling), summed; and the click to the frame after it.
const timeClicks = () => {
  window.__work = 0;
  const kinds = ['pointerdown', 'mousedown', 'pointerup', 'mouseup', 'click', 'focusin', 'focusout'];
  let start = 0;
  for (const k of kinds) {
    window.addEventListener(k, () => { start = performance.now(); }, true);
    window.addEventListener(k, () => { window.__work += performance.now() - start; }, false);
  }
  window.addEventListener('pointerdown', (e) => {
    window.__down = e.timeStamp;
  }, true);
  window.addEventListener('click', () => {
    requestAnimationFrame(() => {
      const ch = new MessageChannel();
      ch.port1.onmessage = () => { window.__painted = performance.now() - window.__down; };
      ch.port2.postMessage(0);
    });
  }, false);
};

// Full S.C. clicked back to back in the page: per click, the median of
// batches of clicks, the first batch left out.
async function fullChartBackToBackMs(browser, batches = 5, clicks = 20) {
  const { page } = await open(browser, 'orbisk');
  const each = [];
  for (let b = 0; b < batches; b++) {
    const ms = await page.evaluate((n) => {
      const button = document.getElementById('FullSC');
      const start = performance.now();
      for (let i = 0; i < n; i++) button.click();
      return (performance.now() - start) / n;
    }, clicks);
    if (b > 0) each.push(ms);
    await painted(page);
  }
  await page.close();
  return median(each);
}

async function fullChartMs(browser, clicks = 9) {
  const { page } = await open(browser, 'orbisk');
  await page.evaluate(timeClicks);
  const work = [], paintedMs = [];
  for (let i = 0; i < clicks; i++) {
    await page.evaluate(() => { window.__work = 0; window.__painted = undefined; });
    await click(page, 'FullSC');
    await page.waitForFunction(() => window.__painted !== undefined);
    if (i === 0) continue;  // the first click also makes the chart's dot lists
    work.push(await page.evaluate(() => window.__work));
    paintedMs.push(await page.evaluate(() => window.__painted));
  }
  await page.close();
  return { work: median(work), painted: median(paintedMs) };
}

// Frames a run of one period draws: every frame step from 0 to one step past
// the end, as the animation counts them.
function framesOfOnePeriod() {
  let n = 0;
  for (let t = 0; t <= 1 + 0.01; t += 0.01) n++;
  return n;
}

// A frame's work in the first and in the second run of one page.
async function travelFrameMs(browser) {
  const { page } = await open(browser, 'travel');
  await type(page, 'Speed', '3');
  const runs = [];
  let task = 0;
  for (let run = 0; run < 2; run++) {
    await painted(page);
    const before = await page.metrics();
    await page.tracing.start({ categories: ['devtools.timeline'] });
    await click(page, 'cmdPlot');
    // The run is over when the page no longer holds the input for it
    // (looked at four times a second, so that the looking costs little).
    await page.waitForFunction(() => document.documentElement.dataset.busy === 'false', { timeout: 30000, polling: 250 });
    await painted(page);
    const trace = JSON.parse(Buffer.from(await page.tracing.stop()).toString('utf8'));
    const after = await page.metrics();
    const frames = trace.traceEvents.filter((e) => e.name === 'FireAnimationFrame' && e.ph === 'X');
    runs.push(frames.reduce((s, e) => s + (e.dur || 0), 0) / 1000 / framesOfOnePeriod());
    task = (after.TaskDuration - before.TaskDuration) * 1000 / framesOfOnePeriod();
  }
  await page.close();
  return { first: runs[0], second: runs[1], task };
}

// Stands in for the browser's animation frames and clock: frames asked for
// wait in a queue, the clock stands still, and frameRun() runs the queue's
// frames one after the other, the clock a frame interval later each time.
const standIn = () => {
  const now = performance.now.bind(performance);
  let clock = now(), queue = [];
  performance.now = () => clock;
  window.requestAnimationFrame = (callback) => queue.push(callback);
  window.frameRun = (intervalMs) => {
    let frames = 0;
    const start = now();
    while (queue.length) {
      const due = queue;
      queue = [];
      clock += intervalMs;
      for (const callback of due) callback(clock);
      frames++;
    }
    return { frames, ms: now() - start };
  };
};

// A Travel frame drawn back to back in the page: Speed 3 (a frame every
// 10 ms), each stood-in animation frame a frame interval later than the one
// before, so that it draws one frame; per frame, the median of the runs, the
// first run left out.
async function travelBackToBackMs(browser, runs = 5) {
  const { page } = await open(browser, 'travel');
  await type(page, 'Speed', '3');
  await page.evaluate(standIn);
  const each = [];
  for (let run = 0; run < runs; run++) {
    await click(page, 'cmdPlot');
    const { frames, ms } = await page.evaluate(() => window.frameRun(10));
    if (run > 0) each.push(ms / frames);
  }
  await page.close();
  return median(each);
}

// The program's WebAssembly module as built (beside its page, or else the
// largest one inlined in the page as base64), and the page file's size.
function sizes(name) {
  const beside = pagePath(name).replace(/\.html$/, '.wasm');
  if (existsSync(beside)) return { wasm: statSync(beside).size, html: statSync(pagePath(name)).size };
  const html = readFileSync(pagePath(name), 'latin1');
  let wasm = 0;
  for (const m of html.matchAll(/[A-Za-z0-9+/]{4000,}={0,2}/g)) {
    const bytes = Buffer.from(m[0], 'base64');
    if (bytes.subarray(0, 4).toString('latin1') === '\0asm') wasm = Math.max(wasm, bytes.length);
  }
  return { wasm, html: statSync(pagePath(name)).size };
}

const browser = await launch();
const got = { open: { vantrel: [], orbisk: [], travel: [] }, chartBack: [], chart: [], chartPainted: [], deskChart: [],
  frameBack: [], frame: [], firstFrame: [], deskFrame: [], deskFrameDrawn: [], runTask: [], deskRun: [] };
try {
  for (let r = 1; r <= rounds; r++) {
    for (const name of ['vantrel', 'orbisk', 'travel']) {
      got.open[name].push(await openMs(browser, name));
    }
    got.deskChart.push(desktopMs('orbisk/orbisk_bench', 'BM_FullChart'));
    got.chartBack.push(await fullChartBackToBackMs(browser));
    const chart = await fullChartMs(browser);
    got.chart.push(chart.work);
    got.chartPainted.push(chart.painted);
    got.deskFrame.push(desktopMs('travel/travel_bench', 'BM_FrameShown'));
    got.deskFrameDrawn.push(desktopMs('travel/travel_bench', 'BM_Frame'));
    got.frameBack.push(await travelBackToBackMs(browser));
    const frame = await travelFrameMs(browser);
    got.frame.push(frame.second);
    got.firstFrame.push(frame.first);
    got.runTask.push(frame.task);
    got.deskRun.push(desktopMs('travel/travel_bench', 'BM_PacedRunFrame'));
    console.error(`round ${r} of ${rounds} done`);
  }
} finally {
  await browser.close();
}

const row = (label, value, unit, goal, ok) =>
  console.log(`${label.padEnd(44)} ${value.padStart(12)} ${unit.padEnd(4)} ${goal.padEnd(14)} ${ok ? 'ok' : 'OVER'}`);
console.log(`${''.padEnd(44)} ${'measured'.padStart(12)}      goal`);
for (const name of ['vantrel', 'orbisk', 'travel']) {
  const ms = median(got.open[name]);
  row(`${name}.html opened to first painted window`, ms.toFixed(1), 'ms', '<= 250 ms', ms <= 250);
}
const chartBack = median(got.chartBack), deskChart = median(got.deskChart);
row('Full S.C.: page, clicked back to back', chartBack.toFixed(3), 'ms', '', true);
row('Full S.C.: desktop (BM_FullChart)', deskChart.toFixed(3), 'ms', '', true);
row('Full S.C.: page over desktop', (chartBack / deskChart).toFixed(2), 'x', '<= 2', chartBack / deskChart <= 2);
row('Full S.C.: page, a student\'s click\'s work', median(got.chart).toFixed(3), 'ms', '(information)', true);
row('Full S.C.: page, click to painted frame', median(got.chartPainted).toFixed(1), 'ms', '(information)', true);
const frameBack = median(got.frameBack), deskFrame = median(got.deskFrame);
row('Travel frame: page, back to back', (frameBack * 1000).toFixed(0), 'us', '', true);
row('Travel frame: desktop, shown (BM_FrameShown)', (deskFrame * 1000).toFixed(0), 'us', '', true);
row('Travel frame: page over desktop', (frameBack / deskFrame).toFixed(2), 'x', '<= 2', frameBack / deskFrame <= 2);
row('Travel frame: desktop, drawn only (BM_Frame)', (median(got.deskFrameDrawn) * 1000).toFixed(0), 'us', '(information)', true);
row('Travel frame: page, a real run, the first', (median(got.firstFrame) * 1000).toFixed(0), 'us', '(information)', true);
row('Travel frame: page, a real run, the second', (median(got.frame) * 1000).toFixed(0), 'us', '(information)', true);
const runTask = median(got.runTask), deskRun = median(got.deskRun);
row('Travel run: page main thread a frame', (runTask * 1000).toFixed(0), 'us', '(information)', true);
row('Travel run: desktop thread a frame (paced)', (deskRun * 1000).toFixed(0), 'us', '(information)', true);
row('Travel run: page over desktop', (runTask / deskRun).toFixed(2), 'x', '(information)', true);
for (const name of ['vantrel', 'orbisk', 'travel']) {
  const s = sizes(name);
  row(`${name}: WebAssembly module`, (s.wasm / 1000).toFixed(0), 'KB', '<= 400 KB', s.wasm > 0 && s.wasm <= 400e3);
  row(`${name}.html`, (s.html / 1e6).toFixed(2), 'MB', '<= 1.5 MB', s.html <= 1.5e6);
}
