// The browser build reads every number of the shipped tables exactly as the desktop build does:
// the same program (app/web/table_numbers.cpp) built both ways, run over the tables and a table
// of awkward numbers, must print the same lines.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const path = require('node:path');
const { execFileSync } = require('node:child_process');

const source = path.resolve(__dirname, '../..');
const webBin = process.env.SNOOZE_WEB_ROOT || path.join(source, 'build/web/bin');
const desktopBin = process.env.SNOOZE_DESKTOP_BIN || path.join(source, 'build/dev/bin');

test('desktop and browser read the tables\' numbers alike', () => {
  const config = path.join(source, 'assets/Config');
  const files = fs.readdirSync(config).filter((f) => f.endsWith('.csv')).map((f) => path.join(config, f));
  files.push(path.join(source, 'tests/fixtures/web/decimals.csv'));
  assert.ok(files.length > 1, 'the shipped tables are there');
  const desktop = execFileSync(path.join(desktopBin, 'snooze-table-numbers'), files).toString().split('\n');
  const web = execFileSync(process.execPath, [path.join(webBin, 'snooze-table-numbers.js'), ...files])
                .toString().split('\n');
  assert.ok(desktop.length > 100, `${desktop.length} fields read`);
  assert.ok(desktop.some((l) => /decimal=0x1\.99999ap-4$/.test(l)), 'the desktop reads 0.1 as the float nearest it');
  const differ = desktop.map((l, i) => [l, web[i]]).filter(([d, w]) => d !== w);
  assert.deepStrictEqual(differ.slice(0, 10), [], `${differ.length} fields read differently (desktop, browser)`);
  assert.strictEqual(web.length, desktop.length);
});
