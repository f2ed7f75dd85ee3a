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
import { Collector } from './Collector.mjs';
import { decodePng, meanDifference, spread } from './Png.mjs';
import { TouchPlayer } from './TouchPlayer.mjs';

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

// Waits until the difference to `reference` meets `ok`, for at most `seconds`; returns the last one.
async function waitForDifference(page, name, reference, options, ok, seconds) {
  const deadline = Date.now() + seconds * 1000;
  for (;;) {
    const difference = meanDifference(await shot(page, name), reference, options);
    if (ok(difference) || Date.now() > deadline) {
      return difference;
    }
    await sleep(200);
  }
}

// Waits until the page's picture meets `ok`, for at most `seconds`; returns the last picture.
async function waitForPicture(page, name, ok, seconds) {
  const deadline = Date.now() + seconds * 1000;
  for (;;) {
    const picture = await shot(page, name);
    if (ok(picture) || Date.now() > deadline) {
      return picture;
    }
    await sleep(200);
  }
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

// A phone: 390 x 844 points, touch only.
const PHONE = { width: 390, height: 844 };
const audioState = '(typeof Module.SDL2 === "object" && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : "none")';

// A new player on a phone plays the whole first run by touch: both tutorial matches, the name
// and avatar picker, then a match against the computer to its result. On the way: no sound before
// the first touch and sound after it, the back gesture and Escape (pause in a match, back from a
// screen to the menu), and the analytics events reaching a collector through the browser's fetch.
async function phoneFirstRun(browser, references) {
  const collector = await Collector.start();
  // A server of its own: another address, so this player's browser storage starts empty.
  const { server: phoneServer, url } = await startServer();
  try {
    const settingsPath = relative(buildWeb, join(outDir, 'settings.json'));
    if (settingsPath.startsWith('..')) {
      throw new Error(`the pictures folder ${outDir} must lie inside ${buildWeb} (the page reads its settings there)`);
    }
    writeFileSync(join(outDir, 'settings.json'), JSON.stringify({
      analytics: { upload: { endpoint: collector.url, flush_interval_seconds: 1 } },
    }));
    const page = await browser.newPage();
    await page.open(`${url}?settings=${encodeURIComponent(settingsPath)}`, { ...PHONE, touch: true });
    const player = new TouchPlayer(page, { log: (text) => console.log(`  player: ${text}`) });

    await player.waitFor(() => player.node('m_Bg'), 90, 'the splash');
    await page.waitFor(`${audioState} !== "none"`, 30, 'the game to open its sound').catch(() => {});
    const before = await page.evaluate(audioState);
    check(before !== 'running', `no sound before the first touch (audio ${before})`);
    const splashDifference = await waitForScreen(page, 'phone-splash', references.splash, 30);
    check(splashDifference <= SAME_SCREEN,
      `the phone's splash looks like the desktop's at that size (difference ${splashDifference.toFixed(1)})`);
    await page.tap(PHONE.width / 2, PHONE.height / 2);
    const after = await page.waitFor(`${audioState} === "running" && ${audioState}`, 20, 'the sound to start')
      .catch(() => page.evaluate(audioState));
    check(after === 'running', `the sound starts at the first touch (audio ${after})`);

    const results = [];
    let picked = false;
    let avatarPicked = false;
    let pausedByBack = false;
    let triedPause = false;
    let resultCounted = false;
    let rulesClosedByBack = false;
    let lessonShot = false;
    let lessonDifference = Infinity;
    let menuDifference = Infinity;
    const phoneAboveHand = { x: 0, y: 0, w: PHONE.width, h: Math.round(0.78 * PHONE.height) };
    const onStep = async (p) => {
      if (!lessonShot && (await p.node('m_FingerTap'))) {
        lessonShot = true;
        lessonDifference = await waitForScreen(page, 'phone-tutorial', references.lesson, 10, phoneAboveHand);
      }
      if (await p.node('input_PlayerName')) {
        if (!picked) {
          picked = true;
          // The third bull: the ring of the chosen one moves onto its tile.
          const tile = await p.node('AvatarTile', 2);
          await p.tapAt('AvatarTile', 2);
          avatarPicked = await p.waitFor(async () => {
            const ring = await p.node('SelecteBg');
            return ring && Math.abs(ring.x - tile.x) < 2 && Math.abs(ring.y - tile.y) < 2;
          }, 10, 'the chosen bull').catch(() => false);
          await shot(page, 'phone-picker');
        }
        return p.tapNode('btn_PickerConfirm');
      }
      const result = await p.resultScreen();
      if (result) {
        // A result counts once: the same screen is found again when a pop-up over it closes.
        if (!resultCounted) {
          resultCounted = true;
          await sleep(2500);  // the result screen's award plays first
          results.push(result);
          console.log(`  match ${results.length} ended (${result})`);
          await shot(page, `phone-result-${results.length}`);
        }
        if (results.length < 3) {
          // Tapped until it goes or something covers it (the picker comes over the first one): a
          // tap while the screen still fades in is not taken.
          await p.waitFor(async () => {
            if (!(await p.node(result))?.reachable) {
              return true;
            }
            await p.tapNode(result);
            await sleep(1000);
            return false;
          }, 60, 'the result screen to go');
        }
        return true;
      }
      if (resultCounted) {
        const inPlay = await p.nodes([['m_PauseButton', 0], ['HandSlot_1', 0], ['HandSlot_2', 0]]);
        if (inPlay.some((n) => n?.reachable)) {
          resultCounted = false;  // the next match is on
        }
      }
      if ((await p.node('btn_PlayWithAI'))?.reachable) {
        return p.tapNode('btn_PlayWithAI');
      }
      // In the match against the computer, once it is on: the back gesture pauses it, Escape
      // resumes it.
      if (results.length === 2 && !triedPause) {
        const [pause, slot, hint] = await p.nodes([['m_PauseButton', 0], ['HandSlot_1', 0], ['m_FingerTap', 0]]);
        if (pause?.reachable && slot?.reachable && !hint && !(await p.popup())) {
          triedPause = true;
          await shot(page, 'phone-battle');
          pausedByBack = await pauseByBack(page, p);
          return true;
        }
      }
      return false;
    };
    await player.playUntil(async () => results.length >= 3, 900, 'the first run to come to its third result', onStep);
    // From the result to the menu, where the player has a look at the rules.
    await player.waitFor(() => player.tapNode('btn_ResultMainMenu'), 20, 'the way to the menu');
    await player.waitFor(async () => (await player.node('btn_PlayWithAI'))?.reachable, 30, 'the menu');
    menuDifference = await waitForScreen(page, 'phone-menu', references.menu, 10);
    rulesClosedByBack = await backFromRules(page, player);
    check(true, `the whole first run played by touch: ${results.length} matches, ${player.hintsFollowed} hints followed, ${player.cardsDragged} cards dragged`);
    check(lessonDifference <= SAME_SCREEN,
      `its first tutorial hint looks like the desktop's at that size (difference ${lessonDifference.toFixed(1)})`);
    check(menuDifference <= SAME_SCREEN,
      `its menu looks like the desktop's at that size (difference ${menuDifference.toFixed(1)})`);
    check(picked && avatarPicked, 'the name and avatar picker came, took the bull tapped, and was confirmed');
    check(rulesClosedByBack, 'the back gesture closes the rules screen and leaves the menu');
    check(pausedByBack, 'the back gesture pauses the match, Escape resumes it');

    // The uploads went out through the browser's fetch to the collector at another address.
    await player.waitFor(() => collector.events().length > 0, 30, 'an upload').catch(() => {});
    const events = collector.events();
    const types = [...new Set(events.map((e) => e.event_type))];
    check(events.length > 0 && collector.bodies.every((b) => typeof b.api_key === 'string' && b.api_key.length > 0),
      `the analytics events reach the collector by fetch (${events.length} in ${collector.bodies.length} uploads, ${collector.preflights} cross-origin checks; ${types.slice(0, 6).join(', ')})`);
    return page;
  } finally {
    await collector.stop();
    phoneServer.kill('SIGTERM');
  }
}

// Rules, then the back gesture: the rules screen goes, the menu stays, the page stays.
async function backFromRules(page, player) {
  if (!(await player.tapNode('btn_Rules'))) {
    return false;
  }
  await player.waitFor(() => player.node('RulesScreen'), 10, 'the rules screen');
  await shot(page, 'phone-rules');
  const address = await page.evaluate('location.href');
  await page.back();
  await player.waitFor(async () => !(await player.node('RulesScreen')), 10, 'the rules screen to close');
  const still = await page.evaluate('location.href');
  return still === address && (await player.node('btn_PlayWithAI')) !== null;
}

async function pauseByBack(page, player) {
  await page.back();
  const paused = await player.waitFor(() => player.node('PauseScreen'), 10, 'the pause screen').catch(() => null);
  await shot(page, 'phone-paused');
  if (!paused) {
    return false;
  }
  await page.key('Escape', 'Escape', 27);
  return player.waitFor(async () => !(await player.node('PauseScreen')), 10, 'the match to resume').then(() => true, () => false);
}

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
  // The same moments on a phone's screen.
  const phoneSize = ['--size', `${PHONE.width}x${PHONE.height}`];
  const phoneReferences = {
    splash: desktopShot('phone-splash', 1.0, join(scratch, 'phone-fresh'), phoneSize),
    lesson: desktopShot('phone-tutorial', 8.0, join(scratch, 'phone-fresh'), phoneSize),
    menu: desktopShot('phone-menu', 0.2, player, ['--scene', 'HR_MainMenu', ...phoneSize]),
  };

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

  // The finger follows the tutorial's hand: the card it rests on, dragged to the lane it shows.
  // Its bull then comes into the bottom of that lane.
  // Until the card is paid for it goes back to the hand; then its bull comes in.
  const finger = new TouchPlayer(page);
  let bull = null;
  await finger.waitFor(async () => {
    if (await finger.followHand()) {
      bull = await finger.waitFor(() => finger.node('Blue0'), 3, 'a bull').catch(() => null);
    }
    return bull;
  }, 60, 'the hinted card to be played').catch(() => {});
  const lane = meanDifference(await shot(page, 'after-drag'), lesson, { region: LANE_START, block: 4 });
  check(bull !== null && lane > BULL_IN_LANE,
    `a touch drag played the hinted card (its bull is in the lane: ${lane.toFixed(1)})`);
  const movedOn = await waitForDifference(page, 'lesson-goes-on', lesson, { region: ABOVE_HAND }, (d) => d > 4, 20);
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
    Module.hrPersist(resolve);
  })`);
  await page.reload();
  const menuDifference = await waitForScreen(page, 'menu', menu, 90);
  check(menuDifference <= SAME_SCREEN,
    `after a reload the kept profile opens on the menu (difference ${menuDifference.toFixed(1)})`);

  // Turning the phone: the canvas takes the new shape of the viewport and the game fits itself in.
  await page.send('Emulation.setDeviceMetricsOverride', { width: HEIGHT, height: WIDTH, deviceScaleFactor: 1, mobile: true });
  const canvasSize = '[Module.canvas.width, Module.canvas.height].join("x")';
  const canvas = await page.waitFor(`${canvasSize} === "${HEIGHT}x${WIDTH}"`, 20, 'the canvas to turn')
    .then(() => `${HEIGHT}x${WIDTH}`, async () => page.evaluate(canvasSize));
  check(canvas === `${HEIGHT}x${WIDTH}`, `the canvas follows a turn to landscape (${canvas})`);
  const turned = await waitForPicture(page, 'menu-landscape', (p) => spread(p) > 10, 20);
  check(spread(turned) > 10, `and the game draws into it (spread ${spread(turned).toFixed(1)})`);

  const phone = await phoneFirstRun(browser, phoneReferences);

  // The browser's own notes on how it treated the page's input (an intervention) are no errors
  // of the page; they are shown.
  const all = [...page.console, ...phone.console];
  for (const note of all.filter((m) => m.source === 'intervention')) {
    console.log(`browser note: ${note.text}`);
  }
  const errors = all.filter((m) => ERROR_TYPES.has(m.type) && m.source !== 'intervention');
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
