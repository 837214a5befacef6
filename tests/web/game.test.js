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
const kLongestFrameMs = 100;    // no animation frame longer, from the first frame into a match
const kLongestMatchFrameMs = 50;  // nor, after a match's first minute, longer than this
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

/// Runs in the page: how sharp the edges in a picture are, as the typical step between
/// neighbouring pixels across an edge over the picture's contrast (1: edges one pixel wide; about
/// 1/3: smeared over three, as a picture stretched from fewer pixels is).
function edgeSharpness(data, w, h) {
  const lum = new Float32Array(w * h);
  for (let i = 0; i < w * h; ++i) lum[i] = 0.299 * data[4 * i] + 0.587 * data[4 * i + 1] + 0.114 * data[4 * i + 2];
  const sorted = Array.from(lum).sort((p, q) => p - q);
  const range = sorted[Math.floor(sorted.length * 0.99)] - sorted[Math.floor(sorted.length * 0.01)];
  let sum = 0, sum2 = 0;
  for (let y = 0; y + 1 < h; ++y) {
    for (let x = 0; x + 1 < w; ++x) {
      for (const d of [Math.abs(lum[y * w + x + 1] - lum[y * w + x]), Math.abs(lum[(y + 1) * w + x] - lum[y * w + x])])
        if (d > 0.1 * range) { sum += d; sum2 += d * d; }
    }
  }
  return sum ? sum2 / sum / range : 0;
}

/// Runs in the page: the screenshot's crops of the game's text and pictures beside the browser's
/// own drawing of each at device pixels and the same drawn at `k` times fewer pixels and stretched
/// (text and the bar: the 720 x 1280 view scaled up; a picture shown larger than its own size: its
/// own texels at the screen's density, stretched the rest of the way); their sharpness, and all of
/// them side by side as a PNG.
async function compareWithBrowser({ png, scale, text, pictures, sharpnessSource }) {
  const sharpness = new Function(`return (${sharpnessSource})`)();
  const shot = await createImageBitmap(await (await fetch('data:image/png;base64,' + png)).blob());
  const crop = (box) => {
    const c = new OffscreenCanvas(box.w, box.h).getContext('2d');
    c.drawImage(shot, -box.x, -box.y);
    return c;
  };
  // A drawing made at `k` times fewer pixels, then stretched to the crop's size (bilinear).
  const drawn = (box, k, draw) => {
    const small = new OffscreenCanvas(Math.round(box.w / k), Math.round(box.h / k)).getContext('2d');
    draw(small, 1 / k);
    const out = new OffscreenCanvas(box.w, box.h).getContext('2d');
    out.imageSmoothingEnabled = true;
    out.imageSmoothingQuality = 'low';
    out.drawImage(small.canvas, 0, 0, box.w, box.h);
    return out;
  };
  // Where the sharp and the stretched drawings differ most (the edges; elsewhere two rasterisers'
  // colours differ more than sharpness does): the mean difference of the game's from each there
  // (0-255 a channel).
  const apart = (game, sharp, soft) => {
    const px = (c) => c.getImageData(0, 0, c.canvas.width, c.canvas.height).data;
    const g = px(game), a = px(sharp), b = px(soft);
    const diff = (p, q, i) => Math.abs(p[i] - q[i]) + Math.abs(p[i + 1] - q[i + 1]) + Math.abs(p[i + 2] - q[i + 2]);
    let n = 0, fromSharp = 0, fromSoft = 0;
    for (let i = 0; i < g.length; i += 4) {
      if (diff(a, b, i) < 60) continue;
      ++n;
      fromSharp += diff(g, a, i);
      fromSoft += diff(g, b, i);
    }
    return { edgePixels: n, fromBrowser: fromSharp / Math.max(n, 1) / 3, fromStretched: fromSoft / Math.max(n, 1) / 3 };
  };
  const measure = (c) => sharpness(c.getImageData(0, 0, c.canvas.width, c.canvas.height).data, c.canvas.width,
                                   c.canvas.height);
  const background = (c) => {
    const d = c.getImageData(1, 1, 1, 1).data;  // the crops' corners show only what lies behind
    return `rgb(${d[0]},${d[1]},${d[2]})`;
  };

  // The text in the game's font at the same pixel size, centred in its crop.
  const font = new FontFace('game-text', FS.readFile('/assets/Font/game-text.ttf').buffer);
  await font.load();
  document.fonts.add(font);
  const textGame = crop(text.box);
  const textBg = background(textGame);
  const drawText = (c, k) => {
    c.fillStyle = textBg;
    c.fillRect(0, 0, c.canvas.width, c.canvas.height);
    c.fillStyle = text.colour;
    c.font = `${text.px * k}px game-text`;
    c.textAlign = 'center';
    c.textBaseline = 'middle';
    c.fillText(text.text, c.canvas.width / 2, c.canvas.height / 2);
  };
  const textSharp = drawn(text.box, 1, drawText), textSoft = drawn(text.box, scale, drawText);
  const rows = [[textGame, textSharp, textSoft]];

  // The pictures from their SVGs, where the crop has them (each layer cut to the share it shows).
  const svgImage = (file) => new Promise((resolve, reject) => {
    const img = new Image();
    img.onload = () => resolve(img);
    img.onerror = () => reject(new Error('the browser cannot draw ' + file));
    img.src = URL.createObjectURL(new Blob([FS.readFile(file)], { type: 'image/svg+xml' }));
  });
  const pictureResults = [];
  for (const picture of pictures) {
    const layers = [];
    for (const layer of picture.layers) layers.push({ img: await svgImage(layer.file), fill: layer.fill });
    const picGame = crop(picture.box);
    const picBg = background(picGame);
    const drawPicture = (c, k) => {
      c.fillStyle = picBg;
      c.fillRect(0, 0, c.canvas.width, c.canvas.height);
      const { x, y, w, h } = picture.at;
      for (const { img, fill } of layers) {
        c.save();
        c.beginPath();
        c.rect(x * k, y * k, w * fill * k, h * k);
        c.clip();
        c.drawImage(img, x * k, y * k, w * k, h * k);
        c.restore();
      }
    };
    const picSharp = drawn(picture.box, 1, drawPicture), picSoft = drawn(picture.box, picture.stretch, drawPicture);
    rows.push([picGame, picSharp, picSoft]);
    pictureResults.push({ game: measure(picGame), browser: measure(picSharp), stretched: measure(picSoft),
                          ...apart(picGame, picSharp, picSoft) });
  }

  // Side by side: the game's, the browser's at device pixels, the browser's stretched.
  const gap = 8, zoom = 2;
  const width = Math.max(...rows.map((r) => r.reduce((w, c) => w + c.canvas.width * zoom + gap, gap)));
  const height = rows.reduce((h, r) => h + r[0].canvas.height * zoom + gap, gap);
  const sheet = new OffscreenCanvas(width, height).getContext('2d');
  sheet.fillStyle = '#fff';
  sheet.fillRect(0, 0, width, height);
  sheet.imageSmoothingEnabled = false;  // each pixel shown as a block, as drawn
  let y = gap;
  for (const row of rows) {
    let x = gap;
    for (const c of row) {
      sheet.drawImage(c.canvas, x, y, c.canvas.width * zoom, c.canvas.height * zoom);
      x += c.canvas.width * zoom + gap;
    }
    y += row[0].canvas.height * zoom + gap;
  }
  const bytes = new Uint8Array(await (await sheet.canvas.convertToBlob({ type: 'image/png' })).arrayBuffer());
  let sheetBinary = '';
  for (let i = 0; i < bytes.length; i += 0x8000) sheetBinary += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
  return {
    text: { game: measure(textGame), browser: measure(textSharp), stretched: measure(textSoft) },
    pictures: pictureResults,
    sheet: btoa(sheetBinary),
  };
}

test('at 3 device pixels per CSS pixel the game\'s text and pictures are as crisp as the browser\'s own',
     { skip: !hasMenus && 'no loading screen yet' }, async () => {
  const phone = await Phone.open(browser, server, '', { dpr: 3 });
  try {
    await phone.waitForLine(/^web: panel shown LoadPanel$/);
    await phone.frames(5);
    const ask = (fn, p) => phone.page.evaluate(([f, q]) => Module.ccall(f, 'string', ['string'], [q]), [fn, p]);
    const textInfo = await ask('snooze_text_on_screen', 'LoadPanel/Sub');
    assert.ok(textInfo, 'the loading screen\'s subtitle is drawn');
    // The loading bar once its fill covers the bar's left end (its picture's stars and shine on
    // it, a fifth of the bar in a second of filling) and the ghost, shown at more than twice its
    // own size, is drawn from its raster at that size (made a few frames after it is first shown).
    let barInfo, fillInfo, ghostInfo;
    const ghostSharp = (info) => {
      const [x0, , x1, , , , texW] = info.split(' ').map(Number);
      return texW >= (x1 - x0) * 1170 / 720 * 0.9;
    };
    for (let i = 0; i < 600; ++i) {
      barInfo = await ask('snooze_picture_on_screen', 'LoadPanel/_slider');
      fillInfo = await ask('snooze_picture_on_screen', 'LoadPanel/Fill');
      ghostInfo = await ask('snooze_picture_on_screen', 'LoadPanel/Ghost');
      if (barInfo && fillInfo && Number(fillInfo.split(' ')[8]) >= 0.22 && ghostInfo && ghostSharp(ghostInfo)) break;
      await phone.frames(1);
    }
    assert.ok(barInfo && fillInfo, 'the loading bar is drawn');
    assert.ok(ghostInfo, 'the ghost is drawn');
    const file = await phone.shot('02-crisp-at-dpr3');
    const look = await phone.page.evaluate(() => ({ w: document.getElementById('canvas').width, dpr: devicePixelRatio }));
    const scale = look.w / 720;  // device pixels per view pixel: 1170 / 720 = 1.625
    const toDevice = async (x, y) => {
      const p = await phone.toPage(x, y);
      return { x: p.x * look.dpr, y: p.y * look.dpr };
    };

    // The subtitle: its picture's own size, centred on its box.
    const [tx0, ty0, tx1, ty1, px, pw, ph] = textInfo.split(' ').map(Number);
    const text = textInfo.split(' ').slice(7).join(' ');
    const ta = await toDevice(tx0, ty0), tb = await toDevice(tx1, ty1);
    const textBox = { x: Math.round((ta.x + tb.x - pw) / 2), y: Math.round((ta.y + tb.y - ph) / 2), w: pw, h: ph };
    // Its 46 px on the view is 46 x 1.625 device pixels; its full-width characters as wide each.
    assert.ok(Math.abs(px - 46 * scale) < 1, `the subtitle drawn at ${px} px, ${46 * scale} expected`);
    assert.ok(pw >= 0.9 * text.length * px, `the subtitle rasterised at device pixels (${pw} px wide)`);

    // The loading bar, drawn at its pictures' own size: its left end with the rounded cap.
    const [bx0, by0, bx1, by1, ownW, ownH, texW, texH] = barInfo.split(' ').map(Number);
    const fill = Number(fillInfo.split(' ')[8]);
    assert.ok(fill >= 0.22 && fill < 1, `the bar's fill shows ${fill} of it`);
    assert.deepStrictEqual([bx1 - bx0, by1 - by0], [ownW, ownH], 'the bar is drawn at its picture\'s own size');
    assert.ok(Math.abs(texW - ownW * scale) <= 1 && Math.abs(texH - ownH * scale) <= 1,
              `the bar's picture rasterised at ${texW} x ${texH}, ${ownW * scale} x ${ownH * scale} expected`);
    const ba = await toDevice(bx0, by0), bb = await toDevice(bx1, by1);
    const endW = Math.round(100 * scale), margin = Math.round(6 * scale);
    const barBox = { x: Math.round(ba.x) - margin, y: Math.round(ba.y) - margin, w: endW + margin,
                     h: Math.round(bb.y - ba.y) + 2 * margin };
    const bar = { box: barBox, at: { x: ba.x - barBox.x, y: ba.y - barBox.y, w: bb.x - ba.x, h: bb.y - ba.y },
                  stretch: scale,
                  layers: [{ file: '/assets/Img/LoadBarBg.svg', fill: 1 }, { file: '/assets/Img/LoadBarFill.svg', fill }] };

    // The ghost: 64 px of its own shown at 140, so 227.5 device pixels wide. Its raster is at
    // least that and at most an eighth of its own size at this density larger (the steps sizes
    // are rounded up to); before, its 104 texels were stretched 2.19 times.
    const [gx0, gy0, gx1, gy1, gOwnW, gOwnH, gTexW, gTexH] = ghostInfo.split(' ').map(Number);
    const ghostDevice = (gx1 - gx0) * scale;
    assert.ok(ghostDevice > 1.5 * gOwnW * scale, `the ghost is shown larger than its own size (${ghostDevice} px)`);
    assert.ok(gTexW >= ghostDevice - 1 && gTexW <= ghostDevice + gOwnW * scale / 8 + 1 &&
              Math.abs(gTexH * gOwnW - gTexW * gOwnH) <= gOwnW,
              `the ghost drawn from ${gTexW} x ${gTexH} texels, ${ghostDevice} wide on the screen`);
    const ga = await toDevice(gx0, gy0), gb = await toDevice(gx1, gy1);
    const gMargin = Math.round(4 * scale);
    const ghostBox = { x: Math.round(ga.x) - gMargin, y: Math.round(ga.y) - gMargin,
                       w: Math.round(gb.x - ga.x) + 2 * gMargin, h: Math.round(gb.y - ga.y) + 2 * gMargin };
    const ghost = { box: ghostBox, at: { x: ga.x - ghostBox.x, y: ga.y - ghostBox.y, w: gb.x - ga.x, h: gb.y - ga.y },
                    stretch: (gx1 - gx0) / gOwnW, layers: [{ file: '/assets/Img/Monster1.svg', fill: 1 }] };

    const result = await phone.page.evaluate(compareWithBrowser, {
      png: fs.readFileSync(file).toString('base64'), scale,
      text: { box: textBox, px, text, colour: '#f4e9c8' }, pictures: [bar, ghost],
      sharpnessSource: edgeSharpness.toString(),
    });
    const sheet = path.join(path.dirname(file), '02-crisp-side-by-side.png');
    fs.writeFileSync(sheet, Buffer.from(result.sheet, 'base64'));
    const f = (r, from) => `game ${r.game.toFixed(3)}, browser ${r.browser.toFixed(3)}, stretched from ${from} ` +
                           `${r.stretched.toFixed(3)}`;
    const apart = (pic) => `on the ${pic.edgePixels} pixels where those two differ most, the game's differs from ` +
                           `the browser's by ${pic.fromBrowser.toFixed(1)}, from the stretched by ` +
                           `${pic.fromStretched.toFixed(1)}`;
    const [barResult, ghostResult] = result.pictures;
    console.log(`crisp at DPR 3 (edge sharpness; ${path.basename(sheet)}: game | browser | stretched):\n` +
                `  text "${text}" at ${px} device px, its picture ${pw} x ${ph}: ${f(result.text, '720 x 1280')}\n` +
                `  picture LoadBarBg+Fill ${ownW} x ${ownH} rasterised at ${texW} x ${texH}: ` +
                `${f(barResult, '720 x 1280')}; ${apart(barResult)}\n` +
                `  picture Monster1 ${gOwnW} x ${gOwnH} shown ${(gx1 - gx0).toFixed(0)} wide, drawn from ` +
                `${gTexW} x ${gTexH}: ${f(ghostResult, 'its own texels')}; ${apart(ghostResult)}`);
    // Text drawn at 720 x 1280 and scaled up fails here: it is judged by its edges, nearer the
    // browser's own than the stretched drawing's.
    assert.ok(result.text.browser > result.text.stretched, `text: the stretched drawing is softer (${f(result.text, "720 x 1280")})`);
    assert.ok(result.text.game >= (result.text.browser + result.text.stretched) / 2, `text: ${f(result.text, "720 x 1280")}`);
    // The bar's figures are printed, not judged: the canvas's own stretching of a picture drawn at
    // 720 x 1280 keeps its edges almost as sharp by these measures, so what fails a stretched bar
    // is its size in texels, checked above. The ghost stretched 2.19 times is visibly soft: where
    // the browser's sharp and stretched drawings of it differ, the game's is the sharp one.
    assert.ok(ghostResult.edgePixels > 100 && ghostResult.fromBrowser < ghostResult.fromStretched,
              `the ghost: ${apart(ghostResult)}`);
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

/// The phases' longest frames as lines to read and quote, the longest first marked.
function phaseReport(title, phases) {
  const worst = phases.reduce((w, p) => (p.gap > w.gap ? p : w), phases[0]);
  return `${title}: longest ${worst.gap.toFixed(0)} ms (${worst.name})\n` +
         phases.map((p) => `  ${p.name.padEnd(34)} longest ${p.gap.toFixed(0).padStart(5)} ms over ${p.frames} frames`)
           .join('\n');
}

test('from the page\'s first frame through the loading screen and matchmaking into a match, no ' +
     'animation frame over 100 ms', { skip: !hasMatchmaking && 'no matchmaking screen yet' }, async () => {
  const phone = await Phone.open(browser, server, '?trace', { dpr: 1 });
  try {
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
    // Each phase from the line that opens it: the frame that takes a screen away counts in the
    // phase that screen opened.
    const phases = await phone.framePhases([
      { name: 'loading screen, leaving it', line: /^web: first frame/ },
      { name: 'main menu, opening matchmaking', line: /^web: panel shown MainPanel$/ },
      { name: 'matchmaking, opening the match', line: /^web: panel shown MatePanel$/ },
      { name: 'the match\'s first 60 frames', line: /^web: panel shown GamePanel$/ },
    ]);
    await phone.shot('08-match');
    // The match takes the finger: the joystick walks the player.
    const before = await phone.waitForLine(kPlayerAt);
    const from = phone.lines.length;
    await phone.drag(kJoystick, { x: kJoystick.x + 80, y: kJoystick.y }, { holdMs: 900 });
    await phone.frames(10);
    const moves = phone.lines.slice(from).map((l) => kPlayerAt.exec(l)).filter(Boolean);
    assert.ok(moves.length > 0 && Number(moves[moves.length - 1][1]) - Number(before[1]) > 0.75, 'walked right');
    console.log(phaseReport('web frames at DPR 1, from the first frame into a match', phases));
    for (const p of phases)
      withinBudget(p.gap <= kLongestFrameMs, `an animation frame of ${p.gap.toFixed(0)} ms (${p.name})`);
  } finally {
    await phone.close();
  }
});

/// Waits until a sandbox match's clock (its event lines' times) has passed `seconds`.
async function waitForMatchTime(phone, seconds, timeoutMs) {
  const end = Date.now() + timeoutMs;
  for (let from = 0;;) {
    const line = await phone.waitForLine(/^sandbox: ([\d.]+) /, Math.max(1, end - Date.now()), from);
    if (Number(line[1]) >= seconds) return Number(line[1]);
    from = line.index + 1;
  }
}

test('after a match\'s first minute no animation frame is over 50 ms', async () => {
  // The player lies down and the match plays itself: rivals build, monsters come for the doors.
  const phone = await Phone.open(browser, server, '?sandbox&autopilot', { dpr: 1 });
  try {
    await phone.waitForLine(/^web: panel shown GamePanel$/);
    await waitForMatchTime(phone, 60, 240000);
    await phone.mark();
    const to = await waitForMatchTime(phone, 90, 120000);
    const longest = await phone.longestFrameGap();
    await phone.shot('15-match-after-a-minute');
    console.log(`web frames at DPR 1 in a match, from 60 s to ${to.toFixed(0)} s of its clock: longest ` +
                `${longest.gap.toFixed(0)} ms over ${longest.frames} frames`);
    withinBudget(longest.gap <= kLongestMatchFrameMs,
                 `an animation frame of ${longest.gap.toFixed(0)} ms after the match's first minute`);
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
