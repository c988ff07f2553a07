// The web build played in Debian's Firefox ESR the way a phone's player would: touch only, on a
// portrait viewport, driven over WebDriver BiDi (Firefox's own remote protocol, no patched
// browser). Serves the site on a free loopback port, then:
//   1. answers the privacy question by tapping its button, which starts the sound;
//   2. wins level 1 by tapping its three cars where they are drawn;
//   3. reloads the page and finds level 2 waiting (the saves outlived the page);
//   4. opens a second tab, which is told the game is open elsewhere; later one that waits
//      starts by itself once the game's tab is closed;
//   5. goes offline and sees the no-connection view, comes back online, taps Retry and plays
//      level 2 on (a car drives to a slot);
//   6. opens the settings over level 2 and finds the board still drawn behind them, then
//      plays level 2 to its end;
//   7. compares the first board of level 1 with the desktop renderer's picture of it;
//   8. fetches remote values and posts events through the page's fetch, and a collector
//      that answers with a redirect gets nothing;
//   9. turns the phone to landscape and finds the interface fitted and taking taps.
// Any page error or console error fails the run. Pictures are left in --out for a look.
// Firefox draws WebGL through the X display's GL (Mesa's llvmpipe under Xvfb): headless, it
// still needs DISPLAY, which run_firefox_test.sh provides.
//
//   node firefox_test.mjs --site build-web/site --modules NODE_MODULES [--desktop EXE]
//                         [--out DIR] [--fps]   (--fps: also measures level 20's frame rate)
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';
import process from 'node:process';

import {
  H, HOME_PLAY, LEAST_BOARD_BRIGHTNESS, LEVEL1_CARS, LEVEL2_FRONT_CAR, LEVEL2_OTHER_CARS,
  PRIVACY_ACCEPT, RETRY, SETTINGS, SETTINGS_CLOSE, W, boardsDiffer, desktopLevel1,
  framesASecond, leftStripBrightness, option, pictureDifference, serve,
} from '../page_kit.mjs';

const site = option('site');
const desktop = option('desktop');
const out = option('out', 'firefox-test');
const modules = option('modules', process.env.TOLLBERRY_NODE_MODULES);
const measureFps = process.argv.includes('--fps');
if (!site || !modules) {
  console.error('usage: firefox_test.mjs --site DIR --modules NODE_MODULES [--desktop EXE] [--out DIR] [--fps]');
  process.exit(2);
}
mkdirSync(out, { recursive: true });
const require = createRequire(path.join(modules, 'x.js'));
const puppeteer = require('puppeteer-core');

const VIEWPORT = { width: W, height: H, deviceScaleFactor: 1, hasTouch: true, isMobile: true };

let failures = 0;
const fail = (why) => { failures++; console.error('FAIL: ' + why); };
const step = (what) => console.log('--- ' + what);
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

const { server, url } = await serve(site);
const started = Date.now();
const browser = await puppeteer.launch({
  browser: 'firefox',
  executablePath: process.env.FIREFOX || '/usr/bin/firefox-esr',
  headless: true,
  // The browser's own autoplay rules, as a player has them. A machine without a sound card
  // leaves every audio context suspended: Firefox's stand-in device plays into nothing.
  extraPrefsFirefox: { 'media.cubeb.force_mock_context': true },
});
console.log('browser: ' + (await browser.version()));

// A page of the game with its console watched: lines are kept in `lines`, errors fail the run.
async function openPage(lines, context = browser) {
  const page = await context.newPage();
  await page.setViewport(VIEWPORT);
  page.on('console', (m) => {
    const text = m.text();
    if (lines) lines.push(text);
    if (m.type() === 'error') fail('console error: ' + text);
  });
  page.on('pageerror', (e) => fail('page error: ' + (e && e.message ? e.message : e)));
  return page;
}

const lines = [];
const page = await openPage(lines);

// Waits for a log line matching `pattern` that came after line `from`; its index, or -1.
async function waitForLine(pattern, from, seconds, log = lines) {
  for (let waited = 0; waited < seconds * 10; waited++) {
    const i = log.findIndex((l, n) => n >= from && pattern.test(l));
    if (i >= 0) return i;
    await sleep(100);
  }
  return -1;
}
async function expectLine(pattern, from, seconds, what) {
  const i = await waitForLine(pattern, from, seconds);
  if (i < 0) fail(what + ' (no log line like ' + pattern + ' within ' + seconds + ' s)');
  return i;
}
const tap = async ([x, y], settle = 600, on = page) => {
  await on.touchscreen.tap(x, y);
  await sleep(settle);
};
const shot = (name, on = page) => on.screenshot({ path: path.join(out, name) });

try {
  step('first start: level 1 behind the privacy question');
  const loadStart = Date.now();
  await page.goto(url);
  const gl = await page.evaluate(() => {
    const g = document.createElement('canvas').getContext('webgl2');
    if (!g) return 'none';
    const info = g.getExtension('WEBGL_debug_renderer_info');
    return g.getParameter(g.VERSION) + ', ' +
      (info ? g.getParameter(info.UNMASKED_RENDERER_WEBGL) : g.getParameter(g.RENDERER));
  });
  console.log('WebGL: ' + gl);
  const open = await expectLine(/Window open at \d+x\d+, level 1/, 0, 20, 'the game opens level 1');
  await expectLine(/Load Scene done/, open, 20, 'the first scene loads');
  // Firefox names Mesa's CPU rasterizer "llvmpipe, or similar": no multisampling for it.
  await expectLine(/OpenGL ES on emscripten, .*\(0x multisampling\)/, 0, 1,
    'a software rasterizer gets no multisampling');
  console.log(`first frame loop after ${Date.now() - loadStart} ms from the page load`);
  await expectLine(/the loading screen closed/, open, 30, 'the loading screen closes');
  await sleep(1500);
  await shot('1-privacy.png');
  const audio = () => page.evaluate(() => {
    const context = Module.SDL2 && Module.SDL2.audioContext;
    return context ? context.state : 'none';
  });
  await tap(PRIVACY_ACCEPT);
  await expectLine(/Privacy answer: accepted/, open, 5, 'the privacy button takes the tap');
  const sound = await audio();
  if (sound !== 'running') fail(`the first touch did not start the sound (its context is ${sound})`);
  await expectLine(/the board takes a tap/, open, 10, 'the board becomes playable');

  step('level 1 won by tapping its cars');
  const before = lines.length;
  for (const car of LEVEL1_CARS) await tap(car, 2500);
  await expectLine(/Analytics event win_level_1/, before, 20, 'level 1 is won');
  await sleep(1500);
  await shot('2-level1-won.png');

  step('a reload keeps the progress');
  const reloadFrom = lines.length;
  await page.reload();
  await expectLine(/Window open at \d+x\d+, level 2/, reloadFrom, 20,
    'after a reload the game is on level 2');
  await expectLine(/the loading screen closed/, reloadFrom, 30, 'the home screen comes up');
  await sleep(1500);

  step('a second tab is told the game is open elsewhere');
  const second = await openPage(null);
  await second.goto(url);
  await sleep(1500);
  const told = await second.evaluate(() => {
    const box = document.getElementById('problem');
    return box && !box.hidden ? box.textContent : '';
  });
  if (!/already open in another tab/.test(told)) fail('the second tab was not told: ' + JSON.stringify(told));
  await shot('3-second-tab.png', second);
  await second.close();

  step('offline: the no-connection view; online again: level 2 plays on');
  const offlineFrom = lines.length;
  await page.setOfflineMode(true);
  const onLine = await page.evaluate(() => navigator.onLine);
  if (onLine) console.log('note: navigator.onLine stays true under the driver\'s offline emulation');
  await expectLine(/no-connection view is up on level 2/, offlineFrom, 10,
    'offline, the no-connection view opens');
  await sleep(1000);
  await shot('4-offline.png');
  await page.setOfflineMode(false);
  // The game reads the network's state at most once a second.
  await sleep(1500);
  await tap(RETRY, 1200);
  await expectLine(/Connection back/, offlineFrom, 5, 'Retry closes the view once online');
  const playFrom = lines.length;
  await tap(HOME_PLAY, 3000);
  await expectLine(/Analytics event start_level_2/, playFrom, 15, 'level 2 starts from home');
  await sleep(1500);
  const tapFrom = lines.length;
  await tap(LEVEL2_FRONT_CAR, 2500);
  await expectLine(/Check Boarding Progress/, tapFrom, 10, 'a tapped car of level 2 boards');
  await shot('5-level2-online.png');

  step('the settings open over the still board, which stays drawn behind them');
  await tap(SETTINGS, 1500);
  await shot('6-level2-settings.png');
  // Left of the panel the board shows through the dimming; a held picture the page lost
  // shows black there.
  const margin = await page.evaluate(leftStripBrightness,
    await page.screenshot({ encoding: 'base64' }));
  console.log(`the board beside the settings panel: brightness ${margin.toFixed(1)}`);
  if (margin < LEAST_BOARD_BRIGHTNESS) fail(`the board behind the settings is drawn black (brightness ${margin.toFixed(1)})`);
  await tap(SETTINGS_CLOSE, 800);

  step('level 2 played to its end');
  const restFrom = lines.length;
  for (const car of LEVEL2_OTHER_CARS) await tap(car, 2500);
  await expectLine(/Analytics event win_level_2/, restFrom, 20, 'level 2 is won');
  await sleep(1500);
  await shot('7-level2-won.png');
} catch (e) {
  fail(String(e && e.stack ? e.stack : e));
}

// A tab told to wait starts by itself once the game's tab is closed, on the saves that tab left.
step('a waiting tab starts once the game\'s tab is closed');
try {
  const waitingLines = [];
  const waiting = await openPage(waitingLines);
  await waiting.goto(url);
  await sleep(1500);
  const problem = () => waiting.evaluate(() => {
    const box = document.getElementById('problem');
    return box && !box.hidden ? box.textContent : '';
  });
  const told = await problem();
  if (!/already open in another tab/.test(told)) fail('the waiting tab was not told: ' + JSON.stringify(told));
  await page.close();
  if ((await waitForLine(/Window open at \d+x\d+, level 3/, 0, 20, waitingLines)) < 0)
    fail('the waiting tab did not start on level 3 once the game\'s tab was closed');
  const still = await problem();
  if (still) fail('the started tab still says: ' + JSON.stringify(still));
  await waitForLine(/the loading screen closed/, 0, 30, waitingLines);
  await sleep(1500);
  await shot('8-waited.png', waiting);
  await waiting.close();
} catch (e) {
  fail(String(e && e.stack ? e.stack : e));
}

// The same frame from both renderers: level 1's board on a scratch save, two seconds in.
if (desktop) {
  step('Firefox and the desktop draw the same board');
  const reference = path.join(out, 'desktop-level1.png');
  const run = desktopLevel1(desktop, reference);
  if (run.status !== 0) {
    fail('the desktop reference picture could not be made: ' + run.stderr);
  } else {
    // No tab of the game may hold the saves' lock still, or this one would be told to wait.
    if (!page.isClosed()) await page.close();
    const boardLines = [];
    const board = await openPage(boardLines);
    await board.goto(url + '?level=1');
    if ((await waitForLine(/the loading screen closed/, 0, 30, boardLines)) < 0)
      fail('the level 1 page did not get past its loading screen');
    // The desktop's picture is two seconds in, its loading screen closed well before.
    await sleep(1500);
    const webShot = path.join(out, 'web-level1.png');
    await board.screenshot({ path: webShot });
    // Compared in the page itself: both pictures through a 2D canvas.
    const diff = await board.evaluate(pictureDifference,
      [readFileSync(webShot).toString('base64'), readFileSync(reference).toString('base64')]);
    console.log('Firefox vs desktop: ' + JSON.stringify(diff));
    const differs = boardsDiffer(diff);
    if (differs) fail(`Firefox's board differs from the desktop's: ${differs}`);
    await board.close();
  }
}

// The services through the page's fetch, answered by the test itself on the site's own origin:
// remote values fetched, events posted, and a collector that answers with a redirect gets
// nothing (a post follows none). A context of its own: fresh saves, no lock held.
step('remote values and events go through the page\'s fetch');
try {
  const services = await browser.createBrowserContext();
  const posts = [];
  const answer = async (request) => {
    const where = new URL(request.url()).pathname;
    if (where === '/test-remote.json')
      return request.respond({ status: 200, contentType: 'application/json', body: '{"draw_theme": 2}' });
    if (where === '/test-events') {
      // Counted as it comes; the driver hands its body over only on asking, later.
      const at = posts.push('') - 1;
      posts[at] = (await request.fetchPostData()) || '';
      return request.respond({ status: 200, body: '' });
    }
    if (where === '/test-moved')
      return request.respond({ status: 307, headers: { Location: url + 'test-events' }, body: '' });
    return request.continue();
  };
  const logs = [];
  const open = async (query) => {
    const p = await openPage(logs, services);
    await p.setRequestInterception(true);
    p.on('request', (r) => { answer(r).catch((e) => fail('answering ' + r.url() + ': ' + e.message)); });
    await p.goto(url + query);
    if ((await waitForLine(/the loading screen closed/, 0, 30, logs)) < 0) {
      const told = await p.evaluate(() => {
        const box = document.getElementById('problem');
        return box && !box.hidden ? box.textContent : '';
      });
      fail(`the page ${query} did not get past its loading screen` + (told ? `: "${told}"` : ''));
    }
    await sleep(1500);
    await p.touchscreen.tap(...PRIVACY_ACCEPT);
    return p;
  };
  const until = async (test, seconds) => {
    for (let i = 0; i < seconds * 10 && !test(); i++) await sleep(100);
    return test();
  };
  let p = await open(`?remote-config=${url}test-remote.json&events-endpoint=${url}test-events`);
  if (!(await until(() => logs.some((l) => /Remote Config fetch success! variable: draw_theme, value: 2/.test(l)), 20)))
    fail('the remote value was not fetched through the page');
  if (!(await until(() => posts.some((b) => b.includes('{')), 20)))
    fail('no event was posted through the page');
  await p.close();
  const sent = posts.length;
  logs.length = 0;
  p = await open(`?events-endpoint=${url}test-moved`);
  if (!(await until(() => logs.some((l) => /events not sent to .*test-moved.*redirect/.test(l)), 20)))
    fail('a collector\'s redirect was not reported as a failure: ' + logs.filter((l) => /events/.test(l)).join(' | '));
  if (posts.length !== sent) fail('a post followed a redirect to the collector it pointed at');
  await p.close();
  await services.close();
  writeFileSync(path.join(out, 'services-console.txt'), logs.join('\n') + '\n');
} catch (e) {
  fail(String(e && e.stack ? e.stack : e));
}

// A phone turned to landscape with the privacy question up: the page follows, the interface
// fits the new screen's height, and its button takes a tap where the landscape screen draws it.
step('turned to landscape, the interface fits and takes taps');
try {
  const context = await browser.createBrowserContext();
  const logs = [];
  const p = await openPage(logs, context);
  await p.goto(url);
  if ((await waitForLine(/the loading screen closed/, 0, 30, logs)) < 0)
    fail('the page to turn did not get past its loading screen');
  await sleep(1000);
  await p.setViewport({ ...VIEWPORT, width: H, height: W, isLandscape: true });
  await sleep(1500);
  const size = await p.evaluate(() => [Module.canvas.width, Module.canvas.height]);
  if (size[0] !== H || size[1] !== W) fail(`the canvas did not follow the turn: ${size.join('x')}`);
  await shot('9-landscape.png', p);
  // The question's button, 140 design units below the centre of a 1280-unit-high screen.
  await p.touchscreen.tap(Math.round(H / 2), Math.round(W / 2 + (140 * W) / 1280));
  if ((await waitForLine(/Privacy answer: accepted/, 0, 5, logs)) < 0)
    fail('after the turn the privacy button did not take a tap where it is drawn');
  await context.close();
} catch (e) {
  fail(String(e && e.stack ? e.stack : e));
}

// Level 20's frame rate on this machine's software GL, the interface open: measured, not judged.
if (measureFps) {
  step('level 20\'s frame rate');
  const context = await browser.createBrowserContext();
  const logs = [];
  const p = await openPage(logs, context);
  await p.goto(url + '?level=20');
  await waitForLine(/the loading screen closed/, 0, 30, logs);
  await sleep(1500);
  await p.touchscreen.tap(...PRIVACY_ACCEPT);
  await waitForLine(/the board takes a tap/, 0, 10, logs);
  await sleep(2500);
  const fps = await p.evaluate(framesASecond, 5);
  console.log(`level 20, the board with its interface: ${fps.toFixed(1)} frames a second`);
  await shot('10-level20.png', p);
  await context.close();
}

// The main page's log, for a look at what Firefox said when a step failed.
writeFileSync(path.join(out, 'console.txt'), lines.join('\n') + '\n');
console.log(`Firefox test: ${failures ? 'FAILED' : 'passed'} in ${((Date.now() - started) / 1000).toFixed(0)} s; pictures in ${out}`);
await browser.close();
server.kill();
process.exit(failures ? 1 : 0);
