// The web page in a real browser: Debian's Chromium, headless, driven over the DevTools protocol.
//   node tests/web/test-web.mjs BUILD_WEB DESKTOP_GAME OUT_DIR
// Serves BUILD_WEB on a free loopback port, plays the first-run flow by touch at the desktop's
// window size, and compares what the page shows with the desktop's --screenshot of the same
// moment. Writes the pictures to OUT_DIR. Exit code 0 when every check holds.
import { spawn, spawnSync } from 'node:child_process';
import { mkdtempSync, mkdirSync, readFileSync, readdirSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, relative } from 'node:path';
import { createInterface } from 'node:readline';
import { Browser } from './Browser.mjs';
import { decodePng, meanDifference, spread } from './Png.mjs';

const [buildWeb, desktopGame, outDir] = process.argv.slice(2);
if (!buildWeb || !desktopGame || !outDir) {
  console.error('usage: test-web.mjs BUILD_WEB DESKTOP_GAME OUT_DIR');
  process.exit(2);
}
mkdirSync(outDir, { recursive: true });
const here = new URL('.', import.meta.url).pathname;
const repo = join(here, '..', '..');

// Same size as the desktop's screenshots, so the pictures can be compared.
const WIDTH = 720;
const HEIGHT = 1280;
// A picture this close to the desktop's (mean difference per channel, 0-255) shows the same
// screen; different screens of the game differ by 40 and more.
const SAME_SCREEN = 16;
// The hand of cards is dealt at random in the page (no seed there): pictures of a match are
// compared above it.
const ABOVE_HAND = { x: 0, y: 0, w: WIDTH, h: Math.round(0.78 * HEIGHT) };

// The bottom of the open middle lane, where a played card's bull comes in: quiet (3 or less)
// while the hint waits, 13 and more with a bull in it.
const LANE_START = { x: Math.round(0.43 * WIDTH), y: Math.round(0.5 * HEIGHT), w: Math.round(0.14 * WIDTH), h: Math.round(0.26 * HEIGHT) };
const BULL_IN_LANE = 8;

const failures = [];
function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) {
    failures.push(what);
  }
}
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

const scratch = mkdtempSync(join(tmpdir(), 'hr-test-web-'));

// The desktop game's picture after `seconds` of game time, with its own folders under `home`.
function desktopShot(name, seconds, home, extra = []) {
  const file = join(outDir, `desktop-${name}.png`);
  const run = spawnSync(desktopGame, ['--screenshot', file, '--after', String(seconds), '--cache-dir', join(home, 'cache'),
    '--seed', '7', '--log-level', 'error', ...extra],
  { timeout: 120000, stdio: ['ignore', 'ignore', 'inherit'], env: { ...process.env, XDG_DATA_HOME: join(home, 'data') } });
  if (run.status !== 0) {
    throw new Error(`desktop screenshot ${name} failed (${run.status ?? run.signal})`);
  }
  return decodePng(readFileSync(file));
}

function startServer() {
  const server = spawn('python3', [join(repo, 'scripts/web/serve.py'), '--root', buildWeb, '--port', '0', '--quiet'],
    { stdio: ['ignore', 'pipe', 'inherit'] });
  return new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error('the file server did not start')), 10000);
    createInterface({ input: server.stdout }).once('line', (line) => {
      clearTimeout(timer);
      resolve({ server, url: line.trim() });
    });
    server.once('exit', (code) => reject(new Error(`the file server ended (${code})`)));
  });
}

async function shot(page, name) {
  const bytes = await page.screenshot();
  writeFileSync(join(outDir, `web-${name}.png`), bytes);
  return decodePng(bytes);
}

// Waits until the page's picture is within SAME_SCREEN of `reference`; returns the last difference.
async function waitForScreen(page, name, reference, seconds, region = undefined) {
  const deadline = Date.now() + seconds * 1000;
  let difference = Infinity;
  while (Date.now() < deadline) {
    difference = meanDifference(await shot(page, name), reference, { region });
    if (difference <= SAME_SCREEN) {
      break;
    }
    await sleep(250);
  }
  return difference;
}

function filesUnder(dir) {
  const out = {};
  for (const name of readdirSync(dir)) {
    const path = join(dir, name);
    if (statSync(path).isDirectory()) {
      Object.assign(out, Object.fromEntries(Object.entries(filesUnder(path)).map(([k, v]) => [join(name, k), v])));
    } else {
      out[name] = readFileSync(path).toString('base64');
    }
  }
  return out;
}

const ERROR_TYPES = new Set(['error', 'assert']);
let server;
let browser;
try {
  // The desktop's pictures of the same moments: the splash, the tutorial's first hint, and the
  // main menu of a profile that has finished the tutorial.
  const splash = desktopShot('splash', 1.0, join(scratch, 'fresh'));
  const lesson = desktopShot('tutorial', 8.0, join(scratch, 'fresh'));
  const player = join(scratch, 'player');
  desktopShot('profile', 3.0, player, ['--skip-tutorial']);
  const menu = desktopShot('menu', 0.2, player, ['--scene', 'HR_MainMenu']);

  const started = await startServer();
  server = started.server;
  browser = await Browser.launch({ profileDir: join(scratch, 'chromium') });
  const page = await browser.newPage();

  const t0 = Date.now();
  await page.open(started.url, { width: WIDTH, height: HEIGHT, touch: true });
  const splashDifference = await waitForScreen(page, 'splash', splash, 90);
  const firstSplashMs = Date.now() - t0;
  check(splashDifference <= SAME_SCREEN, `the page shows the splash (difference ${splashDifference.toFixed(1)})`);
  console.log(`measure: first splash frame ${firstSplashMs} ms after the address was opened`);

  const lessonDifference = await waitForScreen(page, 'tutorial', lesson, 60, ABOVE_HAND);
  check(lessonDifference <= SAME_SCREEN,
    `then the first tutorial match with its hint (difference ${lessonDifference.toFixed(1)})`);
  const quiet = meanDifference(await shot(page, 'hint'), lesson, { region: LANE_START, block: 4 });
  check(quiet < BULL_IN_LANE, `the open lane is empty while the hint waits (${quiet.toFixed(1)})`);

  // The hand is dealt at random here, so each card is dragged in turn: only the hinted one goes
  // in (the others cost more than there is), and its bull shows at the bottom of the lane.
  let played = -1;
  for (let card = 0; card < 4 && played < 0; ++card) {
    await page.drag({ x: (0.28 + card * 0.185) * WIDTH, y: 0.93 * HEIGHT }, { x: 0.5 * WIDTH, y: 0.5 * HEIGHT });
    await sleep(500);
    const lane = meanDifference(await shot(page, `after-drag-${card + 1}`), lesson, { region: LANE_START, block: 4 });
    console.log(`card ${card + 1} dragged to the open lane: lane ${lane.toFixed(1)}`);
    if (lane > BULL_IN_LANE) {
      played = card;
    }
  }
  check(played >= 0, 'a touch drag played the hinted card (its bull is in the lane)');
  await sleep(1500);
  const movedOn = meanDifference(await shot(page, 'lesson-goes-on'), lesson, { region: ABOVE_HAND });
  check(movedOn > 4, `and the lesson went on past its first hint (difference ${movedOn.toFixed(1)})`);

  // What the game saved itself survives a reload: the device's identifier stays the same.
  const readFile = (path) => page.evaluate(
    `(() => { try { return Module.FS.readFile(${JSON.stringify(path)}, { encoding: 'utf8' }); } catch (e) { return ''; } })()`);
  const idBefore = await readFile('/hr/data/horn-rush/device-id');
  check(idBefore.length > 0, 'the page stored a device identifier');
  await page.reload();
  await waitForScreen(page, 'splash-again', splash, 90);
  check((await readFile('/hr/data/horn-rush/device-id')) === idBefore, 'the device identifier is the same after a reload');

  // A profile that finished the tutorial (made by the desktop game, put where the page keeps its
  // folders) is kept across a reload: the page then opens on the main menu, not the lesson.
  const files = {
    ...Object.fromEntries(Object.entries(filesUnder(join(player, 'cache'))).map(([k, v]) => ['/hr/cache/horn-rush/' + k, v])),
    ...Object.fromEntries(Object.entries(filesUnder(join(player, 'data', 'horn-rush'))).map(([k, v]) => ['/hr/data/horn-rush/' + k, v])),
  };
  await page.evaluate(`new Promise((resolve) => {
    Module.pauseMainLoop();  // the game would save its own profile over this one as the page goes
    const FS = Module.FS;
    for (const [path, data] of Object.entries(${JSON.stringify(files)})) {
      let at = '';
      for (const part of path.split('/').slice(1, -1)) {
        at += '/' + part;
        try { FS.mkdir(at); } catch (e) {}
      }
      FS.writeFile(path, Uint8Array.from(atob(data), (c) => c.charCodeAt(0)));
    }
    Module.hrPersist();
    setTimeout(resolve, 1500);
  })`);
  await page.reload();
  const menuDifference = await waitForScreen(page, 'menu', menu, 90);
  check(menuDifference <= SAME_SCREEN,
    `after a reload the kept profile opens on the menu (difference ${menuDifference.toFixed(1)})`);

  // Turning the phone: the canvas takes the new shape of the viewport and the game fits itself in.
  await page.send('Emulation.setDeviceMetricsOverride', { width: HEIGHT, height: WIDTH, deviceScaleFactor: 1, mobile: true });
  await sleep(1500);
  const canvas = await page.evaluate('[Module.canvas.width, Module.canvas.height].join("x")');
  check(canvas === `${HEIGHT}x${WIDTH}`, `the canvas follows a turn to landscape (${canvas})`);
  const turned = await shot(page, 'menu-landscape');
  check(spread(turned) > 10, `and the game draws into it (spread ${spread(turned).toFixed(1)})`);

  const errors = page.console.filter((m) => ERROR_TYPES.has(m.type));
  for (const e of errors) {
    console.log(`console ${e.type}: ${e.text}`);
  }
  check(errors.length === 0, `no console errors (${errors.length})`);
} catch (error) {
  failures.push(String(error.stack ?? error));
  console.log(`FAIL ${error.stack ?? error}`);
} finally {
  if (browser) {
    await browser.close();
  }
  if (server) {
    server.kill('SIGTERM');
  }
  rmSync(scratch, { recursive: true, force: true });
}
console.log(failures.length ? `test-web: ${failures.length} failed` : 'test-web: all passed');
process.exit(failures.length ? 1 : 0);
