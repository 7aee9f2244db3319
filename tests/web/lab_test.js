// A seeded world in the browser is the native one: the page's lab run (the
// address names the ticks and the world) reports the very dump that the native
// vantrel-lab prints for the same flags.
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { after, before, test } = require('node:test');
const web = require('./lib.js');

let browser;
before(async () => { browser = await web.startBrowser('lab'); });
after(async () => {
  await browser.close();
  assert.deepEqual(browser.errors, [], 'the page threw');
});

async function labInBrowser(query) {
  const page = await browser.open('?' + query);
  await web.waitFor(page, `the lab run ${query}`, () => window.vantrel.phase === 'ended', undefined, 120);
  const state = await web.pageState(page);
  const status = await page.$eval('#status', e => e.textContent);
  await page.close();
  return { state, status };
}

const worlds = [
  { seed: 3, adapter: 'vga', bugs: 20, standard: 50, multiplier: 10, rate: 100, new: 20, ticks: 20000 },
  { seed: 7, adapter: 'cga', bugs: 30, standard: 40, multiplier: 20, rate: 50, new: 10, ticks: 5000 },
  { seed: 11, adapter: 'hercmono', bugs: 5, standard: 10, multiplier: 3, rate: 20, new: 5, ticks: 5000 },
  { seed: 4000000000, adapter: 'ibm8514', bugs: 50, standard: 60, multiplier: 5, rate: 100, new: 50, ticks: 2000 },
  { seed: 1, adapter: 'ega', bugs: 2, standard: 1, multiplier: 1, rate: 1, restart: true, ticks: 3000 },
  // Crowded screens, where the search for an empty spot goes by the bands of the few left.
  { seed: 1, adapter: 'vga', bugs: 10, standard: 50, multiplier: 10, rate: 100, new: 10, ticks: 3000 },
  { seed: 1, adapter: 'vga', bugs: 1, standard: 100, multiplier: 49, rate: 100, new: 1, ticks: 500 },
];

test('ASeededWorldInTheBrowserEqualsTheNativeOne', async () => {
  for (const world of worlds) {
    const flags = [];
    const query = new URLSearchParams();
    for (const [name, value] of Object.entries(world)) {
      if (value === true) { flags.push('--' + name); query.set(name, ''); continue; }
      flags.push('--' + name, String(value));
      query.set(name, String(value));
    }
    const native = web.labDump(flags);
    const { state, status } = await labInBrowser(query.toString());
    const name = flags.join('').replace(/-+/g, '_');
    fs.writeFileSync(path.join(browser.art, name + '.browser.dump'), state.lab ? state.lab.dump : status);
    assert.equal(state.exitCode, 0, `${query}: ${status}`);
    assert.equal(state.lab.dump, native, `the browser's world differs from vantrel-lab ${flags.join(' ')}`);
    assert.match(status, /^\d+ ticks in [\d.]+ s: \d+ ticks\/s\.$/);
  }
});

test('ABadLabFlagIsNamedAndNothingRuns', async () => {
  const cases = [
    ['ticks=many&seed=3', /^ticks= in the address: "many" is not a whole number 0\.\.1000000000000\.$/],
    ['ticks=10&bugs=0', /^bugs= in the address: "0" is not a whole number 1\.\.100\.$/],
    ['ticks=10&adapter=none', /cannot start graphics mode/],
    ['ticks=10&tps=3', /The address names "tps"/],
  ];
  for (const [query, message] of cases) {
    const { state, status } = await labInBrowser(query);
    assert.notEqual(state.exitCode, 0, query);
    assert.equal(state.lab, null, `${query} reported a world`);
    assert.match(status, message, query);
    assert.doesNotMatch(status, /exit code/, query);
  }
});

// The page as a person sees it: the status line, and whether the screen or the report shows.
const looks = page => page.evaluate(() => ({
  phase: window.vantrel.phase, status: document.getElementById('status').textContent,
  screen: getComputedStyle(document.getElementById('screen-box')).display,
  report: getComputedStyle(document.getElementById('report')).display,
}));

test('ALongLabRunLeavesThePageAnsweringAndSaysHowFarItIs', async () => {
  const page = await browser.open('?seed=3&bugs=20&standard=50&multiplier=10&rate=100&new=20&ticks=1000000');
  const seen = [];
  for (let now = await looks(page); now.phase !== 'ended'; now = await looks(page)) {
    const progress = /^Running: tick (\d+) of 1000000…$/.exec(now.status);
    if (progress) seen.push(Number(progress[1]));
    // No black canvas above the progress: a lab run has no screen to show.
    assert.equal(now.screen, 'none', `the screen shows at "${now.status}"`);
    assert.ok(seen.length < 10000, 'the run does not end');
    await new Promise(resolve => setTimeout(resolve, 20));
  }
  assert.ok(seen.length >= 2 && seen[seen.length - 1] > seen[0], `progress seen: ${seen}`);
  assert.equal((await web.pageState(page)).lab.ticks, 1000000);
  const done = await looks(page);
  assert.deepEqual([done.screen, done.report], ['none', 'block'], 'the dump is not shown alone');
  await page.close();
});
