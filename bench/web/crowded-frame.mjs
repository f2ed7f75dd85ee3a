// The frame time of a crowded battle in the web page against the desktop build, at the same
// moments of the same match:
//   node bench/web/crowded-frame.mjs BUILD_WEB DESKTOP_GAME
// Both play one replay (a match between the built-in players with cheap, heavy bulls, made by the
// simulator, so every lane fills) in real time at the desktop's window size, with the debug log
// on, and report the game's own "frame work" lines: the wall time of each drawn frame (events,
// ticks, drawing) over each stretch of 600 ticks. The desktop runs in Xvfb (xvfb-run, not a
// project dependency) with SDL's software renderer, which paces itself to 60 frames a second as
// the page's display does; the page draws through WebGL.
import { spawn, spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, readdirSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { createInterface } from 'node:readline';
import { Browser } from '../../tests/web/Browser.mjs';

const [buildWeb, desktopGame] = process.argv.slice(2);
if (!buildWeb || !desktopGame) {
  console.error('usage: crowded-frame.mjs BUILD_WEB DESKTOP_GAME');
  process.exit(2);
}
const here = new URL('.', import.meta.url).pathname;
const repo = join(here, '..', '..');
const WINDOW = { width: 540, height: 960 };
// The crowded part of the match: from 70 s of scene time to its end at about 110 s.
const FIRST_TICK = 4200;
const LAST_TICK = 6600;
const LINE = /frame work, ticks (\d+)-(\d+): (\d+) frames, mean ([\d.]+) ms, median ([\d.]+), 95th ([\d.]+), worst ([\d.]+)/;

const scratch = mkdtempSync(join(tmpdir(), 'hr-crowded-'));
const parse = (text) => {
  const m = LINE.exec(text);
  return m && { from: +m[1], to: +m[2], frames: +m[3], mean: +m[4], median: +m[5], p95: +m[6], worst: +m[7] };
};

function makeReplay() {
  const edits = [1, 2, 3, 4, 5].flatMap((c) => ['--set', `Mana CDID_${c}=1`, '--set', `Weight CDID_${c}=2000`]
    .flatMap((x) => (x.startsWith('--') ? [x] : x.split(' '))));
  const dir = join(scratch, 'replays');
  const run = spawnSync(desktopGame, ['sim', '--matches', '1', '--jobs', '1', '--seed', '5', '--mode', 'vs-player',
    ...edits, '--keep-replays', dir], { stdio: ['ignore', 'ignore', 'inherit'] });
  if (run.status !== 0) {
    throw new Error(`the simulator failed (${run.status})`);
  }
  return join(dir, readdirSync(dir)[0]);
}

// Reads "frame work" lines from `lines` (an async line source) until the last stretch came.
async function collect(lines, stop) {
  const stretches = [];
  for await (const line of lines) {
    const s = parse(line);
    if (s) {
      stretches.push(s);
      if (s.to >= LAST_TICK) {
        break;
      }
    }
  }
  stop();
  return stretches.filter((s) => s.from >= FIRST_TICK && s.to <= LAST_TICK);
}

async function desktop(replay) {
  const child = spawn('xvfb-run', ['-a', '-s', '-screen 0 1280x1280x24', desktopGame, '--replay', replay,
    '--log-level', 'debug', '--cache-dir', join(scratch, 'desktop-cache')],
  { stdio: ['ignore', 'ignore', 'pipe'], env: { ...process.env, XDG_DATA_HOME: join(scratch, 'desktop-data'), SDL_RENDER_DRIVER: 'software' }, detached: true });
  const renderer = [];
  const lines = createInterface({ input: child.stderr });
  lines.on('line', (l) => { if (/renderer/i.test(l)) renderer.push(l); });
  const stretches = await collect(lines, () => process.kill(-child.pid, 'SIGTERM'));
  return { stretches, renderer };
}

async function page(replay) {
  const server = spawn('python3', [join(repo, 'scripts/web/serve.py'), '--root', buildWeb, '--port', '0', '--quiet'],
    { stdio: ['ignore', 'pipe', 'inherit'] });
  const url = await new Promise((resolve) => createInterface({ input: server.stdout }).once('line', resolve));
  const browser = await Browser.launch({ profileDir: join(scratch, 'chromium') });
  try {
    const tab = await browser.newPage();
    const bytes = readFileSync(replay).toString('base64');
    // The page's module gets the same command line as the desktop, and the replay in its files.
    await tab.send('Page.addScriptToEvaluateOnNewDocument', { source: `Object.defineProperty(window, 'Module', {
      configurable: true,
      set(m) {
        m.arguments = ['--replay', '/crowded.json', '--log-level', 'debug'];
        m.preRun = [() => m.FS.writeFile('/crowded.json', Uint8Array.from(atob('${bytes}'), (c) => c.charCodeAt(0)))];
        Object.defineProperty(window, 'Module', { value: m, writable: true, configurable: true });
      },
    });` });
    const queue = [];
    let wake = null;
    browser.on((message) => {
      if (message.method === 'Runtime.consoleAPICalled') {
        queue.push(message.params.args.map((a) => a.value ?? '').join(' '));
        wake?.();
      }
    });
    async function* lines() {
      for (;;) {
        while (queue.length) {
          yield queue.shift();
        }
        await new Promise((r) => { wake = r; });
      }
    }
    await tab.open(url.trim(), { ...WINDOW, touch: false });
    const renderer = await tab.evaluate(`(() => { const gl = document.createElement('canvas').getContext('webgl');
      const info = gl && gl.getExtension('WEBGL_debug_renderer_info');
      return info ? gl.getParameter(info.UNMASKED_RENDERER_WEBGL) : 'unknown'; })()`);
    return { stretches: await collect(lines(), () => {}), renderer: [renderer] };
  } finally {
    await browser.close();
    server.kill('SIGTERM');
  }
}

const summary = (list) => {
  const frames = list.reduce((n, s) => n + s.frames, 0);
  const mean = list.reduce((t, s) => t + s.mean * s.frames, 0) / frames;
  return { frames, mean, median: Math.max(...list.map((s) => s.median)), p95: Math.max(...list.map((s) => s.p95)) };
};

try {
  const replay = makeReplay();
  const d = await desktop(replay);
  const p = await page(replay);
  console.log(`desktop renderer: ${d.renderer.join(' | ') || 'see the log'}; page renderer: ${p.renderer.join(' | ')}`);
  console.log('ticks        desktop: frames mean median 95th worst (ms) | page: frames mean median 95th worst (ms)');
  for (const s of d.stretches) {
    const w = p.stretches.find((x) => x.from === s.from);
    const row = (x) => (x ? `${x.frames} ${x.mean.toFixed(2)} ${x.median.toFixed(2)} ${x.p95.toFixed(2)} ${x.worst.toFixed(2)}` : '-');
    console.log(`${s.from}-${s.to}   ${row(s)} | ${row(w)}`);
  }
  const ds = summary(d.stretches);
  const ps = summary(p.stretches);
  console.log(`crowded stretch ${FIRST_TICK}-${LAST_TICK}: desktop mean ${ds.mean.toFixed(2)} ms over ${ds.frames} frames, page mean ${ps.mean.toFixed(2)} ms over ${ps.frames} frames (${(ps.mean / ds.mean).toFixed(2)}x)`);
} finally {
  rmSync(scratch, { recursive: true, force: true });
}
