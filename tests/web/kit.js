// The browser tests' kit: serves the built page from this machine, opens it in Debian's Chromium
// (headless) as a phone would (a 390 x 844 portrait screen at twice the pixel density, touch),
// collects the game's console lines, and touches the game's 720 x 1280 view.
'use strict';
const fs = require('node:fs');
const http = require('node:http');
const path = require('node:path');
const zlib = require('node:zlib');
const { execFileSync } = require('node:child_process');
const { chromium } = require('playwright-core');

const root = process.env.SNOOZE_WEB_ROOT || path.resolve(__dirname, '../../build/web/bin');
const shots = process.env.SNOOZE_WEB_SHOTS || path.resolve(root, '../shots');
const kView = { w: 720, h: 1280 };
const kPhone = { width: 390, height: 844 };

const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                '.data': 'application/octet-stream' };

/// A static server for the built page on 127.0.0.1 (a free port), compressing as a web server
/// would (gzip, each file once). Only files directly in the page's folder are served.
function serve() {
  const zipped = new Map();
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://x').pathname).replace(/^\/+/, '') || 'index.html';
    const file = path.join(root, path.basename(name));
    fs.readFile(file, (err, body) => {
      if (err || path.basename(name) !== name) {
        res.writeHead(404).end();
        return;
      }
      const headers = { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' };
      if (/\bgzip\b/.test(req.headers['accept-encoding'] || '')) {
        if (!zipped.has(file)) zipped.set(file, zlib.gzipSync(body, { level: 6 }));
        body = zipped.get(file);
        headers['Content-Encoding'] = 'gzip';
      }
      headers['Content-Length'] = body.length;
      res.writeHead(200, headers).end(body);
    });
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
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
    args: ['--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--no-sandbox', '--mute-audio'],
  });
}

/// One phone: a browser context (its storage kept across reloads of its page) and a page with
/// the game's console lines.
class Phone {
  static async open(browser, server, query = '') {
    const context = await browser.newContext({ viewport: kPhone, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
    const phone = new Phone(context, server);
    await phone.load(query);
    return phone;
  }

  constructor(context, server) {
    this.context = context;
    this.url = `http://127.0.0.1:${server.address().port}/index.html`;
    this.lines = [];
    this.errors = [];
  }

  async load(query = '') {
    if (this.page) await this.page.close();
    this.lines = [];
    this.page = await this.context.newPage();
    // The game's log lines come as "[hh:mm:ss.mmm] info text": the tests read the text.
    this.page.on('console', (m) => this.lines.push(m.text().replace(/^\[[\d:.]+\] \w+ /, '')));
    this.page.on('pageerror', (e) => this.errors.push(e.message));
    this.cdp = await this.context.newCDPSession(this.page);
    this.loadStarted = Date.now();
    await this.page.goto(this.url + query);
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

module.exports = { serve, launch, Phone, root, kView };
