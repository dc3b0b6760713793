// The browser tests' harness: the page served from loopback, Debian's Chromium headless with its
// software WebGL 2, and the game read through what the page exposes (window.bazaarDash).
import { spawn, execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync, existsSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

export const ROOT = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
export const WEB_DIR = process.env.BD_WEB_DIR || join(ROOT, 'build', 'web');
export const VIEWPORT = { width: 540, height: 960 };

// Chromium as installed (Debian's /usr/bin/chromium, or the one on PATH, or BD_CHROMIUM).
export function chromiumPath() {
  if (process.env.BD_CHROMIUM) return process.env.BD_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
    } catch { /* next */ }
  }
  throw new Error('no chromium on PATH (scripts/setup-deps --web installs Debian\'s)');
}

// Serves build/web on a free loopback port; resolves to { url, stop }.
export function serve(dir = WEB_DIR) {
  if (!existsSync(join(dir, 'index.html'))) throw new Error(`${dir} holds no browser build (run scripts/web)`);
  return new Promise((resolve, reject) => {
    const server = spawn('python3', [join(ROOT, 'tools', 'serve_web.py'), dir, '0'], { stdio: ['ignore', 'pipe', 'inherit'] });
    let out = '';
    const timer = setTimeout(() => reject(new Error('the page server did not start: ' + out)), 15000);
    server.stdout.on('data', (d) => {
      out += d;
      const m = out.match(/at (http:\/\/127\.0\.0\.1:\d+\/)/);
      if (m) {
        clearTimeout(timer);
        resolve({ url: m[1], stop: () => server.kill() });
      }
    });
    server.on('exit', (code) => reject(new Error('the page server ended with ' + code + ': ' + out)));
  });
}

// A new browser profile (its own --user-data-dir), closed and removed by close(); `locale` is
// the browser's language (navigator.language), which the game takes as the system's.
export async function launch({ extraArgs = [], locale } = {}) {
  const profile = mkdtempSync(join(tmpdir(), 'bd-web-profile-'));
  const root = process.getuid?.() === 0;
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: chromiumPath(),
    headless: true,
    viewport: VIEWPORT,
    hasTouch: true,
    ...(locale ? { locale } : {}),
    // Chromium's sandbox stays on except as root, where it cannot start with it.
    chromiumSandbox: !root,
    args: [
      '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
      // No traffic of its own: this machine reaches no outside host.
      '--disable-quic', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync',
      ...extraArgs,
    ],
  });
  return {
    context,
    async close() {
      await context.close();
      rmSync(profile, { recursive: true, force: true });
    },
  };
}

// Opens the game's page and collects what it says: the game's log lines, console errors and
// page errors.
export async function openGame(context, url) {
  const page = context.pages()[0] || await context.newPage();
  const seen = { lines: [], errors: [] };
  page.on('console', (m) => {
    if (m.type() === 'error') seen.errors.push('console: ' + m.text());
    else seen.lines.push(m.text());
  });
  page.on('pageerror', (e) => seen.errors.push('page: ' + (e.stack || e)));
  await page.goto(url);
  await waitForGame(page);
  return { page, seen };
}

export async function waitForGame(page, timeout = 30000) {
  await page.waitForFunction(() => window.bazaarDash && window.bazaarDash.firstFrameMs !== null, null, { timeout });
}

// What the game shows now: { scene, ui: [{ path, x, y, w, h, text?, button? }] }.
export const probe = (page) => page.evaluate(() => window.bazaarDash.ui());
export const object = (page, path) => page.evaluate((p) => window.bazaarDash.object(p), path);

export async function element(page, path) {
  return (await probe(page)).ui.find((e) => e.path === path);
}

export async function waitFor(what, fn, timeout = 30000, every = 100) {
  const end = Date.now() + timeout;
  let last;
  while (Date.now() < end) {
    last = await fn();
    if (last) return last;
    await new Promise((r) => setTimeout(r, every));
  }
  throw new Error(`timed out waiting for ${what}`);
}

export const waitForElement = (page, path, timeout) =>
  waitFor(path, async () => element(page, path), timeout);

export const waitForLine = (seen, re, timeout) =>
  waitFor(String(re), async () => seen.lines.find((l) => re.test(l)), timeout);

// One finger, as a phone's touch screen sends it: down, `steps` moves, up, over `ms`.
export async function touchDrag(page, from, to, steps = 6, ms = 120) {
  const cdp = await page.context().newCDPSession(page);
  const point = (t) => ({ x: from.x + (to.x - from.x) * t, y: from.y + (to.y - from.y) * t, id: 1 });
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [point(0)] });
  for (let i = 1; i <= steps; ++i) {
    await new Promise((r) => setTimeout(r, ms / steps));
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [point(i / steps)] });
  }
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await cdp.detach();
}

// A tap that lasts a few frames, as a finger's does (a tap within one frame is no press).
export async function tap(page, el) {
  const at = { x: el.x + el.w / 2, y: el.y + el.h / 2 };
  await touchDrag(page, at, at, 2, 120);
}

// The start screen goes with the first tap, which also lets the sound play.
export async function dismissStart(page) {
  await page.touchscreen.tap(VIEWPORT.width / 2, VIEWPORT.height / 2);
  await page.waitForFunction(() => document.getElementById('start').style.display === 'none');
}

// Lines that say something went wrong.
export const ERROR_LINE = /error|failed|cannot|does not|could not|exception|abort/i;
