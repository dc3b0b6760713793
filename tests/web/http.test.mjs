// The browser's HTTP client (the time service's) in Chromium against a loopback service: the
// same answers, time limit and size limit as the desktop's libcurl client.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { createServer } from 'node:http';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { ROOT, launch } from './browser.mjs';

const CHECK_DIR = process.env.BD_WEB_CHECK_DIR || join(ROOT, 'build', 'web-check');
const DATE = 'Wed, 23 Dec 2026 10:00:00 GMT';
const PAGE = '<!doctype html><meta charset="utf-8"><title>HTTP check</title>' +
  '<script>var Module = { onRuntimeInitialized: function () { window.checkReady = true; } };</script>' +
  '<script src="http-check.js"></script>';

// The time service and its faults, and the check page, from one loopback origin.
function service() {
  const hanging = new Set();
  const server = createServer((req, res) => {
    const path = req.url.split('?')[0];
    if (path === '/') return res.end(PAGE);
    if (path === '/http-check.js' || path === '/http-check.wasm') {
      res.setHeader('Content-Type', path.endsWith('.wasm') ? 'application/wasm' : 'text/javascript');
      return res.end(readFileSync(join(CHECK_DIR, path.slice(1))));
    }
    if (path === '/date') return res.end(DATE);
    if (path === '/status503') { res.statusCode = 503; return res.end('busy'); }
    if (path === '/hang') { hanging.add(res); return undefined; }
    if (path === '/huge') { res.setHeader('Content-Length', 4096); return res.end('x'.repeat(4096)); }
    if (path === '/hugeChunked') {
      // No length told: the answer only grows past the limit as it arrives.
      res.write('y'.repeat(800));
      setTimeout(() => res.end('y'.repeat(800)), 100);
      return undefined;
    }
    res.statusCode = 404;
    return res.end();
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve({
    url: `http://127.0.0.1:${server.address().port}/`,
    stop: () => { for (const r of hanging) r.destroy(); server.close(); },
  })));
}

// A loopback address where nothing listens.
function downUrl() {
  return new Promise((resolve) => {
    const s = createServer();
    s.listen(0, '127.0.0.1', () => { const { port } = s.address(); s.close(() => resolve(`http://127.0.0.1:${port}/date`)); });
  });
}

let svc, browser, page;
before(async () => {
  svc = await service();
  browser = await launch();
  page = browser.context.pages()[0] || await browser.context.newPage();
  await page.goto(svc.url);
  await page.waitForFunction(() => window.checkReady === true);
});
after(async () => { await browser?.close(); svc?.stop(); });

// One request through the game's client; resolves to its result and how long the frames that
// looked at it had to wait (never: done() is only a look).
const get = (url, timeoutSeconds = 1.0, maxBytes = 1024) => page.evaluate(({ url, timeoutSeconds, maxBytes }) =>
  new Promise((resolve) => {
    Module.ccall('check_start', null, ['string', 'number', 'number'], [url, timeoutSeconds, maxBytes]);
    let longestLookMs = 0;
    const look = () => {
      const t = performance.now();
      const r = Module.ccall('check_poll', 'string', [], []);
      longestLookMs = Math.max(longestLookMs, performance.now() - t);
      if (r) resolve({ ...JSON.parse(r), longestLookMs });
      else requestAnimationFrame(look);
    };
    look();
  }), { url, timeoutSeconds, maxBytes });

test('an answer arrives with its text', async () => {
  const r = await get(svc.url + 'date');
  assert.equal(r.error, '');
  assert.equal(r.status, 200);
  assert.equal(r.text, DATE);
});

test('every failure ends with an error and no text, well within the limits', async (t) => {
  const cases = [
    ['down', await downUrl(), /onnect/],
    ['status503', svc.url + 'status503', /HTTP status 503/],
    ['hangs', svc.url + 'hang', /timed out/],
    ['huge', svc.url + 'huge', /larger than 1024 bytes/],
    ['hugeInChunks', svc.url + 'hugeChunked', /larger than 1024 bytes/],
    ['notHttp', 'file:///etc/passwd', /only http and https/],
  ];
  for (const [name, url, error] of cases) {
    await t.test(name, async () => {
      const r = await get(url);
      assert.match(r.error, error);
      assert.equal(r.text, '');
      assert.ok(r.seconds < 5, `${r.seconds} s`);
      assert.ok(r.longestLookMs < 5, `a look took ${r.longestLookMs} ms`);
    });
  }
});

test('a hanging service takes about the time limit', async () => {
  const r = await get(svc.url + 'hang', 0.5);
  assert.match(r.error, /timed out/);
  assert.ok(r.seconds >= 0.45 && r.seconds < 3.0, `${r.seconds} s`);
});

test('a request dropped unfinished is stopped and reports nothing later', async () => {
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  await page.evaluate((url) => {
    Module.ccall('check_start', null, ['string', 'number', 'number'], [url, 5, 1024]);
    Module.ccall('check_drop', null, [], []);
  }, svc.url + 'hugeChunked');
  await page.waitForTimeout(400);
  assert.equal(await page.evaluate(() => Module.ccall('check_poll', 'string', [], [])), '');
  // The client still works after it.
  assert.equal((await get(svc.url + 'date')).text, DATE);
  assert.deepEqual(errors, []);
});
