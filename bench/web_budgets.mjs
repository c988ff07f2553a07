// The web build's budgets, measured (never asserted): the download gzipped, the first picture
// after the page load, frames a second on level 20 in SwiftShader (the board, then with the
// settings view open over it), the wasm memory before and after, and the heap in use over a
// session of --session levels (20 unless told) played again and again in one page.
//
//   node bench/web_budgets.mjs --site build-web/site --modules NODE_MODULES [--shots DIR]
// (tests/web/run_browser_test.sh installs NODE_MODULES into the cache folder.)
import { readdirSync, readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';
import { gzipSync } from 'node:zlib';

import { framesASecond, option, serve } from '../tests/web/page_kit.mjs';

const site = option('site', 'build-web/site');
const modules = option('modules', process.env.TOLLBERRY_NODE_MODULES);
// Where the pictures of what was measured go, to be looked at; none when not given.
const shots = option('shots', '');
const require = createRequire(path.join(modules, 'x.js'));
const { chromium } = require('playwright-core');
const W = 405, H = 720;

let total = 0;
for (const name of readdirSync(site)) {
  const bytes = gzipSync(readFileSync(path.join(site, name)), { level: 9 }).length;
  total += bytes;
  console.log(`download ${name}: ${(bytes / 1e6).toFixed(3)} MB gzipped`);
}
console.log(`download total: ${(total / 1e6).toFixed(3)} MB gzipped`);

const { server, url } = await serve(site);
const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader'];
if (process.geteuid && process.geteuid() === 0) args.push('--no-sandbox');
const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args });

// The moment the game's first frame loop starts, from the navigation's start.
async function firstPicture() {
  const context = await browser.newContext({ viewport: { width: W, height: H }, hasTouch: true, isMobile: true });
  const page = await context.newPage();
  await page.addInitScript(() => {
    const log = console.log;
    console.log = function (...a) {
      if (!window.__firstFrame && /Window open at/.test(String(a[0]))) {
        // The frame callback runs next; its first call draws the first picture.
        requestAnimationFrame(() => { window.__firstFrame = performance.now(); });
      }
      return log.apply(this, a);
    };
  });
  await page.goto(url);
  await page.waitForFunction(() => window.__firstFrame, null, { timeout: 30000 });
  const ms = await page.evaluate(() => window.__firstFrame);
  await context.close();
  return ms;
}
const firsts = [];
for (let i = 0; i < 5; i++) firsts.push(await firstPicture());
firsts.sort((a, b) => a - b);
console.log(`first picture: median ${firsts[2].toFixed(0)} ms (fastest ${firsts[0].toFixed(0)}, slowest ${firsts[4].toFixed(0)}) after navigation start`);

const context = await browser.newContext({ viewport: { width: W, height: H }, hasTouch: true, isMobile: true });
const page = await context.newPage();
const lines = [];
page.on('console', (m) => lines.push(m.text()));
const waitFor = async (pattern, seconds) => {
  for (let i = 0; i < seconds * 10; i++) {
    if (lines.some((l) => pattern.test(l))) return true;
    await page.waitForTimeout(100);
  }
  return false;
};
const fps = (seconds) => page.evaluate(framesASecond, seconds);
const heap = () => page.evaluate(() => Module.HEAP8.buffer.byteLength);

await page.goto(url + '?level=20');
await waitFor(/the loading screen closed/, 30);
const heapAtStart = await heap();
await page.waitForTimeout(1500);
await page.touchscreen.tap(W / 2, Math.round(0.61 * H)); // the privacy question
await waitFor(/the board takes a tap/, 10);
await page.waitForTimeout(2500);
console.log(`level 20, the board with its interface: ${(await fps(5)).toFixed(1)} frames a second`);
// The settings button takes taps once the level's interface has come in, a little later.
await page.touchscreen.tap(Math.round(0.9 * W), Math.round(0.086 * H)); // the settings button
await page.waitForTimeout(1500);
if (shots) await page.screenshot({ path: path.join(shots, 'web-level20-settings.png') });
console.log(`level 20, the settings view open: ${(await fps(5)).toFixed(1)} frames a second`);
console.log(`wasm memory: ${(heapAtStart / 1048576).toFixed(0)} MiB at the start, ${((await heap()) / 1048576).toFixed(0)} MiB after level 20 and its settings`);

// A session of level after level in one page: the level started again from the settings'
// Replay, each time a whole scene torn down and built anew. What matters is the heap in use
// (malloc's count), which the wasm memory's size, only ever growing, hides.
const inUse = () => page.evaluate(() => {
  const info = Module._malloc(64);
  Module._mallinfo(info); // the struct comes back through the pointer: uordblks is its 8th int
  const used = new Uint32Array(Module.HEAP8.buffer, info, 10)[7];
  Module._free(info);
  return used;
});
const sessionLevels = Number(option('session', '20'));
const used = [await inUse()];
for (let i = 0; i < sessionLevels; i++) {
  const from = lines.length;
  if (i > 0) await page.touchscreen.tap(Math.round(0.9 * W), Math.round(0.086 * H));
  await page.waitForTimeout(1200);
  await page.touchscreen.tap(Math.round(0.674 * W), Math.round(0.846 * H)); // Replay
  for (let t = 0; t < 100 && !lines.slice(from).some((l) => /Analytics event start_level_20/.test(l)); t++)
    await page.waitForTimeout(100);
  if (!lines.slice(from).some((l) => /Analytics event start_level_20/.test(l))) {
    console.log(`session: level ${i + 1} did not start; stopped`);
    break;
  }
  await page.waitForTimeout(3500); // the level's interface comes in before the gear takes taps
  used.push(await inUse());
}
const mib = (b) => (b / 1048576).toFixed(2);
console.log(`session of ${used.length - 1} levels: heap in use ${mib(used[0])} MiB before, ${mib(used[used.length - 1])} MiB after (each level: ${used.slice(1).map(mib).join(' ')}); wasm memory ${((await heap()) / 1048576).toFixed(0)} MiB`);
await context.close();

await browser.close();
server.kill();
