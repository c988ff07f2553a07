// The web build played in headless Chromium the way a phone's player would: touch only, on a
// portrait viewport. Serves the site on a free loopback port, then:
//   1. answers the privacy question by tapping its button;
//   2. wins level 1 by tapping its three cars where they are drawn;
//   3. reloads the page and finds level 2 waiting (the saves outlived the page);
//   4. goes offline and sees the no-connection view, comes back online, taps Retry and plays
//      level 2 on (a car drives to a slot);
//   5. opens the settings over level 2 and finds the board still drawn behind them;
//   6. compares the first board of level 1 with the desktop renderer's picture of it;
//   7. fetches remote values and posts events through the page's fetch, and a collector
//      that answers with a redirect gets nothing.
// Any page error or console error fails the run. Pictures are left in --out for a look.
//
//   node browser_test.mjs --site build-web/site --desktop build/tollberry --out DIR
import { mkdirSync, readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';
import process from 'node:process';

import {
  H, HOME_PLAY, LEAST_BOARD_BRIGHTNESS, LEVEL1_CARS, LEVEL2_FRONT_CAR, PRIVACY_ACCEPT, RETRY,
  SETTINGS, SETTINGS_CLOSE, W, boardsDiffer, desktopLevel1, leftStripBrightness, option,
  pictureDifference, serve,
} from './page_kit.mjs';

const site = option('site');
const desktop = option('desktop');
const out = option('out', 'browser-test');
const modules = option('modules', process.env.TOLLBERRY_NODE_MODULES);
if (!site || !modules) {
  console.error('usage: browser_test.mjs --site DIR --modules NODE_MODULES [--desktop EXE] [--out DIR]');
  process.exit(2);
}
mkdirSync(out, { recursive: true });
const require = createRequire(path.join(modules, 'x.js'));
const { chromium } = require('playwright-core');

let failures = 0;
const fail = (why) => { failures++; console.error('FAIL: ' + why); };
const step = (what) => console.log('--- ' + what);

const { server, url } = await serve(site);
const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader',
  '--autoplay-policy=no-user-gesture-required'];
// Chromium's sandbox cannot start as root; anyone else keeps it.
if (process.geteuid && process.geteuid() === 0) args.push('--no-sandbox');
const browser = await chromium.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium', args });
const context = await browser.newContext({ viewport: { width: W, height: H }, deviceScaleFactor: 1,
  hasTouch: true, isMobile: true });
const page = await context.newPage();
const lines = [];
const started = Date.now();
page.on('console', (m) => {
  const text = m.text();
  lines.push(text);
  if (m.type() === 'error') fail('console error: ' + text);
});
page.on('pageerror', (e) => fail('page error: ' + e.message));

// Waits for a log line matching `pattern` that came after line `from`; its index, or -1.
async function waitForLine(pattern, from, seconds) {
  for (let waited = 0; waited < seconds * 10; waited++) {
    const i = lines.findIndex((l, n) => n >= from && pattern.test(l));
    if (i >= 0) return i;
    await page.waitForTimeout(100);
  }
  return -1;
}
async function expectLine(pattern, from, seconds, what) {
  const i = await waitForLine(pattern, from, seconds);
  if (i < 0) fail(what + ' (no log line like ' + pattern + ' within ' + seconds + ' s)');
  return i;
}
const tap = async ([x, y], settle = 600) => {
  await page.touchscreen.tap(x, y);
  await page.waitForTimeout(settle);
};
const shot = (name) => page.screenshot({ path: path.join(out, name) });

try {
  step('first start: level 1 behind the privacy question');
  const loadStart = Date.now();
  await page.goto(url);
  const open = await expectLine(/Window open at \d+x\d+, level 1/, 0, 20, 'the game opens level 1');
  await expectLine(/Load Scene done/, open, 20, 'the first scene loads');
  // SwiftShader draws on the CPU, where multisampling costs more than half the frame rate.
  await expectLine(/OpenGL ES on emscripten, .*\(0x multisampling\)/, 0, 1,
    'a software rasterizer gets no multisampling');
  console.log(`first frame loop after ${Date.now() - loadStart} ms from the page load`);
  await expectLine(/the loading screen closed/, open, 30, 'the loading screen closes');
  await page.waitForTimeout(1500);
  await shot('1-privacy.png');
  await tap(PRIVACY_ACCEPT);
  await expectLine(/Privacy answer: accepted/, open, 5, 'the privacy button takes the tap');
  await expectLine(/the board takes a tap/, open, 10, 'the board becomes playable');

  step('level 1 won by tapping its cars');
  const before = lines.length;
  for (const car of LEVEL1_CARS) await tap(car, 2500);
  await expectLine(/Analytics event win_level_1/, before, 20, 'level 1 is won');
  await page.waitForTimeout(1500);
  await shot('2-level1-won.png');

  step('a reload keeps the progress');
  const reloadFrom = lines.length;
  await page.reload();
  await expectLine(/Window open at \d+x\d+, level 2/, reloadFrom, 20,
    'after a reload the game is on level 2');
  await expectLine(/the loading screen closed/, reloadFrom, 30, 'the home screen comes up');
  await page.waitForTimeout(1500);

  step('a second tab is told the game is open elsewhere');
  const second = await context.newPage();
  second.on('pageerror', (e) => fail('page error in the second tab: ' + e.message));
  await second.goto(url);
  await second.waitForTimeout(1500);
  const told = await second.evaluate(() => {
    const box = document.getElementById('problem');
    return box && !box.hidden ? box.textContent : '';
  });
  if (!/already open in another tab/.test(told)) fail('the second tab was not told: ' + JSON.stringify(told));
  await second.close();

  step('offline: the no-connection view; online again: level 2 plays on');
  const offlineFrom = lines.length;
  await context.setOffline(true);
  await expectLine(/no-connection view is up on level 2/, offlineFrom, 10,
    'offline, the no-connection view opens');
  await page.waitForTimeout(1000);
  await shot('3-offline.png');
  await context.setOffline(false);
  // The game reads the network's state at most once a second.
  await page.waitForTimeout(1500);
  await tap(RETRY, 1200);
  await expectLine(/Connection back/, offlineFrom, 5, 'Retry closes the view once online');
  const playFrom = lines.length;
  await tap(HOME_PLAY, 3000);
  await expectLine(/Analytics event start_level_2/, playFrom, 15, 'level 2 starts from home');
  await page.waitForTimeout(1500);
  const tapFrom = lines.length;
  await tap(LEVEL2_FRONT_CAR, 2500);
  await expectLine(/Check Boarding Progress/, tapFrom, 10, 'a tapped car of level 2 boards');
  await shot('4-level2-online.png');

  step('the settings open over the still board, which stays drawn behind them');
  await tap(SETTINGS, 1500);
  await shot('5-level2-settings.png');
  // Left of the panel the board shows through the dimming; a held picture the page lost
  // shows black there.
  const margin = await page.evaluate(leftStripBrightness,
    (await page.screenshot()).toString('base64'));
  console.log(`the board beside the settings panel: brightness ${margin.toFixed(1)}`);
  if (margin < LEAST_BOARD_BRIGHTNESS) fail(`the board behind the settings is drawn black (brightness ${margin.toFixed(1)})`);
  await tap(SETTINGS_CLOSE, 800);
} catch (e) {
  fail(String(e && e.stack ? e.stack : e));
}

// The same frame from both renderers: level 1's board on a scratch save, two seconds in.
if (desktop) {
  step('the browser and the desktop draw the same board');
  const reference = path.join(out, 'desktop-level1.png');
  const run = desktopLevel1(desktop, reference);
  if (run.status !== 0) {
    fail('the desktop reference picture could not be made: ' + run.stderr);
  } else {
    // The first page still holds the saves' lock; a second tab would be told to wait.
    await page.close();
    const board = await context.newPage();
    let opened = false;
    board.on('pageerror', (e) => fail('page error: ' + e.message));
    board.on('console', (m) => {
      if (m.type() === 'error') fail('console error: ' + m.text());
      if (/the loading screen closed/.test(m.text())) opened = true;
    });
    await board.goto(url + '?level=1');
    for (let i = 0; i < 300 && !opened; i++) await board.waitForTimeout(100);
    if (!opened) fail('the level 1 page did not get past its loading screen');
    // The desktop's picture is two seconds in, its loading screen closed well before.
    await board.waitForTimeout(1500);
    const webShot = path.join(out, 'web-level1.png');
    await board.screenshot({ path: webShot });
    // Compared in the page itself: both pictures through a 2D canvas.
    const diff = await board.evaluate(pictureDifference,
      [readFileSync(webShot).toString('base64'), readFileSync(reference).toString('base64')]);
    console.log('web vs desktop: ' + JSON.stringify(diff));
    const differs = boardsDiffer(diff);
    if (differs) fail(`the browser's board differs from the desktop's: ${differs}`);
    await board.close();
  }
}

// The services through the page's fetch: remote values fetched, events posted, and a collector
// that answers with a redirect gets nothing (a post follows none). The addresses are answered
// by the test itself, on the site's own origin.
step('remote values and events go through the page\'s fetch');
{
  const services = await browser.newContext({ viewport: { width: W, height: H },
    deviceScaleFactor: 1, hasTouch: true, isMobile: true });
  const posts = [];
  // Matched on the path: the page's own address names these in its query.
  const path_ = (name) => (u) => u.pathname === '/' + name;
  await services.route(path_('test-remote.json'), (route) => route.fulfill({
    status: 200, contentType: 'application/json', body: '{"draw_theme": 2}' }));
  await services.route(path_('test-events'), (route) => {
    posts.push(route.request().postData() || '');
    return route.fulfill({ status: 200, body: '' });
  });
  await services.route(path_('test-moved'), (route) => route.fulfill({
    status: 307, headers: { Location: url + 'test-events' }, body: '' }));
  const logs = [];
  const open = async (query) => {
    const p = await services.newPage();
    p.on('pageerror', (e) => fail('page error: ' + e.message));
    p.on('console', (m) => {
      logs.push(m.text());
      if (m.type() === 'error') fail('console error: ' + m.text());
    });
    await p.goto(url + query);
    for (let i = 0; i < 300 && !logs.some((l) => /the loading screen closed/.test(l)); i++)
      await p.waitForTimeout(100);
    await p.waitForTimeout(1500);
    await p.touchscreen.tap(...PRIVACY_ACCEPT);
    return p;
  };
  const until = async (page, test, seconds) => {
    for (let i = 0; i < seconds * 10 && !test(); i++) await page.waitForTimeout(100);
    return test();
  };
  let p = await open(`?remote-config=${url}test-remote.json&events-endpoint=${url}test-events`);
  if (!(await until(p, () => logs.some((l) => /Remote Config fetch success! variable: draw_theme, value: 2/.test(l)), 20)))
    fail('the remote value was not fetched through the page');
  if (!(await until(p, () => posts.some((b) => b.includes('{')), 20)))
    fail('no event was posted through the page');
  await p.close();
  const sent = posts.length;
  logs.length = 0;
  p = await open(`?events-endpoint=${url}test-moved`);
  if (!(await until(p, () => logs.some((l) => /events not sent to .*test-moved.*redirect/.test(l)), 20)))
    fail('a collector\'s redirect was not reported as a failure: ' + logs.filter((l) => /events/.test(l)).join(' | '));
  if (posts.length !== sent) fail('a post followed a redirect to the collector it pointed at');
  await p.close();
  await services.close();
}

console.log(`browser test: ${failures ? 'FAILED' : 'passed'} in ${((Date.now() - started) / 1000).toFixed(0)} s; pictures in ${out}`);
await browser.close();
server.kill();
process.exit(failures ? 1 : 0);
