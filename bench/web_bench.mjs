// The browser build's figures, in headless Chromium on software WebGL 2 (SwiftShader), the page
// served compressed from loopback at 540 x 960:
//   - the first load's transfer (page, script, wasm, data, icon) as it came over the wire;
//   - start (navigation) to the menu's first drawn frame, median of fresh profiles;
//   - a run frame at quality 1 against the same build's empty frame (clear and show), both
//     timed in the page from the animation frames' timestamps with the frame-rate limit off.
//
//   scripts/web && node bench/web_bench.mjs [loads] [frames]
import { serve, launch, openGame, dismissStart, tap, waitForElement, element, waitFor, probe } from '../tests/web/browser.mjs';

const loads = Number(process.argv[2] || 5);
const frames = Number(process.argv[3] || 300);
const median = (xs) => { const s = [...xs].sort((a, b) => a - b); return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2; };
// Without a limit the page draws as fast as the game lets it: the intervals are the frames' cost.
const UNLIMITED = ['--disable-frame-rate-limit', '--disable-gpu-vsync'];

// Intervals between `n` animation frames, in ms.
const frameIntervals = (page, n) => page.evaluate((n) => new Promise((resolve) => {
  const stamps = [];
  const step = (t) => { stamps.push(t); if (stamps.length <= n) requestAnimationFrame(step); else resolve(stamps.slice(1).map((s, i) => s - stamps[i])); };
  requestAnimationFrame(step);
}), n);

const server = await serve();
try {
  // The first load, and start to the first drawn frame, each in a new profile (nothing cached).
  const starts = [];
  let transfer = null;
  for (let i = 0; i < loads; ++i) {
    const browser = await launch();
    try {
      const page = browser.context.pages()[0] || await browser.context.newPage();
      const cdp = await browser.context.newCDPSession(page);
      await cdp.send('Network.enable');
      await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
      const bytes = new Map();
      cdp.on('Network.loadingFinished', (e) => bytes.set(e.requestId, e.encodedDataLength));
      const urls = new Map();
      cdp.on('Network.responseReceived', (e) => urls.set(e.requestId, e.response.url));
      await openGame(browser.context, server.url);
      starts.push(await page.evaluate(() => window.bazaarDash.firstFrameMs));
      await page.waitForTimeout(500);
      if (!transfer) {
        transfer = {};
        for (const [id, n] of bytes) transfer[(urls.get(id) || id).replace(server.url, '/')] = n;
      }
    } finally {
      await browser.close();
    }
  }
  const total = Object.values(transfer).reduce((a, b) => a + b, 0);

  // A run frame against the empty frame, in one page.
  const browser = await launch({ extraArgs: UNLIMITED });
  let run, empty;
  try {
    const { page } = await openGame(browser.context, server.url + '?quality=1');
    await dismissStart(page);
    await tap(page, await waitForElement(page, 'Menu/DailyGift/Panel/Box/Close', 20000));
    await waitFor('the gift panel to close', async () => !(await element(page, 'Menu/DailyGift/Panel/Box/Close')));
    await tap(page, await element(page, 'Menu/mMenu/Play'));
    await waitFor('the run', async () => (await probe(page)).scene === 'game', 60000);
    await page.waitForTimeout(1000);
    run = await frameIntervals(page, frames);
    await page.evaluate(() => Module.ccall('bd_bench_empty_frames', null, [], []));
    await page.waitForTimeout(300);
    empty = await frameIntervals(page, frames);
  } finally {
    await browser.close();
  }
  const runMs = median(run), emptyMs = median(empty);
  console.log(JSON.stringify({
    transferBytes: total, transfer,
    firstFrameMs: { median: Math.round(median(starts)), all: starts.map(Math.round) },
    runFrameMs: +runMs.toFixed(2), emptyFrameMs: +emptyMs.toFixed(2), ratio: +(runMs / emptyMs).toFixed(1),
  }, null, 1));
} finally {
  server.stop();
}
