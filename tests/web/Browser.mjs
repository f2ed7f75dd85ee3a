// A headless Chromium driven over the DevTools protocol through a pipe (no port, no library):
// messages are JSON texts ended by a NUL byte on file descriptors 3 (to the browser) and 4 (back).
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

export class Browser {
  static async launch({ executable = '/usr/bin/chromium', profileDir } = {}) {
    const dataDir = profileDir ?? mkdtempSync(join(tmpdir(), 'hr-chromium-'));
    const args = [
      '--headless=new', '--remote-debugging-pipe', `--user-data-dir=${dataDir}`,
      '--no-first-run', '--no-default-browser-check', '--disable-extensions', '--mute-audio',
      '--disable-background-networking', '--disable-component-update', '--disable-sync',
      '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-sandbox',
      // As a phone's browser: no sound before the player touched the page.
      '--autoplay-policy=document-user-activation-required',
      '--disable-features=Translate,MediaRouter,OptimizationHints',
      'about:blank',
    ];
    const child = spawn(executable, args, { stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'] });
    child.stderr.on('data', () => {});
    const browser = new Browser(child, profileDir ? null : dataDir);
    await browser.send('Target.setDiscoverTargets', { discover: true });
    return browser;
  }

  constructor(child, ownDataDir) {
    this.child = child;
    this.ownDataDir = ownDataDir;
    this.nextId = 1;
    this.pending = new Map();
    this.listeners = [];
    this.buffer = Buffer.alloc(0);
    this.exited = new Promise((resolve) => child.on('exit', resolve));
    child.stdio[4].on('data', (chunk) => this.receive(chunk));
  }

  receive(chunk) {
    this.buffer = Buffer.concat([this.buffer, chunk]);
    let end;
    while ((end = this.buffer.indexOf(0)) >= 0) {
      const message = JSON.parse(this.buffer.subarray(0, end).toString('utf8'));
      this.buffer = this.buffer.subarray(end + 1);
      if (message.id && this.pending.has(message.id)) {
        const { resolve, reject, method } = this.pending.get(message.id);
        this.pending.delete(message.id);
        if (message.error) {
          reject(new Error(`${method}: ${message.error.message}`));
        } else {
          resolve(message.result);
        }
      } else if (message.method) {
        for (const listener of this.listeners) {
          listener(message);
        }
      }
    }
  }

  send(method, params = {}, sessionId = undefined) {
    const id = this.nextId++;
    const message = { id, method, params };
    if (sessionId) {
      message.sessionId = sessionId;
    }
    return new Promise((resolve, reject) => {
      this.pending.set(id, { resolve, reject, method });
      this.child.stdio[3].write(JSON.stringify(message) + '\0');
    });
  }

  on(listener) {
    this.listeners.push(listener);
  }

  async newPage() {
    const { targetId } = await this.send('Target.createTarget', { url: 'about:blank' });
    const { sessionId } = await this.send('Target.attachToTarget', { targetId, flatten: true });
    return new Page(this, sessionId);
  }

  async close() {
    try {
      await Promise.race([this.send('Browser.close'), new Promise((r) => setTimeout(r, 5000))]);
    } catch {
      // already gone
    }
    const timer = setTimeout(() => this.child.kill('SIGKILL'), 5000);
    await this.exited;
    clearTimeout(timer);
    if (this.ownDataDir) {
      rmSync(this.ownDataDir, { recursive: true, force: true });
    }
  }
}

export class Page {
  constructor(browser, sessionId) {
    this.browser = browser;
    this.sessionId = sessionId;
    this.console = [];
    browser.on((message) => {
      if (message.sessionId !== sessionId) {
        return;
      }
      if (message.method === 'Runtime.consoleAPICalled') {
        const text = message.params.args.map((a) => a.value ?? a.description ?? '').join(' ');
        this.console.push({ type: message.params.type, text });
      } else if (message.method === 'Runtime.exceptionThrown') {
        const d = message.params.exceptionDetails;
        this.console.push({ type: 'error', text: d.exception?.description ?? d.text });
      } else if (message.method === 'Log.entryAdded') {
        const { level, text, source } = message.params.entry;
        this.console.push({ type: level, text, source });
      }
    });
  }

  send(method, params = {}) {
    return this.browser.send(method, params, this.sessionId);
  }

  async open(url, { width, height, touch }) {
    await this.send('Page.enable');
    await this.send('Runtime.enable');
    await this.send('Log.enable');
    await this.send('Emulation.setDeviceMetricsOverride', { width, height, deviceScaleFactor: 1, mobile: touch });
    if (touch) {
      await this.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 1 });
      await this.send('Emulation.setEmitTouchEventsForMouse', { enabled: true, configuration: 'mobile' });
    }
    await this.navigated(() => this.send('Page.navigate', { url }));
  }

  // Runs `start` (a navigation or reload) and waits for the page's load event.
  async navigated(start, seconds = 60) {
    const loaded = new Promise((resolve, reject) => {
      const timer = setTimeout(() => reject(new Error('the page did not load')), seconds * 1000);
      this.browser.on((message) => {
        if (message.sessionId === this.sessionId && message.method === 'Page.loadEventFired') {
          clearTimeout(timer);
          resolve();
        }
      });
    });
    await start();
    await loaded;
  }

  async reload() {
    await this.navigated(() => this.send('Page.reload', { ignoreCache: true }));
  }

  async evaluate(expression) {
    const result = await this.send('Runtime.evaluate', { expression, awaitPromise: true, returnByValue: true });
    if (result.exceptionDetails) {
      throw new Error(`evaluate ${expression}: ${result.exceptionDetails.exception?.description ?? result.exceptionDetails.text}`);
    }
    return result.result.value;
  }

  async waitFor(expression, seconds, what) {
    const deadline = Date.now() + seconds * 1000;
    for (;;) {
      const value = await this.evaluate(expression).catch(() => undefined);
      if (value) {
        return value;
      }
      if (Date.now() > deadline) {
        throw new Error(`timed out after ${seconds} s waiting for ${what}`);
      }
      await new Promise((r) => setTimeout(r, 100));
    }
  }

  async screenshot() {
    const { data } = await this.send('Page.captureScreenshot', { format: 'png' });
    return Buffer.from(data, 'base64');
  }

  async touch(type, x, y) {
    const touchPoints = type === 'touchEnd' ? [] : [{ x, y, id: 1, radiusX: 1, radiusY: 1, force: 1 }];
    await this.send('Input.dispatchTouchEvent', { type, touchPoints });
  }

  // A finger put down at `from`, moved to `to` in `steps` moves, and lifted.
  async drag(from, to, steps = 12, stepMs = 16) {
    await this.touch('touchStart', from.x, from.y);
    for (let i = 1; i <= steps; ++i) {
      const t = i / steps;
      await new Promise((r) => setTimeout(r, stepMs));
      await this.touch('touchMove', from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t);
    }
    await new Promise((r) => setTimeout(r, stepMs));
    await this.touch('touchEnd', to.x, to.y);
  }

  // The phone's back gesture: the browser goes one entry back in the tab's history.
  async back() {
    const { currentIndex, entries } = await this.send('Page.getNavigationHistory');
    if (currentIndex > 0) {
      await this.send('Page.navigateToHistoryEntry', { entryId: entries[currentIndex - 1].id });
    }
  }

  async key(key, code = key, keyCode = 0) {
    for (const type of ['keyDown', 'keyUp']) {
      await this.send('Input.dispatchKeyEvent', { type, key, code, windowsVirtualKeyCode: keyCode });
    }
  }

  async tap(x, y) {
    await this.touch('touchStart', x, y);
    await new Promise((r) => setTimeout(r, 60));
    await this.touch('touchEnd', x, y);
  }
}
