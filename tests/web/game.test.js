// The game in a phone's browser, played with a finger: headless Chromium on a 390 x 844 portrait
// screen with touch. Each step waits on the game's own console lines or on drawn frames (never
// on a fixed sleep) and is saved as a screenshot (build/web/shots/) to look at.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const path = require('node:path');
const { serve, launch, Phone, withinBudget } = require('./kit');

const kJoystick = { x: 160, y: 1060 };  // where the joystick rests on the 720 x 1280 view
const kPlayerAt = /^web: player at (-?[\d.]+) (-?[\d.]+)$/;
const kFrameBudgetMs = 16;      // the game's own work in a match frame, on average
// Animation frames the page shows per second in a match: well below a phone's 60, as headless
// Chromium draws in software on a loaded 2-core machine, and well above the 9-14 of a page
// whose frames were stalled while the game's own work per frame looked fine.
const kMinMatchFps = 20;
const kLongestFrameMs = 100;    // no animation frame longer, from the loading screen to a match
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

/// Where a panel's control is on the 720 x 1280 view, asked of the game ("<Panel>/<name>");
/// null when it is not there.
async function controlOrNull(phone, path) {
  const at = await phone.page.evaluate((p) => Module.ccall('snooze_control_on_screen', 'string', ['string'], [p]), path);
  if (!at) return null;
  const [x, y] = at.split(' ').map(Number);
  return { x, y };
}
async function control(phone, path) {
  const at = await controlOrNull(phone, path);
  assert.ok(at, `${path} is on the screen`);
  return at;
}

/// From the loading screen to the main menu, as a player does: its button counts down, then a
/// tap on it opens the menu (taps before that do nothing). The frame that takes the loading
/// screen away may be long, so the button may be gone before the menu's line comes.
async function toMainMenu(phone) {
  const menu = /^web: panel shown MainPanel$/;
  await phone.waitForLine(/^web: panel shown LoadPanel$/);
  for (let i = 0; i < 400 && !phone.has(menu); ++i) {
    const start = await controlOrNull(phone, 'LoadPanel/btn_Start');  // it moves as its tips lay out
    if (start && !phone.has(menu)) await phone.tap(start.x, start.y);
    await phone.frames(10);
  }
  await phone.waitForLine(menu, 30000);
}

/// Takes the day's reward if its sheet is up (a new player's first day).
async function takeDailyReward(phone) {
  if (!phone.has(/^web: panel shown LogPanel$/)) return;
  const from = phone.lines.length;
  const take = await control(phone, 'LogPanel/btn_Get');
  await phone.tap(take.x, take.y);
  await phone.waitForLine(/^web: panel hidden LogPanel$/, 10000, from);
  // A screen that has just gone takes no tap for 0.3 s of game time: let the menu settle.
  await phone.frames(40);
}

test('the page fills the portrait screen at the screen\'s pixel density, its bar gone at the first frame',
     async () => {
  const phone = await Phone.open(browser, server);
  try {
    await phone.waitForLine(/^web: first frame (\d+) ms/);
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
    await phone.frames(5);
    await phone.shot('01-first-screen');
  } finally {
    await phone.close();
  }
});

test('at 3 device pixels per CSS pixel the game\'s text is about as sharp as the browser\'s own',
     { skip: !hasMenus && 'no loading screen yet' }, async () => {
  const phone = await Phone.open(browser, server, '', { dpr: 3 });
  try {
    await phone.waitForLine(/^web: panel shown LoadPanel$/);
    await phone.frames(5);
    const info = await phone.page.evaluate(() => Module.ccall('snooze_text_on_screen', 'string', ['string'], ['LoadPanel/Sub']));
    assert.ok(info, 'the loading screen\'s subtitle is drawn');
    const [x0, y0, x1, y1, px, pw, ph] = info.split(' ').map(Number);
    const text = info.split(' ').slice(7).join(' ');
    const a = await phone.toPage(x0, y0), b = await phone.toPage(x1, y1);
    const cx = (a.x + b.x) / 2 * 3, cy = (a.y + b.y) / 2 * 3;  // device pixels
    const file = await phone.shot('02-text-at-dpr3');
    const png = fs.readFileSync(file).toString('base64');
    const result = await phone.page.evaluate(async ({ png, crop, text, px }) => {
      // How sharp glyph edges are: the typical step between neighbouring pixels across an edge,
      // as a share of the text's contrast (1: an edge one pixel wide; 1/3: smeared over three).
      function sharpness(data, w, h) {
        const lum = new Float32Array(w * h);
        for (let i = 0; i < w * h; ++i)
          lum[i] = 0.299 * data[4 * i] + 0.587 * data[4 * i + 1] + 0.114 * data[4 * i + 2];
        const sorted = Array.from(lum).sort((p, q) => p - q);
        const range = sorted[Math.floor(sorted.length * 0.99)] - sorted[Math.floor(sorted.length * 0.01)];
        let sum = 0, sum2 = 0;
        for (let y = 0; y + 1 < h; ++y)
          for (let x = 0; x + 1 < w; ++x)
            for (const d of [Math.abs(lum[y * w + x + 1] - lum[y * w + x]), Math.abs(lum[(y + 1) * w + x] - lum[y * w + x])])
              if (d > 0.1 * range) { sum += d; sum2 += d * d; }
        return sum ? sum2 / sum / range : 0;
      }
      const shot = await createImageBitmap(await (await fetch('data:image/png;base64,' + png)).blob());
      const c = new OffscreenCanvas(crop.w, crop.h).getContext('2d');
      c.drawImage(shot, -crop.x, -crop.y);
      const game = sharpness(c.getImageData(0, 0, crop.w, crop.h).data, crop.w, crop.h);
      // The same text in the same font at the same pixel size, drawn by the browser.
      const font = new FontFace('game-text', FS.readFile('/assets/Font/game-text.ttf').buffer);
      await font.load();
      document.fonts.add(font);
      const r = new OffscreenCanvas(crop.w, crop.h).getContext('2d');
      r.fillStyle = '#141831';
      r.fillRect(0, 0, crop.w, crop.h);
      r.fillStyle = '#f4e9c8';
      r.font = `${px}px game-text`;
      r.textAlign = 'center';
      r.textBaseline = 'middle';
      r.fillText(text, crop.w / 2, crop.h / 2);
      const browser = sharpness(r.getImageData(0, 0, crop.w, crop.h).data, crop.w, crop.h);
      return { game, browser };
    }, { png, crop: { x: Math.round(cx - pw / 2), y: Math.round(cy - ph / 2), w: pw, h: ph }, text, px });
    console.log(`text sharpness at DPR 3: game ${result.game.toFixed(3)}, browser ${result.browser.toFixed(3)} ` +
                `("${text}" at ${px} device px, its picture ${pw} x ${ph})`);
    // Its 46 px (on the 720 px wide view) is 46 x 1170 / 720 pixels of a 1170 px wide canvas; its
    // full-width characters are as wide as that each.
    const canvasWidth = await phone.page.evaluate(() => document.getElementById('canvas').width);
    const devicePx = 46 * canvasWidth / 720;
    assert.ok(Math.abs(px - devicePx) < 1, `drawn at ${px} px, ${devicePx} expected`);
    assert.ok(pw >= 0.9 * text.length * devicePx, `the label is rasterised at device pixels (${pw} px wide)`);
    assert.ok(result.game >= 0.8 * result.browser, `game ${result.game}, browser ${result.browser}`);
  } finally {
    await phone.close();
  }
});

test('from the loading screen to the main menu; the day\'s reward taken is kept over a reload',
     { skip: !hasMenus && 'no menu screens yet' }, async () => {
  const phone = await Phone.open(browser, server);
  try {
    await phone.waitForLine(/^web: panel shown LoadPanel$/);
    await phone.frames(10);
    await phone.shot('03-loading-screen');
    await toMainMenu(phone);
    // A new player's first day: the daily reward opens over the menu; taking it saves the profile.
    await phone.waitForLine(/^web: panel shown LogPanel$/);
    await phone.frames(10);
    await phone.shot('04-daily-reward');
    const from = phone.lines.length;
    await takeDailyReward(phone);
    await phone.waitForLine(/^web: profile stored$/, 10000, from);
    await phone.frames(10);
    await phone.shot('05-main-menu');
    const saved = await phone.page.evaluate(() => FS.readFile('/save/MyData/UserData.json', { encoding: 'utf8' }));

    await phone.load();
    // The log shows the start of the profile it read, and its length when it is cut short.
    const read = await phone.waitForLine(/Data内容:([\s\S]*?)(?:\.\.\. \((\d+) bytes in all\))?$/);
    assert.ok(read[1].length > 0 && saved.startsWith(read[1]), 'the game read the profile it saved before the reload');
    if (read[2]) assert.strictEqual(Number(read[2]), Buffer.byteLength(saved, 'utf8'), 'and all of it');
    await toMainMenu(phone);
    await phone.frames(60);  // the reward sheet, if it were due, opens within a second of the menu
    assert.ok(!phone.lines.some((l) => l.includes('新建玩家完成')), 'no new player after the reload');
    assert.ok(!phone.lines.includes('web: panel shown LogPanel'), 'today\'s reward is already taken');
    await phone.shot('06-main-menu-after-reload');
  } finally {
    await phone.close();
  }
});

test('from the loading screen through matchmaking into a match, no animation frame over 100 ms',
     { skip: !hasMatchmaking && 'no matchmaking screen yet' }, async () => {
  const phone = await Phone.open(browser, server, '?trace', { dpr: 1 });
  try {
    await phone.waitForLine(/^web: panel shown LoadPanel$/);
    await phone.frames(5);
    await phone.mark();  // the loading screen runs: from here on every frame counts
    await toMainMenu(phone);
    await phone.frames(30);
    await takeDailyReward(phone);
    const start = await control(phone, 'MainPanel/btn_start');
    await phone.tap(start.x, start.y);
    await phone.waitForLine(/^web: panel shown MatePanel$/);
    await phone.frames(10);
    await phone.shot('07-matchmaking');
    const ready = await control(phone, 'MatePanel/btn_Ready');
    await phone.tap(ready.x, ready.y);
    await phone.waitForLine(/^web: panel shown GamePanel$/, 60000);
    await phone.frames(60);
    const longest = await phone.longestFrameGap();
    await phone.shot('08-match');
    // The match takes the finger: the joystick walks the player.
    const before = await phone.waitForLine(kPlayerAt);
    const from = phone.lines.length;
    await phone.drag(kJoystick, { x: kJoystick.x + 80, y: kJoystick.y }, { holdMs: 900 });
    await phone.frames(10);
    const moves = phone.lines.slice(from).map((l) => kPlayerAt.exec(l)).filter(Boolean);
    assert.ok(moves.length > 0 && Number(moves[moves.length - 1][1]) - Number(before[1]) > 0.75, 'walked right');
    console.log(`longest animation frame ${longest.gap.toFixed(0)} ms over ${longest.frames} frames ` +
                '(loading screen, menu, matchmaking, match start; DPR 1)');
    withinBudget(longest.gap <= kLongestFrameMs, `an animation frame of ${longest.gap.toFixed(0)} ms`);
  } finally {
    await phone.close();
  }
});

test('a match runs at a steady frame rate within its budget, and the joystick walks the player', async () => {
  // At density 1: the frame rate measures the game's frames, not the software rasteriser's pixels.
  const phone = await Phone.open(browser, server, '?sandbox&trace', { dpr: 1 });
  try {
    await phone.waitForLine(/^.*sandbox: [\d.]+ /);
    await phone.waitForLine(/^web: panel shown GamePanel$/);
    const before = await phone.waitForLine(kPlayerAt);
    await phone.frames(10);
    await phone.shot('09-match-start');
    const from = phone.lines.length;
    await phone.drag(kJoystick, { x: kJoystick.x + 80, y: kJoystick.y }, { holdMs: 900 });
    await phone.frames(10);
    await phone.shot('10-walked-right');
    const moves = phone.lines.slice(from).map((l) => kPlayerAt.exec(l)).filter(Boolean);
    assert.ok(moves.length > 0, 'the player walked');
    const last = moves[moves.length - 1];
    const dx = Number(last[1]) - Number(before[1]), dy = Number(last[2]) - Number(before[2]);
    assert.ok(dx > 0.75, `walked right by ${dx}`);
    assert.ok(Math.abs(dy) < 0.1, `and not up or down (${dy})`);
    // What the player sees: animation frames per second over 300 frames of the running match,
    // beside the game's own work per frame (its report after the one that holds the opening).
    const fps = await phone.page.evaluate(() => new Promise((resolve) => {
      let n = 0, first = 0;
      const tick = (t) => {
        if (n === 0) first = t;
        if (++n > 300) resolve(300 * 1000 / (t - first));
        else requestAnimationFrame(tick);
      };
      requestAnimationFrame(tick);
    }));
    const frames = /^web: frame ([\d.]+) ms on average, ([\d.]+) ms at most/;
    const opening = await phone.waitForLine(frames, 15000);
    const report = await phone.waitForLine(frames, 15000, opening.index + 1);
    const average = Number(report[1]);
    console.log(`match: ${fps.toFixed(1)} frames a second shown; the game's work ${average} ms a frame on ` +
                `average, ${report[2]} ms at most`);
    withinBudget(average <= kFrameBudgetMs, `a match frame takes ${average} ms`);
    withinBudget(fps >= kMinMatchFps, `${fps.toFixed(1)} frames a second`);
  } finally {
    await phone.close();
  }
});

test('the sound stops while the page is hidden or the pause screen shows, and comes back', async () => {
  const phone = await Phone.open(browser, server, '?sandbox');
  try {
    await phone.waitForLine(/^web: panel shown GamePanel$/);
    const playing = () => phone.page.waitForFunction(() => {
      const s = window.snoozeSound();
      return s.state === 'running' && s.level > 1e-4;
    }, null, { polling: 'raf', timeout: 30000 });
    // The clock of a suspended context stands still: nothing reaches the speakers.
    const silent = async (why) => {
      await phone.page.waitForFunction(() => window.snoozeSound().state === 'suspended', null,
                                       { polling: 'raf', timeout: 10000 });
      const t0 = (await phone.sound()).time;
      await phone.frames(20);
      const s = await phone.sound();
      assert.strictEqual(s.state, 'suspended', why);
      assert.strictEqual(s.time, t0, `${why}: the sound's clock stands still`);
    };
    await playing();
    const setHidden = (hidden) => phone.page.evaluate((h) => {
      Object.defineProperty(document, 'visibilityState', { value: h ? 'hidden' : 'visible', configurable: true });
      Object.defineProperty(document, 'hidden', { value: h, configurable: true });
      document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
    await setHidden(true);
    await silent('page hidden');
    await setHidden(false);
    await playing();
    // Focus lost (a call comes in): the game shows its pause screen and is silent.
    await phone.page.evaluate(() => window.dispatchEvent(new Event('blur')));
    await silent('pause screen');
    await phone.shot('11-paused');
    await phone.page.evaluate(() => window.dispatchEvent(new Event('focus')));
    await playing();
    const s = await phone.sound();
    console.log(`sound playing again: level ${s.level.toFixed(4)}`);
  } finally {
    await phone.close();
  }
});

test('lying on a bed, a tap on a floor tile opens the build menu, once', async () => {
  const phone = await Phone.open(browser, server, '?sandbox&autopilot');
  try {
    await phone.waitForLine(/^.*sandbox: [\d.]+ sit /, 40000);
    await phone.frames(60);  // the camera settles on the room
    const tile = await phone.page.evaluate(() => Module.ccall('snooze_bare_tile_on_screen', 'string'));
    assert.ok(tile, 'the room has a bare tile');
    const [x, y] = tile.split(' ').map(Number);
    await phone.shot('12-lying');
    const from = phone.lines.length;
    await phone.tap(x, y);
    await phone.waitForLine(/^web: panel shown ClickTipsPanel$/, 5000, from);
    await phone.frames(30);
    await phone.shot('13-build-menu');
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
    // The log shows the start of the profile it read, and its length when it is cut short.
    const read = await phone.waitForLine(/Data内容:([\s\S]*?)(?:\.\.\. \((\d+) bytes in all\))?$/);
    assert.ok(read[1].length > 0 && saved.startsWith(read[1]), 'the game read the profile it saved before the reload');
    if (read[2]) assert.strictEqual(Number(read[2]), Buffer.byteLength(saved, 'utf8'), 'and all of it');
    assert.ok(!phone.lines.some((l) => l.includes('新建玩家完成')), 'no new player after the reload');
    await phone.waitForLine(/^web: panel shown GamePanel$/);
    await phone.waitForLine(/^web: storage (persistent|may be cleared by the browser)$/);
    await phone.shot('14-sandbox-after-reload');
  } finally {
    await phone.close();
  }
});

test('the console: information as log lines, no debug lines, the walk only when asked for', async () => {
  const phone = await Phone.open(browser, server, '?sandbox');
  try {
    await phone.waitForLine(/^web: panel shown GamePanel$/);
    await phone.drag(kJoystick, { x: kJoystick.x + 80, y: kJoystick.y }, { holdMs: 600 });
    await phone.frames(10);
    const typeOf = (pattern) => phone.messages.find((m) => pattern.test(m.text))?.type;
    for (const line of [/^web: running/, /^web: panel shown GamePanel$/, /^TimeManager: ticking$/])
      assert.strictEqual(typeOf(line), 'log', `${line} is an information line`);
    const debug = phone.messages.filter((m) => /^@+\d*$|^(en|dadada|进|进\+1)$|<color=/.test(m.text));
    assert.deepStrictEqual(debug, []);
    assert.ok(!phone.has(kPlayerAt), 'no position lines without ?trace');
  } finally {
    await phone.close();
  }
});
