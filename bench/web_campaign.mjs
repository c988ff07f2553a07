// A real campaign in the page, measured: levels 1 to 20 won one after the other from a fresh
// save, by taps on the canvas where the game draws what is tapped (the privacy question, each
// level's cars in its winning order, the win view's Claim, the rating prompt's Later, Play on
// the home screen), through every scene change a player sees. Prints the heap in use (malloc's
// count) and the wasm memory after levels 1, 5, 10, 15 and 20, and leaves pictures of the win
// view, the home screen and a late level in --shots.
//
// The taps come from the desktop's headless run of the same campaign (tools/campaign_taps):
// each is replayed once the log line that came before it in that run has come in the page, as
// long after it as the game's clock took there, and a little longer (a page's frames are never
// shorter than a fixed step, so a board is settled by then as it was).
//
//   node bench/web_campaign.mjs --site build-web/site --modules NODE_MODULES
//        [--taps FILE | --campaign-taps build/campaign_taps [--levels 20]] [--shots DIR] [--log FILE]
//        [--query '&x=y']
import { spawnSync } from 'node:child_process';
import { mkdirSync, readdirSync, readFileSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import os from 'node:os';
import path from 'node:path';

import { option, serve } from '../tests/web/page_kit.mjs';

const site = option('site', 'build-web/site');
const modules = option('modules', process.env.TOLLBERRY_NODE_MODULES);
const shots = option('shots', '');
const query = option('query', '');
const logFile = option('log', ''); // the page's console, kept for a look
const here = path.dirname(new URL(import.meta.url).pathname);
const require = createRequire(path.join(modules, 'x.js'));
const { chromium } = require('playwright-core');
const W = 405, H = 720;
if (shots) mkdirSync(shots, { recursive: true });

let tapsFile = option('taps', '');
if (!tapsFile) {
  tapsFile = path.join(os.tmpdir(), `campaign-taps-${process.pid}.json`);
  const tool = option('campaign-taps', path.join(here, '../build/campaign_taps'));
  const run = spawnSync(tool, ['--levels', option('levels', '20'), '--out', tapsFile], { encoding: 'utf8' });
  if (run.status !== 0) {
    console.error(`campaign: ${tool} failed: ${run.stderr.trim().split('\n').pop()}`);
    process.exit(1);
  }
}
const { levels, events: recorded } = JSON.parse(readFileSync(tapsFile, 'utf8'));
// The lines both runs log alike, in the same order; the others (timers, the services) differ.
const anchor = (text) => /^(Analytics event (start|win)_level_\d+|Privacy answer.*|Load Scene done)$/.test(text);

const { server, url } = await serve(site);
// The mark finds this browser's processes among the machine's (Chromium ignores the switch).
const mark = `--tollberry-campaign-bench=${process.pid}`;
const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', mark];
if (process.geteuid && process.geteuid() === 0) args.push('--no-sandbox');
const browser = await chromium.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium', args });
const context = await browser.newContext({ viewport: { width: W, height: H }, deviceScaleFactor: 1,
  hasTouch: true, isMobile: true });
const page = await context.newPage();
const lines = []; // [time in ms since the page load, text]
let errors = 0;
const t0 = Date.now();
page.on('console', (m) => {
  lines.push([Date.now() - t0, m.text()]);
  if (m.type() === 'error') { errors++; console.log('console error: ' + m.text()); }
});
page.on('pageerror', (e) => { errors++; console.log('page error: ' + e.message); });

// The next line after `from` that ends with `text` (or matches it, a pattern): its index, or -1
// after `seconds`.
async function seen(text, from, seconds) {
  const match = text instanceof RegExp ? (l) => text.test(l) : (l) => l.endsWith(text);
  for (let waited = 0; ; waited += 50) {
    for (let i = from; i < lines.length; i++) if (match(lines[i][1])) return i;
    if (waited > seconds * 1000) return -1;
    await page.waitForTimeout(50);
  }
}
// What the page's processes hold in memory (the renderers below the browser), from /proc.
const rendererBytes = () => {
  const parent = {};
  let top = '';
  for (const pid of readdirSync('/proc').filter((p) => /^\d+$/.test(p))) {
    try {
      parent[pid] = readFileSync(`/proc/${pid}/stat`, 'utf8').replace(/^.*\) /, '').split(' ')[1];
      if (!top && readFileSync(`/proc/${pid}/cmdline`, 'utf8').split('\0').includes(mark)) top = pid;
    } catch { /* gone */ }
  }
  const below = (pid) => {
    for (let p = pid; p && p !== '1'; p = parent[p]) if (p === top) return true;
    return false;
  };
  let bytes = 0;
  for (const pid of Object.keys(parent)) {
    try {
      if (!below(pid) || !readFileSync(`/proc/${pid}/cmdline`, 'utf8').includes('--type=renderer')) continue;
      bytes += Number(/VmRSS:\s+(\d+)/.exec(readFileSync(`/proc/${pid}/status`, 'utf8'))[1]) * 1024;
    } catch { /* gone */ }
  }
  return bytes;
};
const measure = async () => ({
  ...(await page.evaluate(() => {
    const info = Module._malloc(64);
    // The struct comes back through the pointer: arena (what malloc took from the memory) is
    // its first int, uordblks (what is in use) its eighth.
    Module._mallinfo(info);
    const [arena, , , , , , , used] = new Uint32Array(Module.HEAP8.buffer, info, 10);
    Module._free(info);
    return { arena, used, memory: Module.HEAP8.buffer.byteLength };
  })),
  rss: rendererBytes(),
});
const mib = (b) => (b / 1048576).toFixed(2);

await page.goto(url + '?' + query.replace(/^&/, ''));
// The fresh save opens level 1 behind the loading screen, the privacy question over it.
let cursor = await seen(/the loading screen closed/, 0, 60);
if (cursor < 0) throw new Error('the loading screen never closed: ' + lines.slice(-8).map((l) => l[1]).join(' | '));
let anchorAt = lines[cursor][0] + 1500, anchorT = null;
let lastTapAt = anchorAt, lastTapT = null;
const heaps = [];
// Past 20 the layouts of 6 to 20 come again: a heap that still grows
// there holds on to something it should not.
const report = new Set([1, 2, 5, 10, 15, 20, 25, 30, 35, 40]);
const winPictures = { 5: 'campaign-win-5.png' };
let failed = '';
let level = 1;
let taps = 0;
let homeShot = false;
const begun = Date.now();
for (const e of recorded) {
  if (e.log !== undefined) {
    // Level 1's start the page logged behind its loading screen, before the privacy question;
    // its first tap waits for the board instead (below).
    if (!anchor(e.log) || taps < 2) continue;
    // Up to a minute for a scene to load behind its screen on a slow machine.
    const i = await seen(e.log, cursor + 1, 60 + (e.t - (lastTapT ?? e.t)));
    if (i < 0) { failed = `no "${e.log}" after level ${level}'s taps`; break; }
    cursor = i;
    anchorAt = lines[i][0];
    anchorT = e.t;
    const won = /win_level_(\d+)$/.exec(e.log);
    const started = /start_level_(\d+)$/.exec(e.log);
    if (won) {
      console.log(`level ${won[1]} won after ${((Date.now() - begun) / 1000).toFixed(0)} s`);
      if (shots && winPictures[won[1]]) {
        await page.waitForTimeout(1500);
        await page.screenshot({ path: path.join(shots, winPictures[won[1]]) });
      }
    }
    if (started) {
      level = Number(started[1]);
      // Measured as the next level begins: the last one's scene is gone, its win view closed.
      if (report.has(level - 1)) heaps.push([level - 1, await measure()]);
      if (shots && level === 18) {
        await page.waitForTimeout(4000);
        await page.screenshot({ path: path.join(shots, 'campaign-level-18.png') });
      }
    }
    if (e.log === 'Load Scene done' && shots && level === 2 && !homeShot) {
      homeShot = true;
      await page.waitForTimeout(3000);
      await page.screenshot({ path: path.join(shots, 'campaign-home.png') });
    }
    continue;
  }
  // A tap: as long after its line and the tap before as the game's clock took, with a margin.
  if (taps === 1) {
    const i = await seen(/the board takes a tap/, cursor, 60);
    if (i < 0) { failed = 'level 1\'s board never took a tap'; break; }
    cursor = i;
    [anchorAt, anchorT, lastTapT] = [lines[i][0] + 1000, e.t, null];
  }
  const after = (at, t) => (t === null ? at : at + (e.t - t) * 1000 * 1.15 + 250);
  const due = Math.max(after(anchorAt, anchorT), after(lastTapAt, lastTapT));
  const wait = due - (Date.now() - t0);
  if (wait > 0) await page.waitForTimeout(wait);
  await page.touchscreen.tap(Math.round(e.tap[0] * W), Math.round(e.tap[1] * H));
  lastTapAt = Date.now() - t0;
  lastTapT = e.t;
  taps++;
}
for (const [n, h] of heaps)
  console.log(`${n ? 'after level ' + n : 'level 1 begun'}: heap in use ${mib(h.used)} MiB (malloc's arena ${mib(h.arena)}), wasm memory ${mib(h.memory)} MiB, the page's process ${mib(h.rss)} MiB resident`);
if (failed) console.log('campaign: stopped, ' + failed);
console.log(`campaign: ${failed ? 'FAILED' : `all ${levels} levels won`} in ${((Date.now() - begun) / 1000).toFixed(0)} s, ${errors} page errors`);
if (logFile) writeFileSync(logFile, lines.map(([ms, text]) => `${ms} ${text}`).join('\n') + '\n');
await browser.close();
server.kill();
process.exit(failed || errors ? 1 : 0);
