// The page around the game, as a phone on mobile data meets it: the download's size and the
// first frame on a fast 4G line, a failed download and its retry, the installable parts
// (manifest, icons), the sideways hint, the server's headers, the offline copy, and the font
// holding every character the game's texts use.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const path = require('node:path');
const { execFileSync } = require('node:child_process');
const { serve, launch, Phone, site, siteFiles, withinBudget } = require('./kit');

const kDownloadBudget = 1.5e6;   // bytes, brotli, on a first visit
const kFirstFrameBudgetMs = 3000;  // on fast 4G
// Chromium's "fast 4G" preset: 9 Mbit/s down, 1.5 Mbit/s up, 60 ms (the round trip it adds).
const kFast4G = { latency: 60, downloadThroughput: 9e6 / 8, uploadThroughput: 1.5e6 / 8 };

let server, browser;
test.before(async () => {
  server = await serve();
  browser = await launch();
});
test.after(async () => {
  if (browser) await browser.close();
  if (server) server.close();
});

test('a first visit downloads at most 1.5 MB as the server sends it (brotli)', () => {
  const files = siteFiles();
  const sizes = {};
  let total = 0;
  for (const name of [files.html, files.js, files.wasm, files.data, 'manifest.webmanifest']) {
    sizes[name] = fs.statSync(path.join(site, name + '.br')).size;
    total += sizes[name];
  }
  console.log(`download ${(total / 1e6).toFixed(3)} MB brotli: ${JSON.stringify(sizes)}`);
  assert.ok(total <= kDownloadBudget, `${(total / 1e6).toFixed(3)} MB brotli`);
});

test('on a fast 4G line the bar fills with every download and the first frame comes within 3 s',
     async () => {
  const phone = await Phone.open(browser, server, '', { network: kFast4G });
  try {
    // The bar moves while the files come (it counts the code and the data alike).
    const fill = phone.page.locator('#loading-fill');
    await phone.page.waitForFunction(() => {
      const e = document.getElementById('loading-fill');
      const share = e.getBoundingClientRect().width / e.parentElement.getBoundingClientRect().width;
      return share > 0.2 && share < 0.95;
    }, null, { polling: 'raf', timeout: 30000 });
    assert.ok(await phone.page.locator('#loading').isVisible());
    await phone.shot('00-loading-bar');
    const first = await phone.waitForLine(/^web: first frame (\d+) ms/, 60000);
    const ms = Number(first[1]);
    console.log(`first frame ${ms} ms after the page began loading, on fast 4G`);
    withinBudget(ms <= kFirstFrameBudgetMs, `first frame after ${ms} ms on fast 4G`);
    assert.ok(!(await phone.page.locator('#loading').isVisible()), 'the bar goes at the first frame');
    assert.strictEqual(await fill.evaluate((e) => e.style.width), '100%');
  } finally {
    await phone.close();
  }
});

test('a download that fails shows "加载失败，点击重试"; the retry starts the game', async () => {
  for (const kind of ['wasm', 'data']) {
    const name = siteFiles()[kind];
    const phone = await Phone.create(browser, server);
    try {
      // Set before the page loads: the connection drops on this file.
      phone.beforeLoad = (page) => page.route('**/' + name, (route) => route.abort('connectionreset'));
      await phone.load();
      const text = phone.page.locator('#loading-text');
      await phone.page.waitForFunction(() => document.getElementById('loading').classList.contains('failed'),
                                       null, { timeout: 30000 });
      assert.strictEqual(await text.textContent(), '加载失败，点击重试', kind);
      const retry = phone.page.locator('#retry');
      assert.ok(await retry.isVisible(), `the retry button shows (${kind})`);
      await phone.shot(`00-retry-${kind}`);
      // The connection is back: one tap on the button and the game starts.
      await phone.page.unroute('**/' + name);
      await retry.tap();
      await phone.waitForLine(/^web: first frame/, 30000);
      await phone.waitForLine(/^web: running/);
      assert.ok(!(await phone.page.locator('#loading').isVisible()), kind);
    } finally {
      await phone.close();
    }
  }
});

test('installable: manifest, icons, favicon and theme colour; sideways the game says to hold it upright',
     async () => {
  const phone = await Phone.open(browser, server);
  try {
    await phone.waitForLine(/^web: first frame/);
    const page = await phone.page.evaluate(async () => {
      const link = (rel) => document.querySelector(`link[rel="${rel}"]`);
      const manifest = await (await fetch(link('manifest').href)).json();
      const icons = [];
      for (const icon of manifest.icons) {
        const img = new Image();
        img.src = new URL(icon.src, link('manifest').href).href;
        await img.decode();
        icons.push({ sizes: icon.sizes, w: img.naturalWidth, h: img.naturalHeight });
      }
      const favicon = new Image();
      favicon.src = link('icon').href;
      await favicon.decode();
      return { manifest, icons, favicon: favicon.naturalWidth > 0,
               theme: document.querySelector('meta[name="theme-color"]').content };
    });
    assert.strictEqual(page.manifest.name, 'Snooze Siege');
    assert.strictEqual(page.manifest.display, 'fullscreen');
    assert.strictEqual(page.manifest.orientation, 'portrait');
    assert.strictEqual(page.manifest.theme_color, page.theme);
    for (const icon of page.icons.filter((i) => i.sizes !== 'any'))
      assert.strictEqual(`${icon.w}x${icon.h}`, icon.sizes, 'an icon is the size it says');
    assert.ok(page.icons.some((i) => i.w >= 512), 'a 512 px icon');
    assert.ok(page.favicon, 'the favicon loads');

    const hint = phone.page.locator('#turn');
    assert.ok(!(await hint.isVisible()), 'no hint held upright');
    await phone.page.setViewportSize({ width: 844, height: 390 });
    await phone.frames(3);
    assert.ok(await hint.isVisible(), 'sideways: the hint covers the game');
    assert.strictEqual((await hint.innerText()).trim(), '请竖屏游戏');
    await phone.shot('01-sideways');
    await phone.page.setViewportSize({ width: 390, height: 844 });
    await phone.frames(3);
    assert.ok(!(await hint.isVisible()), 'upright again: the hint goes');
  } finally {
    await phone.close();
  }
});

test('the server sends each file precompressed, with the cache rules its name allows', async () => {
  const files = siteFiles();
  const get = (name, encoding) => new Promise((resolve, reject) => {
    require('node:http').get({ port: server.port, host: '127.0.0.1', path: '/' + name,
                               headers: { 'Accept-Encoding': encoding } }, (res) => {
      let bytes = 0;
      res.on('data', (c) => { bytes += c.length; });
      res.on('end', () => resolve({ status: res.statusCode, headers: res.headers, bytes }));
    }).on('error', reject);
  });
  const cases = [
    // name, what the browser takes, encoding sent, cached for a year
    [files.wasm, 'gzip, deflate, br', 'br', true],
    [files.data, 'gzip', 'gzip', true],
    [files.js, 'identity', undefined, true],
    ['index.html', 'br', 'br', false],
    ['sw.js', 'br;q=0, gzip', 'gzip', false],
  ];
  for (const [name, takes, sent, immutable] of cases) {
    const r = await get(name, takes);
    assert.strictEqual(r.status, 200, name);
    assert.strictEqual(r.headers['content-encoding'], sent, `${name} for "${takes}"`);
    assert.strictEqual(Number(r.headers['content-length']), r.bytes, name);
    assert.match(r.headers.vary || '', /Accept-Encoding/, name);
    assert.strictEqual(/immutable/.test(r.headers['cache-control']), immutable, `${name}: ${r.headers['cache-control']}`);
  }
  for (const name of ['..%2Fweb-serve.py', '.hidden', files.wasm + '.br', 'nothing-here.js'])
    assert.strictEqual((await get(name, 'br')).status, 404, name);
});

test('the offline copy: the data comes over the network once, and the game opens again without it',
     async () => {
  const { data } = siteFiles();
  const before = server.requests.get(data) || 0;
  const phone = await Phone.open(browser, server);
  try {
    await phone.waitForLine(/^web: offline copy ready$/);
    await phone.load();  // online again: the kept copy serves the game's files
    await phone.waitForLine(/^web: first frame/);
    assert.strictEqual((server.requests.get(data) || 0) - before, 1, 'the data was fetched once in two visits');
    await phone.context.setOffline(true);
    await phone.load();
    await phone.waitForLine(/^web: first frame/);
    await phone.waitForLine(/^web: running/);
  } finally {
    await phone.close();
  }
});

test('the page\'s font has every character the shipped texts and the game\'s own strings use', () => {
  const source = path.resolve(__dirname, '../..');
  const assets = path.resolve(site, '../assets');
  // Every string of the shipped data, as the game reads it, and every string literal in the game.
  const texts = [];
  const walk = (dir, visit) => {
    for (const e of fs.readdirSync(dir, { withFileTypes: true })) {
      const p = path.join(dir, e.name);
      if (e.isDirectory()) walk(p, visit);
      else visit(p);
    }
  };
  const collect = (v) => {
    if (typeof v === 'string') texts.push(v);
    else if (v && typeof v === 'object') Object.values(v).forEach(collect);
  };
  walk(assets, (p) => {
    if (/\.(json|tmj)$/.test(p)) collect(JSON.parse(fs.readFileSync(p, 'utf8')));
    else if (/\.csv$/.test(p)) texts.push(fs.readFileSync(p, 'utf8'));
  });
  for (const top of ['game', 'engine', 'app'])
    walk(path.join(source, top), (p) => {
      if (!/\.(cpp|h)$/.test(p)) return;
      for (const m of fs.readFileSync(p, 'utf8').matchAll(/"((?:[^"\\\n]|\\.)*)"/g)) texts.push(m[1]);
    });
  const wanted = new Set();
  for (const t of texts)
    for (const c of t) if (c.codePointAt(0) > 0x7e && !/\s/.test(c)) wanted.add(c.codePointAt(0));
  const font = path.join(assets, 'Font/game-text.ttf');
  const have = new Set(JSON.parse(execFileSync('/usr/bin/python3', ['-c',
    'import json,sys; from fontTools.ttLib import TTFont; print(json.dumps(list(TTFont(sys.argv[1]).getBestCmap())))',
    font]).toString()));
  const missing = [...wanted].filter((c) => !have.has(c)).map((c) => String.fromCodePoint(c));
  assert.ok(wanted.size > 300, `${wanted.size} characters in the game's texts`);
  assert.deepStrictEqual(missing, [], `characters the font lacks: ${missing.join('')}`);
  assert.ok(!fs.existsSync(path.join(assets, 'Font/wqy-microhei.ttc')), 'the whole font stays out of the download');
});
