// The game in a phone's browser, played with a finger: headless Chromium on a 390 x 844 portrait
// screen with touch. Each step is checked by the game's own console lines and saved as a
// screenshot (build/web/shots/) to look at.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const path = require('node:path');
const { serve, launch, Phone } = require('./kit');

const kJoystick = { x: 160, y: 1060 };  // where the joystick rests on the 720 x 1280 view
const kPlayerAt = /^web: player at (-?[\d.]+) (-?[\d.]+)$/;
const kFirstFrameBudgetMs = 2000;
const kFrameBudgetMs = 16;
// The menus open from the main scene; the steps whose screens are not in the game yet are skipped
// (the match itself is also opened straight away, with ?sandbox).
const panelExists = (name) => fs.existsSync(path.resolve(__dirname, `../../assets/UIPanel/${name}.json`));
const hasMenus = panelExists('LoadPanel') && panelExists('MainPanel');
const hasMatchmaking = hasMenus && panelExists('MatePanel');

let server, browser;
test.before(async () => {
  server = await serve();
  browser = await launch();
});
test.after(async () => {
  if (browser) await browser.close();
  if (server) server.close();
});

test('the page opens full screen, sharp and quickly, its loading bar gone at the first frame', async () => {
  const phone = await Phone.open(browser, server);
  try {
    const first = await phone.waitForLine(/^web: first frame (\d+) ms/);
    const ms = Number(first[1]);
    console.log(`first frame ${ms} ms after the page began loading`);
    assert.ok(ms <= kFirstFrameBudgetMs, `first frame after ${ms} ms`);
    const look = await phone.page.evaluate(() => {
      const c = document.getElementById('canvas');
      return { cssW: c.clientWidth, cssH: c.clientHeight, w: c.width, h: c.height, dpr: devicePixelRatio,
               loadingShown: getComputedStyle(document.getElementById('loading')).display !== 'none' };
    });
    assert.deepStrictEqual([look.cssW, look.cssH], [390, 844], 'the canvas fills the portrait screen');
    assert.deepStrictEqual([look.w, look.h], [look.cssW * look.dpr, look.cssH * look.dpr],
                           'one canvas pixel per screen pixel');
    assert.strictEqual(look.loadingShown, false);
    if (hasMenus) await phone.waitForLine(/^web: panel shown LoadPanel$/);
    await phone.page.waitForTimeout(500);
    await phone.shot('01-first-screen');
    // Turned sideways (or on a wide screen) the game stays upright: a 9:16 column, still sharp.
    await phone.page.setViewportSize({ width: 844, height: 390 });
    await phone.page.waitForTimeout(500);
    const side = await phone.page.evaluate(() => {
      const c = document.getElementById('canvas');
      return { cssW: c.clientWidth, cssH: c.clientHeight, w: c.width, h: c.height };
    });
    assert.deepStrictEqual([side.cssW, side.cssH], [Math.floor(390 * 9 / 16), 390]);
    assert.deepStrictEqual([side.w, side.h], [side.cssW * look.dpr, side.cssH * look.dpr]);
  } finally {
    await phone.close();
  }
});

test('on a slow line the loading bar shows how much has come', async () => {
  const context = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 2,
                                             isMobile: true, hasTouch: true });
  const phone = new Phone(context, server);
  try {
    phone.page = await context.newPage();
    phone.page.on('console', (m) => phone.lines.push(m.text()));
    const cdp = await context.newCDPSession(phone.page);
    await cdp.send('Network.enable');
    await cdp.send('Network.emulateNetworkConditions',
                   { offline: false, latency: 40, downloadThroughput: 1.5e6, uploadThroughput: 1e5 });
    await phone.page.goto(phone.url);
    const fill = phone.page.locator('#loading-fill');
    const share = () => fill.evaluate((e) => e.getBoundingClientRect().width /
                                             e.parentElement.getBoundingClientRect().width);
    let seen = 0;
    for (let i = 0; i < 200 && seen <= 0.2; ++i) {
      await phone.page.waitForTimeout(50);
      seen = await share();
    }
    assert.ok(seen > 0.2 && seen < 1, `the bar is part-filled (${seen})`);
    assert.ok(await phone.page.locator('#loading').isVisible());
    await phone.shot('00-loading-bar');
    await phone.waitForLine(/^web: first frame/, 60000);
    assert.ok(!(await phone.page.locator('#loading').isVisible()), 'the bar goes at the first frame');
  } finally {
    await context.close();
  }
});

/// Where a panel's control is on the 720 x 1280 view, asked of the game ("<Panel>/<name>").
async function control(phone, path) {
  const at = await phone.page.evaluate((p) => Module.ccall('snooze_control_on_screen', 'string', ['string'], [p]), path);
  assert.ok(at, `${path} is on the screen`);
  const [x, y] = at.split(' ').map(Number);
  return { x, y };
}

/// From the loading screen to the main menu, as a player does: its button counts down, then a
/// tap on it opens the menu (taps before that do nothing).
async function toMainMenu(phone) {
  await phone.waitForLine(/^web: panel shown LoadPanel$/);
  for (let i = 0; i < 60; ++i) {
    if (phone.lines.includes('web: panel shown MainPanel')) return;
    const start = await control(phone, 'LoadPanel/btn_Start');  // it moves as its tips lay out
    await phone.tap(start.x, start.y);
    await phone.page.waitForTimeout(500);
  }
  await phone.waitForLine(/^web: panel shown MainPanel$/, 1000);
}

test('from the loading screen to the main menu; the day\'s reward taken is kept over a reload',
     { skip: !hasMenus && 'no menu screens yet' }, async () => {
  const phone = await Phone.open(browser, server);
  try {
    await phone.waitForLine(/^web: panel shown LoadPanel$/);
    await phone.page.waitForTimeout(1500);
    await phone.shot('02-loading-screen');
    await toMainMenu(phone);
    // A new player's first day: the daily reward opens over the menu; taking it saves the profile.
    await phone.waitForLine(/^web: panel shown LogPanel$/);
    await phone.page.waitForTimeout(800);
    await phone.shot('03-daily-reward');
    const from = phone.lines.length;
    const take = await control(phone, 'LogPanel/btn_Get');
    await phone.tap(take.x, take.y);
    await phone.waitForLine(/^web: panel hidden LogPanel$/, 5000, from);
    await phone.waitForLine(/^web: profile stored$/, 10000, from);
    await phone.page.waitForTimeout(500);
    await phone.shot('04-main-menu');
    const saved = await phone.page.evaluate(() => FS.readFile('/save/MyData/UserData.json', { encoding: 'utf8' }));

    await phone.load();
    const read = await phone.waitForLine(/Data内容:([\s\S]*)$/);
    assert.strictEqual(read[1], saved, 'the game read the profile it saved before the reload');
    await toMainMenu(phone);
    await phone.page.waitForTimeout(1500);
    assert.ok(!phone.lines.some((l) => l.includes('新建玩家完成')), 'no new player after the reload');
    assert.ok(!phone.lines.includes('web: panel shown LogPanel'), 'today\'s reward is already taken');
    await phone.shot('05-main-menu-after-reload');
  } finally {
    await phone.close();
  }
});

test('a tap on start reaches matchmaking, then the match starts',
     { skip: !hasMatchmaking && 'no matchmaking screen yet' }, async () => {
  const phone = await Phone.open(browser, server);
  try {
    await toMainMenu(phone);
    await phone.page.waitForTimeout(1000);
    if (phone.lines.includes('web: panel shown LogPanel')) {  // the day's reward first
      const take = await control(phone, 'LogPanel/btn_Get');
      await phone.tap(take.x, take.y);
      await phone.waitForLine(/^web: panel hidden LogPanel$/);
    }
    const start = await control(phone, 'MainPanel/btn_start');
    await phone.tap(start.x, start.y);
    await phone.waitForLine(/^web: panel shown MatePanel$/);
    await phone.page.waitForTimeout(500);
    await phone.shot('06-matchmaking');
    const ready = await control(phone, 'MatePanel/btn_Ready');
    await phone.tap(ready.x, ready.y);
    await phone.waitForLine(/^web: panel shown GamePanel$/, 60000);
    await phone.page.waitForTimeout(500);
    await phone.shot('07-match');
    // The match takes the finger: the joystick walks the player.
    const before = await phone.waitForLine(kPlayerAt);
    const from = phone.lines.length;
    await phone.drag(kJoystick, { x: kJoystick.x + 80, y: kJoystick.y }, { holdMs: 900 });
    await phone.page.waitForTimeout(300);
    const moves = phone.lines.slice(from).map((l) => kPlayerAt.exec(l)).filter(Boolean);
    assert.ok(moves.length > 0 && Number(moves[moves.length - 1][1]) - Number(before[1]) > 0.75, 'walked right');
  } finally {
    await phone.close();
  }
});

test('a match starts, runs within a frame budget, and the joystick walks the player', async () => {
  const phone = await Phone.open(browser, server, '?sandbox');
  try {
    await phone.waitForLine(/^.*sandbox: [\d.]+ /);
    await phone.waitForLine(/^web: panel shown GamePanel$/);
    const before = await phone.waitForLine(kPlayerAt);
    await phone.page.waitForTimeout(300);
    await phone.shot('08-match-start');
    const from = phone.lines.length;
    await phone.drag(kJoystick, { x: kJoystick.x + 80, y: kJoystick.y }, { holdMs: 900 });
    await phone.page.waitForTimeout(300);
    await phone.shot('09-walked-right');
    const moves = phone.lines.slice(from).map((l) => kPlayerAt.exec(l)).filter(Boolean);
    assert.ok(moves.length > 0, 'the player walked');
    const last = moves[moves.length - 1];
    const dx = Number(last[1]) - Number(before[1]), dy = Number(last[2]) - Number(before[2]);
    assert.ok(dx > 0.75, `walked right by ${dx}`);
    assert.ok(Math.abs(dy) < 0.1, `and not up or down (${dy})`);
    // Frame times as the game measures them, over five seconds of the running match (the
    // report before also holds the frames that opened it).
    const frames = /^web: frame ([\d.]+) ms on average, ([\d.]+) ms at most/;
    const opening = await phone.waitForLine(frames, 15000);
    const report = await phone.waitForLine(frames, 15000, opening.index + 1);
    const average = Number(report[1]);
    console.log(`match frame ${average} ms on average, ${report[2]} ms at most`);
    assert.ok(average <= kFrameBudgetMs, `a match frame takes ${average} ms`);
  } finally {
    await phone.close();
  }
});

test('lying on a bed, a tap on a floor tile opens the build menu, once', async () => {
  const phone = await Phone.open(browser, server, '?sandbox&autopilot');
  try {
    await phone.waitForLine(/^.*sandbox: [\d.]+ sit /, 40000);
    await phone.page.waitForTimeout(1000);  // the camera settles on the room
    const tile = await phone.page.evaluate(() => Module.ccall('snooze_bare_tile_on_screen', 'string'));
    assert.ok(tile, 'the room has a bare tile');
    const [x, y] = tile.split(' ').map(Number);
    console.log(`bare tile at ${x} ${y} on the view`);
    await phone.shot('10-lying');
    const from = phone.lines.length;
    await phone.tap(x, y);
    await phone.waitForLine(/^web: panel shown ClickTipsPanel$/, 5000, from);
    await phone.page.waitForTimeout(500);
    await phone.shot('11-build-menu');
    // The tap's mouse copy is not a second tap: the menu stays open.
    const hidden = phone.lines.slice(from).filter((l) => l === 'web: panel hidden ClickTipsPanel');
    assert.deepStrictEqual(hidden, []);
  } finally {
    await phone.close();
  }
});

test('a page that loses focus saves, and the reload reads that save', async () => {
  const phone = await Phone.open(browser, server, '?sandbox');
  try {
    await phone.waitForLine(/新建玩家完成|玩家数据存在/);
    await phone.waitForLine(/^web: panel shown GamePanel$/);
    // The page loses focus (a phone switching apps): the game saves and the page stores the save.
    const from = phone.lines.length;
    await phone.page.evaluate(() => window.dispatchEvent(new Event('blur')));
    await phone.waitForLine(/^web: profile stored$/, 10000, from);
    const saved = await phone.page.evaluate(() => FS.readFile('/save/sandbox/MyData/UserData.json', { encoding: 'utf8' }));
    await phone.load('?sandbox');
    const read = await phone.waitForLine(/Data内容:([\s\S]*)$/);
    assert.strictEqual(read[1], saved, 'the game read the profile it saved before the reload');
    assert.ok(!phone.lines.some((l) => l.includes('新建玩家完成')), 'no new player after the reload');
    await phone.waitForLine(/^web: panel shown GamePanel$/);
    await phone.shot('12-sandbox-after-reload');
  } finally {
    await phone.close();
  }
});

test('once opened, the game opens again without a network', async () => {
  const phone = await Phone.open(browser, server);
  try {
    await phone.waitForLine(/^web: offline copy ready$/);
    await phone.context.setOffline(true);
    await phone.load();
    await phone.waitForLine(/^web: first frame/);
    await phone.waitForLine(/^web: running/);
  } finally {
    await phone.close();
  }
});

test('the download stays small: page, code and data as a server sends them compressed', () => {
  const zlib = require('node:zlib');
  const { root } = require('./kit');
  let raw = 0, gzip = 0, brotli = 0;
  const quality = { params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 9 } };
  for (const name of ['index.html', 'snooze-siege.js', 'snooze-siege.wasm', 'snooze-siege.data']) {
    const body = fs.readFileSync(path.join(root, name));
    raw += body.length;
    gzip += zlib.gzipSync(body, { level: 9 }).length;
    brotli += zlib.brotliCompressSync(body, quality).length;
  }
  const mb = (n) => (n / 1e6).toFixed(2);
  console.log(`download ${mb(raw)} MB, gzip ${mb(gzip)} MB, brotli ${mb(brotli)} MB`);
  assert.ok(gzip <= 8e6, `gzip ${mb(gzip)} MB`);
});
