// What the browser tests and the web benches share, whichever browser and driver they use: the
// command line, the site served on a free loopback port with its headers, the phone's viewport
// with the places the game draws what they tap, and the picture checks, which run inside a page
// (its 2D canvas decodes and reads the pictures, so nothing is needed beside the browser).
import { spawn, spawnSync } from 'node:child_process';
import path from 'node:path';
import process from 'node:process';

const here = path.dirname(new URL(import.meta.url).pathname);

// `--name value` from the command line, or the fallback.
export const option = (name, fallback) => {
  const at = process.argv.indexOf('--' + name);
  return at > 0 ? process.argv[at + 1] : fallback;
};

// Serves `site` through web/serve.py (the headers threads need) on a free loopback port. The
// server goes when this process does, an error's exit included.
export function serve(site) {
  return new Promise((resolve, reject) => {
    const server = spawn('python3', [path.join(here, '../../web/serve.py'), site, '--port', '0',
      '--quiet'], { stdio: ['ignore', 'pipe', 'inherit'] });
    process.on('exit', () => server.kill());
    server.stdout.on('data', (chunk) => {
      const m = /http:\/\/127\.0\.0\.1:(\d+)\//.exec(String(chunk));
      if (m) resolve({ server, url: m[0] });
    });
    server.on('exit', (code) => reject(new Error('the server stopped (' + code + ')')));
  });
}

// The viewport is a small phone; every point below is where the game draws that thing on it
// (the interface is laid out for 720 x 1280 and scaled, the board's camera fits the level).
export const W = 405, H = 720;
const at = (x, y) => [Math.round(x * W), Math.round(y * H)];
export const PRIVACY_ACCEPT = at(0.5, 0.61);
export const LEVEL1_CARS = [at(0.398, 0.586), at(0.6, 0.586), at(0.6, 0.692)];
export const RETRY = at(0.5, 0.656);
export const HOME_PLAY = at(0.5, 0.785);
export const LEVEL2_FRONT_CAR = at(0.422, 0.581);
// The rest of level 2 in an order that wins it: the other green car, then the three white ones.
export const LEVEL2_OTHER_CARS = [at(0.489, 0.581), at(0.556, 0.646), at(0.422, 0.646),
  at(0.489, 0.646)];
export const SETTINGS = at(0.9, 0.086);
export const SETTINGS_CLOSE = at(0.9, 0.095);

// The functions below run in the page, sent there as their own source text, so each carries
// all it needs (the picture checks their own picture loading): none can call this module.

// For page.evaluate, given a screenshot as base64 PNG: the mean brightness of a strip at the
// left edge, beside the settings panel, where the board shows through the dimming (a held
// picture the page lost shows black there).
export const leftStripBrightness = async (b64) => {
  const img = new Image();
  img.src = 'data:image/png;base64,' + b64;
  await img.decode();
  const c = document.createElement('canvas');
  c.width = img.width; c.height = img.height;
  const g = c.getContext('2d');
  g.drawImage(img, 0, 0);
  const strip = g.getImageData(0, Math.round(img.height * 0.3), Math.round(img.width * 0.05),
    Math.round(img.height * 0.5)).data;
  let sum = 0;
  for (let i = 0; i < strip.length; i += 4) sum += Math.max(strip[i], strip[i + 1], strip[i + 2]);
  return sum / (strip.length / 4);
};
// For page.evaluate, given seconds: how many frames a second the page drew over that long.
export const framesASecond = (seconds) => new Promise((resolve) => {
  let frames = 0;
  const start = performance.now();
  const tick = (now) => {
    frames++;
    if (now - start < seconds * 1000) requestAnimationFrame(tick);
    else resolve(frames / ((now - start) / 1000));
  };
  requestAnimationFrame(tick);
});

// The darkest that strip may be with the board behind the panel.
export const LEAST_BOARD_BRIGHTNESS = 24;

// For page.evaluate, given [a, b] as base64 PNGs: how far apart they are, per pixel the largest
// channel difference: its mean and the share of pixels more than 64 apart.
export const pictureDifference = async ([a, b]) => {
  const load = async (b64) => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + b64;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = img.width; c.height = img.height;
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    return g.getImageData(0, 0, c.width, c.height);
  };
  const [x, y] = [await load(a), await load(b)];
  if (x.width !== y.width || x.height !== y.height)
    return { size: `${x.width}x${x.height} vs ${y.width}x${y.height}` };
  let total = 0, far = 0;
  for (let i = 0; i < x.data.length; i += 4) {
    const d = Math.max(Math.abs(x.data[i] - y.data[i]), Math.abs(x.data[i + 1] - y.data[i + 1]),
      Math.abs(x.data[i + 2] - y.data[i + 2]));
    total += d;
    if (d > 64) far++;
  }
  const n = x.data.length / 4;
  return { mean: total / n, farShare: far / n };
};

// The desktop renderer's picture of level 1's board on a scratch save, two seconds in, at the
// phone's size: the frame the browsers' pictures are held against. The run's result.
export const desktopLevel1 = (desktop, file) => spawnSync(desktop, ['--level', '1', '--width',
  String(W), '--height', String(H), '--frames', '120', '--screenshot', file],
{ env: { ...process.env, SDL_VIDEODRIVER: 'offscreen', SDL_AUDIODRIVER: 'dummy' }, encoding: 'utf8' });

// What is wrong with a browser's board against the desktop's, or '' when nothing. Another
// rasterizer moves edges by a pixel and rounds colours its own way, and the tutorial hand may be
// a few frames apart; a different scene, camera or colour scheme is far more.
export const boardsDiffer = (diff) => {
  if (diff.size) return 'the pictures differ in size: ' + diff.size;
  if (diff.mean > 6 || diff.farShare > 0.03) return JSON.stringify(diff);
  return '';
};
