// The window bench's table in the browser: each screen that matters played by the page's own
// scripted taps (the query is the command line: the same --level, --frames and --tap as
// bench/window_bench.sh, at its 540 x 960), in headless Chromium on SwiftShader, with a bare
// WebGL 2 page (a clear a frame) run between the rows as the floor.
//
// A page's frames are paced by the display (requestAnimationFrame, 60 a second here), and the
// rasterizer works in the browser's GPU process, not in the page: so a frame's cost is the time
// from one frame callback to the next, and a frame over 16.7 ms is one that missed its refresh
// (more than 1.25 refreshes after the one before). The game's own work on the page's thread (the
// callback's length) is given beside it.
//
//   node bench/web_frames.mjs --site build-web/site --modules NODE_MODULES [--runs 3]
//        [--rows level,settings,win,home,wheel] [--query '&x=y']
// --site A,B compares two builds: their runs interleaved, a table each.
import { createRequire } from 'node:module';
import path from 'node:path';

import { option, serve } from '../tests/web/page_kit.mjs';

const sites = option('site', 'build-web/site').split(',');
const modules = option('modules', process.env.TOLLBERRY_NODE_MODULES);
const runs = Number(option('runs', '3'));
const rows = option('rows', 'level,settings,win,home,wheel').split(',');
const extra = option('query', '');
const require = createRequire(path.join(modules, 'x.js'));
const { chromium } = require('playwright-core');
const W = 540, H = 960;
const REFRESH = 1000 / 60;

// The rows of bench/window_bench.sh, tap for tap (pixels of the 540 x 960 window).
const accept = '110:270,586';
const levelTaps = [accept];
[0, 1, 2, 3, 4, 6, 5, 7, 8, 9, 10].forEach((v, i) => levelTaps.push(`${360 + 120 * i}:v${v}`));
const ROWS = {
  level: { args: { level: 20, frames: 1640, tap: levelTaps }, windows: [['level 20 while boarding (11 taps)', 360, 1620]] },
  settings: { args: { level: 20, frames: 620, tap: [accept, '360:486,83'] }, windows: [['settings open over level 20', 400, 600]] },
  win: { args: { level: 1, frames: 1220, tap: [accept, '180:v0', '300:v1', '420:v2', '1020:142,793'] },
    windows: [['win view', 800, 1000], ['coins flying', 1025, 1200]] },
  home: { args: { home: '', level: 2, frames: 620, tap: ['110:270,587', '380:375,904', '420:480,904', '460:270,904', '500:165,904', '540:270,904'] },
    windows: [['home, tabs sliding', 380, 600]] },
  wheel: { args: { home: '', level: 6, frames: 760, tap: ['110:270,587', '340:60,904', '420:270,750'] },
    windows: [['lucky wheel page, spinning', 430, 730]] },
};
for (const row of rows) if (!ROWS[row]) throw new Error(`no row ${row} (${Object.keys(ROWS).join(', ')})`);
const queryOf = (args) => {
  const q = new URLSearchParams();
  for (const [k, v] of Object.entries(args)) for (const one of [].concat(v)) q.append(k, String(one));
  return q.toString() + extra;
};

const servers = [], urls = [];
for (const site of sites) {
  const { server, url } = await serve(site);
  servers.push(server);
  urls.push(url);
}
const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader'];
if (process.geteuid && process.geteuid() === 0) args.push('--no-sandbox');
const browser = await chromium.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium', args });

// Every frame callback's start and length, in the page's clock.
const watchFrames = () => {
  window.__frames = [];
  const raf = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (cb) => raf((t) => {
    const start = performance.now();
    cb(t);
    window.__frames.push([start, performance.now() - start]);
  });
};

async function play(url, query, doneLine, frames) {
  const context = await browser.newContext({ viewport: { width: W, height: H }, deviceScaleFactor: 1,
    hasTouch: true, isMobile: true });
  const page = await context.newPage();
  await page.addInitScript(watchFrames);
  const lines = [];
  page.on('console', (m) => lines.push(m.text()));
  page.on('pageerror', (e) => lines.push('page error: ' + e.message));
  if (query !== null) {
    await page.goto(url + '?' + query);
  } else {
    // The floor: the same canvas filled by WebGL 2 and cleared each frame, nothing else.
    await page.setContent(`<body style="margin:0"><canvas width="${W}" height="${H}"></canvas><script>
      const gl = document.querySelector('canvas').getContext('webgl2');
      let n = 0;
      window.__frames = [];
      const tick = () => { window.__frames.push([performance.now(), 0]); gl.clearColor(0.2, 0.4, 0.6, 1); gl.clear(gl.COLOR_BUFFER_BIT);
        if (++n < ${frames}) requestAnimationFrame(tick); else console.log('${doneLine}'); };
      requestAnimationFrame(tick);</script></body>`);
  }
  for (let i = 0; i < 1200 && !lines.some((l) => l.includes(doneLine)); i++) await page.waitForTimeout(100);
  const out = { frames: await page.evaluate(() => window.__frames), lines };
  await context.close();
  return out;
}

const median = (v) => {
  const s = [...v].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};
// One window of frames: [median gap, gaps over a refresh, frames, median work].
const measure = (frames, first, last) => {
  const gaps = [], work = [];
  for (let i = Math.max(first, 1); i < Math.min(last, frames.length); i++) {
    gaps.push(frames[i][0] - frames[i - 1][0]);
    work.push(frames[i][1]);
  }
  return [median(gaps), gaps.filter((g) => g > REFRESH * 1.25).length, gaps.length, median(work)];
};

const results = sites.map(() => ({})); // per site: name -> list of runs
const add = (site, name, m) => (results[site][name] = results[site][name] || []).push(m);
for (let run = 1; run <= runs; run++) {
  for (const row of rows) {
    for (let site = 0; site < sites.length; site++) {
      const bare = await play(null, null, 'bare done', 600);
      add(site, 'bare WebGL 2 page, clear a frame', measure(bare.frames, 100, 600));
      const { args: a, windows } = ROWS[row];
      const game = await play(urls[site], queryOf(a), 'Drew ', a.frames);
      const what = `${sites[site]} ${row}, run ${run}`;
      if (!game.lines.some((l) => /Privacy answer: accepted/.test(l)))
        throw new Error(`${what}: the privacy question was not answered`);
      if (row === 'win' && !game.lines.some((l) => /start_level_2/.test(l)))
        throw new Error(`${what}: level 1 was not won and claimed`);
      const errors = game.lines.filter((l) => /^page error/.test(l));
      if (errors.length) throw new Error(`${what}: ${errors[0]}`);
      for (const [name, first, last] of windows) add(site, name, measure(game.frames, first, last));
      const summary = game.lines.find((l) => /Drew \d+ frames/.test(l)) || '';
      console.log(`${what}: ${summary.replace(/^.*(Drew )/, '$1')}`);
    }
  }
}

for (let site = 0; site < sites.length; site++) {
  console.log(`\n${sites[site]}: SwiftShader in headless Chromium, ${W} x ${H}, median over ${runs} runs:\n`);
  console.log('| screen | median frame | frames over 16.7 ms | game work a frame |');
  console.log('|---|---|---|---|');
  for (const [name, list] of Object.entries(results[site])) {
    const over = median(list.map((m) => m[1]));
    const n = median(list.map((m) => m[2]));
    console.log(`| ${name} | ${median(list.map((m) => m[0])).toFixed(1)} ms | ${over} of ${n} | ${median(list.map((m) => m[3])).toFixed(1)} ms |`);
  }
}
await browser.close();
for (const server of servers) server.kill();
