// The browser build in a real browser: Debian's Chromium, headless, on software WebGL 2, driven
// over the DevTools protocol. Run by `scripts/test --web` (CTest label "web") after scripts/web.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, writeFileSync, rmSync, existsSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import {
  ROOT, VIEWPORT, serve, launch, openGame, probe, object, element, waitFor, waitForElement, waitForLine,
  touchDrag, tap, dismissStart, ERROR_LINE,
} from './browser.mjs';
import { shapeDistance } from './shape.mjs';

let server;
before(async () => { server = await serve(); });
after(() => server?.stop());

const GIFT = 'Menu/DailyGift/Panel/Box';
const PURSE = 'Menu/Purse/Value';

// What the menu shows of the purse and the gift: their texts and which buttons can be pressed.
async function progressView(page) {
  const { ui } = await probe(page);
  return ui.filter((e) => e.path === PURSE || e.path.startsWith(GIFT + '/Cells'))
    .map((e) => `${e.path} ${e.text ?? ''} ${e.button ?? ''}`).join('\n');
}

test('the menu starts, its adverts load, the first tap starts the sound, and nothing goes wrong', async () => {
  const browser = await launch();
  try {
    const { page, seen } = await openGame(browser.context, server.url);
    // The advert manager reports each unit it has loaded: the banner or card and the video.
    await waitForLine(seen, /^HandleAdLoaded event received$/, 20000);
    await waitForLine(seen, /^HandleRewardBasedVideoLoaded event received$/, 20000);
    const { scene, ui } = await probe(page);
    assert.equal(scene, 'menu');
    assert.ok(ui.some((e) => e.path === 'Menu/mMenu/Play'), 'the PLAY button is laid out');
    // The page is the window: the menu is laid out for its size.
    const play = await element(page, 'Menu/mMenu/Play');
    assert.ok(play.x >= 0 && play.x + play.w <= VIEWPORT.width && play.y + play.h <= VIEWPORT.height, JSON.stringify(play));
    // A phone's browser holds the sound until the page is touched (headless Chromium does not,
    // so it is held here by hand): the "tap to play" screen's tap lets it go.
    await page.evaluate(() => Module.SDL2.audioContext.suspend());
    await page.waitForTimeout(300);
    assert.equal(await page.evaluate(() => Module.SDL2.audioContext.state), 'suspended');
    await dismissStart(page);
    await waitFor('the sound to start', async () => (await page.evaluate(() => Module.SDL2.audioContext.state)) === 'running', 5000);
    await page.waitForTimeout(1000);
    assert.deepEqual(seen.errors, []);
    assert.deepEqual(seen.lines.filter((l) => ERROR_LINE.test(l)), []);
  } finally {
    await browser.close();
  }
});

test('without WebGL 2 the page says so and does not start the game', async () => {
  const browser = await launch({ extraArgs: ['--disable-webgl2'] });
  try {
    const page = browser.context.pages()[0] || await browser.context.newPage();
    const errors = [];
    page.on('pageerror', (e) => errors.push(String(e)));
    await page.goto(server.url);
    await page.waitForTimeout(1000);
    const shown = await page.evaluate(() => ({
      message: getComputedStyle(document.getElementById('nowebgl')).display,
      start: getComputedStyle(document.getElementById('start')).display,
      game: typeof window.Module,
      text: document.getElementById('nowebgl').innerText,
    }));
    assert.equal(shown.message, 'flex');
    assert.equal(shown.start, 'none');
    assert.equal(shown.game, 'undefined', 'the game was loaded all the same');
    assert.match(shown.text, /needs WebGL 2/);
    assert.deepEqual(errors, []);
  } finally {
    await browser.close();
  }
});

test('a tap on PLAY starts a run, a touch swipe, a mouse drag and a key change lane, and the results show', async () => {
  const browser = await launch();
  try {
    const { page, seen } = await openGame(browser.context, server.url);
    await dismissStart(page);
    // The first visit greets the player with the day's gift; he closes it.
    await tap(page, await waitForElement(page, GIFT + '/Close', 20000));
    await waitFor('the gift panel to close', async () => !(await element(page, GIFT + '/Close')));
    await tap(page, await waitForElement(page, 'Menu/mMenu/Play'));
    await waitFor('the run', async () => (await probe(page)).scene === 'game', 60000);
    // A first visit's run teaches, and its prompts wait for their own moves: this player knows
    // them and skips the tutorial as soon as its first prompt shows.
    let running = true;
    const skipper = (async () => {
      while (running && !page.isClosed()) {
        const skip = await element(page, 'Tutorial/Prompt/Skip').catch(() => undefined);
        if (skip) await tap(page, skip).catch(() => {});
        await new Promise((r) => setTimeout(r, 150));
      }
    })();
    const hero = await waitFor('the hero', async () => object(page, 'Hero'), 20000);
    const startX = hero.position[0];

    // A swipe to the right across the page's lower half: the hero moves to the next lane.
    let moved = null;
    for (let attempt = 0; attempt < 3 && !moved; ++attempt) {
      await touchDrag(page, { x: 150, y: 700 }, { x: 420, y: 700 });
      moved = await waitFor('the lane change', async () => {
        const h = await object(page, 'Hero');
        return h && Math.abs(h.position[0] - startX) > 0.5 ? h : null;
      }, 5000).catch(() => null);
    }
    assert.ok(moved, `the hero stayed at x ${startX}`);
    assert.ok(moved.position[0] > startX, `a swipe to the right moved the hero to x ${moved.position[0]} from ${startX}`);

    // A desktop browser's player: a mouse drag to the left and then the A key, one lane each.
    const laneChange = async (what, act, fromX, left) => {
      for (let attempt = 0; attempt < 3; ++attempt) {
        await act();
        const h = await waitFor(what, async () => {
          const o = await object(page, 'Hero');
          return o && (left ? o.position[0] < fromX - 0.5 : o.position[0] > fromX + 0.5) ? o : null;
        }, 5000).catch(() => null);
        if (h) return h.position[0];
      }
      assert.fail(`${what}: the hero stayed at x ${fromX}`);
    };
    await page.waitForTimeout(600);  // the lane change ends before the next begins
    const afterMouse = await laneChange('a mouse drag to the left', async () => {
      await page.mouse.move(420, 700);
      await page.mouse.down();
      for (let i = 1; i <= 6; ++i) { await page.mouse.move(420 - 45 * i, 700); await page.waitForTimeout(20); }
      await page.mouse.up();
    }, (await object(page, 'Hero')).position[0], true);
    await page.waitForTimeout(600);
    await laneChange('the A key', async () => {
      await page.keyboard.down('a');
      await page.waitForTimeout(80);
      await page.keyboard.up('a');
    }, afterMouse, true);

    // Nobody steers any more: the hero runs into something and the results come up.
    await waitForLine(seen, /^Ads Shows$/, 120000);
    running = false;
    await skipper;
    await waitFor('the results', async () => (await probe(page)).ui.some((e) => e.path.startsWith('ResultsPanel')), 30000);
    assert.deepEqual(seen.errors, []);
    assert.deepEqual(seen.lines.filter((l) => ERROR_LINE.test(l)), []);
  } finally {
    await browser.close();
  }
});

// The highest level draws the sun's shadow map: its depth pass, its framebuffer and the lit
// shaders that read it must build under WebGL 2 (GLSL ES 3.00), in the menu and in a run.
test('at Fantastic the sun\'s shadows draw in the menu and in a run, and nothing goes wrong', async () => {
  const browser = await launch();
  try {
    const { page, seen } = await openGame(browser.context, server.url + '?quality=5');
    await dismissStart(page);
    await tap(page, await waitForElement(page, GIFT + '/Close', 20000));
    await waitFor('the gift panel to close', async () => !(await element(page, GIFT + '/Close')));
    await tap(page, await waitForElement(page, 'Menu/mMenu/Play'));
    await waitFor('the run', async () => (await probe(page)).scene === 'game', 60000);
    await waitFor('the hero', async () => object(page, 'Hero'), 20000);
    await page.waitForTimeout(2000);
    assert.deepEqual(seen.errors, []);
    assert.deepEqual(seen.lines.filter((l) => ERROR_LINE.test(l) || /incomplete/.test(l)), []);
  } finally {
    await browser.close();
  }
});

test('leaving the bazaar ends the game and the page offers it again', async () => {
  const browser = await launch();
  try {
    const { page, seen } = await openGame(browser.context, server.url);
    await dismissStart(page);
    await tap(page, await waitForElement(page, GIFT + '/Close', 20000));
    await waitFor('the gift panel to close', async () => !(await element(page, GIFT + '/Close')));
    await tap(page, await element(page, 'Menu/mMenu/Exit'));
    // A session that has not yet seen two deaths gets no interstitial over the exit panel.
    const yes = await waitForElement(page, 'Menu/ExitMenu/Box/Yes', 10000);
    assert.equal(await element(page, 'HouseAds/Cover/Card/Close'), undefined);
    await tap(page, yes);
    await page.waitForFunction(() => document.getElementById('start').style.display === 'flex', null, { timeout: 10000 });
    assert.match(await page.evaluate(() => document.getElementById('tap').textContent), /ended.*play again/i);
    // A tap starts it again from the page.
    await page.touchscreen.tap(VIEWPORT.width / 2, VIEWPORT.height / 2);
    await page.waitForFunction(() => window.bazaarDash && window.bazaarDash.firstFrameMs !== null, null, { timeout: 30000 });
    await waitForElement(page, 'Menu/mMenu/Play', 20000);
    assert.deepEqual(seen.errors, []);
  } finally {
    await browser.close();
  }
});

test('the purse and the gift survive a reload, and a damaged store is kept aside', async () => {
  const browser = await launch();
  try {
    let { page, seen } = await openGame(browser.context, server.url);
    await dismissStart(page);
    await tap(page, await waitForElement(page, GIFT + '/Cells/Cell0/Take', 20000));
    await waitFor('the gift in the purse', async () => (await element(page, PURSE))?.text === '100', 10000);
    const before = await progressView(page);
    // The save is written through to IndexedDB; a reload starts the game again from it.
    await page.waitForTimeout(500);
    await page.reload();
    seen.lines.length = 0;
    await page.waitForFunction(() => window.bazaarDash && window.bazaarDash.firstFrameMs !== null);
    // Today's gift is taken: the panel no longer opens by itself, and the Gift button shows it
    // as it was left.
    await waitForElement(page, 'Menu/mMenu/Gift', 20000);
    await page.waitForTimeout(1000);
    assert.equal(await element(page, GIFT + '/Close'), undefined, 'the gift panel opened again by itself');
    assert.equal((await element(page, PURSE)).text, '100');
    await dismissStart(page);
    await tap(page, await element(page, 'Menu/mMenu/Gift'));
    await waitForElement(page, GIFT + '/Close', 10000);
    await page.waitForTimeout(300);
    assert.equal(await progressView(page), before);
    const id = await page.evaluate(() => FS.readFile('/data/device-id', { encoding: 'utf8' }));

    // The store's file damaged in the browser's storage: at the next start it is moved aside,
    // kept, and the game starts with an empty store.
    await page.evaluate(() => new Promise((resolve, reject) => {
      for (const f of FS.readdir('/data')) if (f.startsWith('prefs.sqlite3')) FS.unlink('/data/' + f);
      FS.writeFile('/data/prefs.sqlite3', 'not a database, only words where the pages were'.repeat(100));
      FS.syncfs(false, (err) => (err ? reject(err) : resolve()));
    }));
    await page.reload();
    await page.waitForFunction(() => window.bazaarDash && window.bazaarDash.firstFrameMs !== null);
    const line = await waitForLine(seen, /Preference store .* is damaged/, 10000);
    assert.match(line, /moved it aside to/);
    const files = await page.evaluate(() => FS.readdir('/data'));
    const aside = files.filter((f) => f.startsWith('prefs.sqlite3') && f !== 'prefs.sqlite3' && !/-(wal|shm|journal)$/.test(f));
    assert.equal(aside.length, 1, files.join(' '));
    const kept = await page.evaluate((f) => FS.readFile('/data/' + f, { encoding: 'utf8' }), aside[0]);
    assert.match(kept, /^not a database/);
    await waitForElement(page, PURSE, 20000);
    assert.equal((await element(page, PURSE)).text, '0');
    // The device identifier is made once for the profile and kept beside the store.
    assert.equal(await page.evaluate(() => FS.readFile('/data/device-id', { encoding: 'utf8' })), id);
    assert.deepEqual(seen.errors, []);
  } finally {
    await browser.close();
  }
});

// The desktop build's picture of the same moment, taken under the test's X display.
function desktopShot(file, args) {
  const exe = process.env.BD_GAME_EXE || join(ROOT, 'build', 'debug', 'bazaar-dash');
  if (!existsSync(exe)) return null;
  const data = mkdtempSync(join(tmpdir(), 'bd-web-desktop-'));
  try {
    execFileSync(exe, ['--data-dir', data, '--screenshot', file, '--quality', '1', ...args],
      { stdio: ['ignore', 'ignore', 'pipe'], timeout: 120000, env: { ...process.env, SDL_AUDIODRIVER: 'dummy' } });
  } finally {
    rmSync(data, { recursive: true, force: true });
  }
  return readFileSync(file);
}

test('the menu (portrait and landscape) and a run look in shape as on the desktop', async (t) => {
  if (!process.env.DISPLAY) {
    t.skip('no X display for the desktop build (scripts/test runs these under Xvfb)');
    return;
  }
  const out = mkdtempSync(join(tmpdir(), 'bd-web-shots-'));
  const browser = await launch();
  try {
    const { page } = await openGame(browser.context, server.url);
    await dismissStart(page);
    await waitForElement(page, GIFT + '/Close', 20000);
    await page.waitForTimeout(1500);
    const webMenu = await page.screenshot();
    const desktopMenu = desktopShot(join(out, 'menu.png'), ['--frames', '120']);
    assert.ok(desktopMenu, 'the desktop build is there to compare with');

    // The page turned to landscape: the canvas follows it and the menu lays itself out for the
    // new shape, as the desktop's window of that size does.
    await page.setViewportSize({ width: 1280, height: 720 });
    await waitFor('the canvas to take the page\'s size', async () =>
      (await page.evaluate(() => [canvas.width, canvas.height].join('x'))) === '1280x720', 5000);
    await page.waitForTimeout(1500);
    const webLandscape = await page.screenshot();
    const play = await element(page, 'Menu/mMenu/Play');
    assert.ok(play.x >= 0 && play.x + play.w <= 1280 && play.y + play.h <= 720, JSON.stringify(play));
    const desktopLandscape = desktopShot(join(out, 'landscape.png'), ['--frames', '120', '--window', '1280x720']);
    await page.setViewportSize(VIEWPORT);
    await page.waitForTimeout(1000);

    await tap(page, await element(page, GIFT + '/Close'));
    await waitFor('the gift panel to close', async () => !(await element(page, GIFT + '/Close')));
    await tap(page, await element(page, 'Menu/mMenu/Play'));
    await waitFor('the run', async () => (await probe(page)).scene === 'game', 60000);
    await page.waitForTimeout(1500);
    const webRun = await page.screenshot();
    const desktopRun = desktopShot(join(out, 'run.png'), ['--scene', 'game', '--frames', '90']);

    const menu = await shapeDistance(browser.context, webMenu, desktopMenu);
    const landscape = await shapeDistance(browser.context, webLandscape, desktopLandscape);
    const run = await shapeDistance(browser.context, webRun, desktopRun);
    const across = await shapeDistance(browser.context, webMenu, desktopRun);
    t.diagnostic(`shape distance: menu ${menu.toFixed(3)}, landscape menu ${landscape.toFixed(3)}, run ${run.toFixed(3)}, ` +
      `menu against run ${across.toFixed(3)}`);
    // 0 is the same picture. The menu is still; a run's street is laid out at random, so two
    // runs differ in their stalls and coins (about 0.1 here).
    assert.ok(menu < 0.06, `the browser's menu differs from the desktop's by ${menu}`);
    assert.ok(landscape < 0.06, `the browser's landscape menu differs from the desktop's by ${landscape}`);
    assert.ok(run < 0.18, `the browser's run differs from the desktop's by ${run}`);
    assert.ok(across > menu + 0.05, `the comparison does not tell the menu from a run (${across})`);
  } finally {
    await browser.close();
    rmSync(out, { recursive: true, force: true });
  }
});

// The desktop's HarfBuzz (its hb-shape tool) on the same face: the glyph ids of a right-to-left
// line, left to right on screen.
function desktopGlyphs(font, text) {
  const out = execFileSync('hb-shape', [`--font-file=${font}`, '--font-funcs=ot', '--direction=rtl',
    '--no-glyph-names', '--no-positions', '--no-clusters', '--', text], { encoding: 'utf8' });
  return out.trim().replace(/^\[|\]$/g, '').split('|').map(Number);
}

// The desktop's FriBidi (its fribidi tool): which character stands at each place on screen of a
// right-to-left paragraph.
function desktopVisualOrder(text) {
  const out = execFileSync('fribidi', ['--rtl', '--nopad', '--novisual', '--vtol'], { input: text + '\n', encoding: 'utf8' });
  return out.trim().split(/\s+/).map(Number);
}

// A first visit in Arabic: the browser's language is the player's. The texts come out joined and
// right to left, glyph for glyph as the desktop's libraries lay them out.
test('in Arabic the page shapes its lines as the desktop\'s HarfBuzz and FriBidi do', async () => {
  const browser = await launch({ locale: 'ar-EG' });
  const shots = process.env.BD_WEB_SHOT_DIR;
  const work = mkdtempSync(join(tmpdir(), 'bd-web-arabic-'));
  try {
    const { page, seen } = await openGame(browser.context, server.url);
    await dismissStart(page);
    await waitForElement(page, GIFT + '/Close', 20000);
    assert.equal((await probe(page)).language, 'ar');
    assert.deepEqual(seen.lines.filter((l) => /shaping is off|letter by letter/i.test(l)), []);

    // The face the page draws Arabic with, as it holds it.
    const font = join(work, 'arabic.ttf');
    writeFileSync(font, Buffer.from(await page.evaluate(() =>
      Array.from(FS.readFile('/content/lang/fonts/NotoSansArabic-Regular.ttf')))));

    // The menu's and the settings' words, one with lam and alef made one glyph.
    for (const word of ['العب', 'الإعدادات', 'المتجر', 'اللغة']) {
      const line = await page.evaluate(([t]) => window.bazaarDash.shape(t, true), [word]);
      assert.ok(line.shaped, 'the page has no text shaper');
      assert.ok(line.glyphs.every((g) => g.arabic !== undefined), `${word}: ${JSON.stringify(line.glyphs)}`);
      const ids = line.glyphs.map((g) => g.arabic);
      assert.deepEqual(ids, desktopGlyphs(font, word), word);
      // Joined: the letters are not their stand-alone forms in reverse.
      const alone = [...word].reverse().flatMap((c) => desktopGlyphs(font, c));
      assert.notDeepEqual(ids, alone, `${word} is drawn letter by letter`);
    }

    // A line of Arabic, Latin digits and a Latin word: the runs in FriBidi's order on screen.
    const mixed = 'اللغة: العربية 123 abc';
    const line = await page.evaluate(([t]) => window.bazaarDash.shape(t, true), [mixed]);
    const ours = line.glyphs.map((g) => g.cluster).filter((c, i, all) => i === 0 || c !== all[i - 1]);
    const shown = new Set(ours);
    assert.deepEqual(ours, desktopVisualOrder(mixed).filter((i) => shown.has(i)));
    assert.deepEqual(line.glyphs.slice(0, 3).map((g) => String.fromCodePoint(g.char)), ['a', 'b', 'c']);

    // The screens a player sees first in both shapes of the page, kept for looking at when
    // BD_WEB_SHOT_DIR names a folder (the panels' slide-in given its time then).
    const keep = async (name) => {
      await page.waitForTimeout(shots ? 1200 : 400);
      if (shots) writeFileSync(join(shots, name + '.png'), await page.screenshot());
    };
    const back = async () => {
      const b = (await probe(page)).ui.filter((e) => /\/Back$/.test(e.path) && e.button).pop();
      assert.ok(b, 'a way back');
      await tap(page, b);
    };
    for (const [size, shape] of [[VIEWPORT, 'portrait'], [{ width: 1280, height: 720 }, 'landscape']]) {
      await page.setViewportSize(size);
      await waitFor('the canvas to take the page\'s size', async () =>
        (await page.evaluate(() => [canvas.width, canvas.height].join('x'))) === `${size.width}x${size.height}`, 5000);
      if (await element(page, GIFT + '/Close')) {
        await keep(`gift-${shape}`);
        await tap(page, await element(page, GIFT + '/Close'));
        await waitFor('the gift panel to close', async () => !(await element(page, GIFT + '/Close')));
      }
      await keep(`menu-${shape}`);
      await tap(page, await element(page, 'Menu/mMenu/Settings'));
      await keep(`settings-${shape}`);
      await back();
      await waitForElement(page, 'Menu/mMenu/Shop', 5000);
      await page.waitForTimeout(500);
      await tap(page, await element(page, 'Menu/mMenu/Shop'));
      await keep(`shop-${shape}`);
      await back();
      await waitForElement(page, 'Menu/mMenu/Settings', 5000);
    }
    assert.deepEqual(seen.errors, []);
    assert.deepEqual(seen.lines.filter((l) => ERROR_LINE.test(l)), []);
  } finally {
    await browser.close();
    rmSync(work, { recursive: true, force: true });
  }
});
