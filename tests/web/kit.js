// The browser tests' kit: serves the built site from this machine as a web server would, opens it
// in Debian's Chromium (headless) as a phone would (a 390 x 844 portrait screen at twice the pixel
// density unless asked otherwise, touch), collects the game's console lines, times its animation
// frames, and touches the game's 720 x 1280 view.
'use strict';
const assert = require('node:assert');
const fs = require('node:fs');
const http = require('node:http');
const path = require('node:path');
const zlib = require('node:zlib');
const { execFileSync } = require('node:child_process');
const { chromium } = require('playwright-core');

const root = process.env.SNOOZE_WEB_ROOT || path.resolve(__dirname, '../../build/web/bin');
const site = process.env.SNOOZE_WEB_SITE || path.resolve(__dirname, '../../build/web/site');
const shots = process.env.SNOOZE_WEB_SHOTS || path.resolve(site, '../shots');
const kView = { w: 720, h: 1280 };
const kPhone = { width: 390, height: 844 };

/// The site's files as a first visit loads them (the page, the game's three content-named files).
function siteFiles() {
  const names = fs.readdirSync(site);
  const game = (kind) => names.find((n) => new RegExp(`^snooze-siege\\.[0-9a-f]{12}\\.${kind}$`).test(n));
  return { html: 'index.html', js: game('js'), wasm: game('wasm'), data: game('data') };
}

/// The site on 127.0.0.1 (a free port) served by the game's own server (scripts/web-serve.py:
/// the .br and .gz copies as they are, cache headers). Its `requests` counts the answers per file.
async function serve() {
  const { spawn } = require('node:child_process');
  const net = require('node:net');
  const port = await new Promise((resolve) => {
    const probe = net.createServer().listen(0, '127.0.0.1', () => {
      const p = probe.address().port;
      probe.close(() => resolve(p));
    });
  });
  const child = spawn('/usr/bin/python3', [path.resolve(__dirname, '../../scripts/web-serve.py'), site, '--port', String(port)],
                      { stdio: ['ignore', 'pipe', 'pipe'] });
  const server = { port, requests: new Map(), address: () => ({ port }), close: () => child.kill() };
  let errText = '';
  child.stderr.on('data', (chunk) => {
    errText += chunk.toString();
    for (;;) {
      const end = errText.indexOf('\n');
      if (end < 0) break;
      const m = /"GET \/([^ ?]*)/.exec(errText.slice(0, end));
      if (m) server.requests.set(m[1] || 'index.html', (server.requests.get(m[1] || 'index.html') || 0) + 1);
      errText = errText.slice(end + 1);
    }
  });
  await new Promise((resolve, reject) => {
    child.stdout.on('data', (chunk) => { if (/web: http/.test(chunk.toString())) resolve(); });
    child.on('exit', (code) => reject(new Error(`web-serve.py stopped (${code}): ${errText}`)));
  });
  return server;
}

function chromiumPath() {
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`]).toString().trim();
    } catch (e) { /* try the next name */ }
  }
  throw new Error('no chromium on PATH (bash scripts/web.sh setup installs Debian\'s)');
}

async function launch() {
  return chromium.launch({
    executablePath: chromiumPath(),
    headless: true,
    // WebGL without a graphics card: Chromium's own software renderer.
    // The sound is made and measured, never played out loud.
    args: ['--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--no-sandbox', '--mute-audio',
           '--autoplay-policy=no-user-gesture-required'],
  });
}

/// Runs in the page before its own scripts: its animation frames are timed (a frame the game
/// takes long over delays every callback of that frame), the game's screen lines are noted with
/// the page's clock (so a long frame is told apart by the screens it lies between), and every
/// sound sent to an audio context's speakers is also sent to a level meter.
function watchPage() {
  const times = [];
  let from = 0;
  const tick = (t) => {
    times.push(t);
    if (times.length > 40000) { times.splice(0, 20000); from = Math.max(0, from - 20000); }
    requestAnimationFrame(tick);
  };
  requestAnimationFrame(tick);
  // The longest gap between two frames whose first lies in [t0, t1) (the frame that began there
  // took the time), and how many frames began there.
  const longestIn = (t0, t1, i0 = 1) => {
    let gap = 0, at = 0, frames = 0;
    for (let i = Math.max(i0, 1); i < times.length; ++i) {
      if (times[i - 1] < t0 || times[i - 1] >= t1) continue;
      ++frames;
      if (times[i] - times[i - 1] > gap) { gap = times[i] - times[i - 1]; at = times[i - 1]; }
    }
    return { gap, at, frames };
  };
  const screenLines = [];
  for (const level of ['log', 'info', 'warn', 'error', 'debug']) {
    const print = console[level];
    console[level] = function (...args) {
      const text = String(args[0]);
      if (/web: (first frame|panel (shown|hidden))/.test(text))
        screenLines.push({ t: performance.now(), text: text.replace(/^\[[\d:.]+\] \w+ /, '') });
      return print.apply(this, args);
    };
  }
  window.snoozeFrames = {
    mark: () => { from = times.length; },
    longest: () => longestIn(-Infinity, Infinity, from),
    // Phases between the first screen lines that match each pattern in turn (the last phase
    // runs to now): [{ name, gap, at, frames }], or the first pattern not seen yet.
    phases: (steps) => {
      const out = [];
      let start = null, name = null, k = 0;
      for (const step of steps) {
        const re = new RegExp(step.line);
        const line = screenLines.slice(k).find((l) => re.test(l.text));
        if (!line) return { missing: step.line };
        k = screenLines.indexOf(line) + 1;
        if (start !== null) out.push({ name, ...longestIn(start, line.t) });
        start = line.t;
        name = step.name;
      }
      out.push({ name, ...longestIn(start, Infinity) });
      return out;
    },
  };
  const meters = new WeakMap();
  const connect = AudioNode.prototype.connect;
  AudioNode.prototype.connect = function (target, ...rest) {
    if (target instanceof AudioDestinationNode) {
      let meter = meters.get(target.context);
      if (!meter) {
        meter = target.context.createAnalyser();
        meter.fftSize = 2048;
        meters.set(target.context, meter);
        window.snoozeAudioContext = target.context;
        window.snoozeMeter = meter;
      }
      connect.call(this, meter);
    }
    return connect.call(this, target, ...rest);
  };
  window.snoozeSound = () => {
    const ctx = window.snoozeAudioContext;
    if (!ctx) return { state: 'none', time: 0, level: 0 };
    const samples = new Float32Array(window.snoozeMeter.fftSize);
    window.snoozeMeter.getFloatTimeDomainData(samples);
    let sum = 0;
    for (const v of samples) sum += v * v;
    return { state: ctx.state, time: ctx.currentTime, level: Math.sqrt(sum / samples.length) };
  };
}

/// One phone: a browser context (its storage kept across reloads of its page) and a page with
/// the game's console lines.
class Phone {
  static async open(browser, server, query = '', options = {}) {
    const phone = await Phone.create(browser, server, options);
    await phone.load(query);
    return phone;
  }

  /// A phone whose page is not loaded yet (set `beforeLoad` to route its requests first).
  static async create(browser, server, { dpr = 2, network = null } = {}) {
    const context = await browser.newContext({ viewport: kPhone, deviceScaleFactor: dpr, isMobile: true, hasTouch: true });
    await context.addInitScript(watchPage);
    const phone = new Phone(context, server);
    phone.network = network;
    return phone;
  }

  constructor(context, server) {
    this.context = context;
    this.url = `http://127.0.0.1:${server.address().port}/index.html`;
    this.lines = [];
    this.messages = [];
    this.errors = [];
  }

  has(pattern, from = 0) {
    return this.lines.slice(from).some((l) => pattern.test(l));
  }

  async load(query = '') {
    if (this.page) await this.page.close();
    this.lines = [];
    this.messages = [];  // { type: 'log' | 'warning' | 'error' | ..., text }
    this.page = await this.context.newPage();
    // The game's log lines come as "[hh:mm:ss.mmm] info text": the tests read the text.
    this.page.on('console', (m) => {
      const text = m.text().replace(/^\[[\d:.]+\] \w+ /, '');
      this.lines.push(text);
      this.messages.push({ type: m.type(), text });
    });
    this.page.on('pageerror', (e) => this.errors.push(e.message));
    this.cdp = await this.context.newCDPSession(this.page);
    if (this.network) {
      await this.cdp.send('Network.enable');
      await this.cdp.send('Network.emulateNetworkConditions', { offline: false, ...this.network });
    }
    if (this.beforeLoad) await this.beforeLoad(this.page);
    this.loadStarted = Date.now();
    await this.page.goto(this.url + query);
  }

  /// Resolves after `n` more animation frames of the page (what is drawn has been drawn).
  async frames(n = 2) {
    await this.page.evaluate((count) => new Promise((resolve) => {
      let left = count;
      const next = () => (--left <= 0 ? resolve() : requestAnimationFrame(next));
      requestAnimationFrame(next);
    }), n);
  }

  /// The longest gap between two animation frames (ms) since `mark()`, and the frame count.
  async longestFrameGap() {
    return this.page.evaluate(() => window.snoozeFrames.longest());
  }
  async mark() {
    await this.page.evaluate(() => window.snoozeFrames.mark());
  }
  /// The longest animation frame of each phase between screen lines: `steps` is a list of
  /// { name, line } (line: a pattern the game's "web: first frame ..." or "web: panel ..." line
  /// matches), the phase `name` running from its line to the next step's (the last to now).
  async framePhases(steps) {
    const phases = await this.page.evaluate((s) => window.snoozeFrames.phases(s),
                                            steps.map((p) => ({ name: p.name, line: p.line.source })));
    assert.ok(Array.isArray(phases), `no screen line matching ${phases.missing}`);
    return phases;
  }

  /// The page's sound: the audio context's state, its clock and the output level (RMS) now.
  async sound() {
    return this.page.evaluate(() => window.snoozeSound());
  }

  /// Waits for a console line that matches; returns the match. Fails with the last lines seen.
  async waitForLine(pattern, timeoutMs = 30000, from = 0) {
    const end = Date.now() + timeoutMs;
    for (;;) {
      for (let i = from; i < this.lines.length; ++i) {
        const m = pattern.exec(this.lines[i]);
        if (m) return Object.assign(m, { index: i });
      }
      if (this.errors.length) throw new Error('page error: ' + this.errors.join('; '));
      if (Date.now() > end) {
        throw new Error(`no console line matching ${pattern} within ${timeoutMs} ms; last lines:\n  ` +
                        this.lines.slice(-15).join('\n  '));
      }
      await this.page.waitForTimeout(50);
    }
  }

  /// Where a point of the game's 720 x 1280 view is on the page: the game fits its view into the
  /// canvas, centred.
  async toPage(x, y) {
    const box = await this.page.locator('#canvas').boundingBox();
    const s = Math.min(box.width / kView.w, box.height / kView.h);
    return { x: box.x + (box.width - kView.w * s) / 2 + x * s, y: box.y + (box.height - kView.h * s) / 2 + y * s };
  }

  async touch(type, points) {
    await this.cdp.send('Input.dispatchTouchEvent', {
      type, touchPoints: points.map((p) => ({ x: p.x, y: p.y, id: 0, radiusX: 4, radiusY: 4, force: 1 })),
    });
  }

  /// A finger tap at a view point (touch events only; the page's own mouse copies follow as on a phone).
  async tap(x, y) {
    const p = await this.toPage(x, y);
    await this.page.touchscreen.tap(p.x, p.y);
  }

  /// A finger put down at one view point, moved to another in `steps`, held, then lifted.
  async drag(from, to, { steps = 6, holdMs = 800 } = {}) {
    const a = await this.toPage(from.x, from.y);
    const b = await this.toPage(to.x, to.y);
    await this.touch('touchStart', [a]);
    for (let i = 1; i <= steps; ++i) {
      await this.page.waitForTimeout(30);
      await this.touch('touchMove', [{ x: a.x + (b.x - a.x) * i / steps, y: a.y + (b.y - a.y) * i / steps }]);
    }
    await this.page.waitForTimeout(holdMs);
    await this.touch('touchEnd', []);
  }

  /// Saves a screenshot as <shots>/<name>.png and returns its path.
  async shot(name) {
    fs.mkdirSync(shots, { recursive: true });
    const file = path.join(shots, name + '.png');
    await this.page.screenshot({ path: file });
    return file;
  }

  async close() {
    await this.context.close();
  }
}

/// A wall-clock budget (frame times, first frame): how fast a frame comes depends on the machine
/// and on what else it runs, so on a shared or loaded machine (the test command's run,
/// SNOOZE_WEB_TIMING=report) the figure is printed and an overrun reported, not failed; a quiet
/// machine checks the budgets with SNOOZE_WEB_TIMING=strict (web.sh test's default).
function withinBudget(ok, message) {
  if ((process.env.SNOOZE_WEB_TIMING || 'strict') === 'strict') {
    assert.ok(ok, message);
  } else if (!ok) {
    console.log(`web timing: over budget on this machine (reported, not failed): ${message}`);
  }
}

module.exports = { serve, launch, Phone, root, site, siteFiles, kView, withinBudget };
