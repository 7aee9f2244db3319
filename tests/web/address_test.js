// The address as the program reads it: every value checked as the desktop
// checks the setting or flag it stands for, named by its key; each key given
// once; no value can smuggle in another key; and the page's own files (its
// icon too) all there.
'use strict';

const assert = require('node:assert/strict');
const { after, before, test } = require('node:test');
const web = require('./lib.js');

let browser;
before(async () => { browser = await web.startBrowser('address'); });
after(async () => {
  await browser.close();
  assert.deepEqual(browser.errors, [], 'the page threw, or asked for what the site does not have');
});

const answers = 'bugs=20&standard=50&multiplier=10&rate=100&new=20';

test('ABadAddressIsRefusedInOneLineNamingItsKey', async () => {
  const cases = [
    // What once ran seed 4 while the page said seed 3, and outputs slipped in as values.
    ['ticks=2000&seed=3%0A--seed%0A4', 2, 'seed= in the address: "3\\n--seed\\n4" is not a whole number 0..4294967295'],
    ['ticks=2000&bugs=5%0A--save%0Ax.world', 2, 'bugs= in the address: "5\\n--save\\nx.world" is not a whole number 1..100'],
    // A NUL once cut a value short, and the world of the part before it ran.
    ['ticks=2000&seed=3%00%0A--seed%0A4', 2, 'seed= in the address: "3\\x00\\n--seed\\n4" holds a NUL character (%00)'],
    [`seed=3&${answers}&adapter=cga%00vga`, 1, 'adapter= in the address: "cga\\x00vga" holds a NUL character (%00)'],
    [`seed=3&${answers.replace('bugs=20', 'bugs=20%00000')}`, 1, 'bugs= in the address: "20\\x00000" holds a NUL character (%00)'],
    [`seed=3%00&${answers}`, 1, 'seed= in the address: "3\\x00" holds a NUL character (%00)'],
    ['ticks%00=10&seed=3', 2, 'The address names "ticks\\x00", which this page does not take; it takes seed, ' +
      'adapter and tps, the answers bugs, standard, multiplier, rate, restart and new, and tick (or ticks, for a lab run).'],
    // A backslash is itself, never the start of a NUL.
    [`seed=3&${answers.replace('bugs=20', 'bugs=2%5C0')}`, 1, 'bugs= in the address: "2\\\\0" is not a whole number 1..100'],
    ['ticks=10&csv=run.csv', 2, 'The address names "csv", which a lab run (ticks=) does not take; it takes seed, ' +
      'adapter, bugs, standard, multiplier, rate, restart, new and ticks.'],
    ['seed=1&seed=2', 2, 'The address names "seed" twice; give each key once.'],
    ['ticks=10&seed=1&ticks=20', 2, 'The address names "ticks" twice; give each key once.'],
    [`seed=3&${answers}&rate=50`, 2, 'The address names "rate" twice; give each key once.'],
    [`seed=3&${answers.replace('rate=100', 'rate=101')}`, 1, 'rate= in the address: "101" is not a whole number 1..100 (per cent)'],
    [`seed=3&${answers.replace('bugs=20', 'bugs=0x10')}`, 1, 'bugs= in the address: "0x10" is not a whole number 1..100'],
    [`seed=3&${answers.replace('new=20', 'restart=maybe')}`, 1, 'restart= in the address: "maybe" is neither yes nor no'],
    ['ticks=10&restart=1', 2, 'restart= in the address: "1" is neither yes nor no'],
    [`${answers}&restart=yes`, 2, 'restart= and new= in the address: give one or the other (a world that restarts makes no new bugs)'],
    [`${answers}&tick=-1`, 1, 'tick= in the address: "-1" is not a whole number 0..1000000000000'],
    [`${answers}&tick=1e6`, 1, 'tick= in the address: "1e6" is not a whole number 0..1000000000000'],
    [`${answers}&adapter=tandy`, 1, 'adapter= in the address: unknown adapter "tandy"; accepted: cga, mcga, ega, ' +
      'ega64, egamono, ibm8514, hercmono, att400, vga, pc3270, none'],
    ['seed=3&bugs=20&rate=5', 2, 'The address gives some of the answers but not standard=, multiplier=, new=; give ' +
      'every answer (bugs, standard, multiplier, rate, and new or restart=yes), or none to be asked them.'],
    ['seed=3&tick=500', 2, 'tick= in the address: a moment needs the world\'s answers too (bugs, standard, ' +
      'multiplier, rate, and new or restart=yes)'],
  ];
  for (const [query, code, message] of cases) {
    const page = await browser.open('?' + query);
    await web.waitFor(page, `the end after ${query}`, () => window.vantrel.phase === 'ended');
    const state = await web.pageState(page);
    // What is wrong, as a sentence; the exit code is the page's state, no part of what a person reads.
    assert.equal(await web.statusText(page), message.replace(/\.$/, '') + '.', query);
    assert.equal(state.exitCode, code, query);
    assert.equal(state.frames, 0, `${query}: a world was shown`);
    assert.equal(state.lab, null, `${query}: a world was run`);
    await page.close();
  }
});

test('RestartNoMeansNo', async () => {
  // A world that dies out before its last tick, and is refilled unless it restarts.
  const world = 'seed=3&adapter=cga&bugs=3&standard=1&multiplier=1&rate=1&ticks=8000';
  const flags = ['--seed', '3', '--adapter', 'cga', '--bugs', '3', '--standard', '1', '--multiplier', '1',
                 '--rate', '1', '--ticks', '8000'];
  const refilled = web.labDump(flags);
  assert.notEqual(refilled, web.labDump([...flags, '--restart']), 'the world does not die out: no test');
  for (const [query, expected] of [['restart=no', refilled], ['restart=yes', web.labDump([...flags, '--restart'])]]) {
    const page = await browser.open(`?${world}&${query}`);
    await web.waitFor(page, `the lab run with ${query}`, () => window.vantrel.phase === 'ended', undefined, 60);
    assert.equal((await web.pageState(page)).lab?.dump, expected, query);
    await page.close();
  }
});

test('ThePageHasItsIcon', async () => {
  const page = await browser.open('');
  const icon = await page.evaluate(async () => {
    const link = document.querySelector('link[rel="icon"]');
    const response = await fetch(link.href);
    return { status: response.status, type: response.headers.get('content-type'), text: await response.text() };
  });
  assert.equal(icon.status, 200);
  assert.equal(icon.type, 'image/svg+xml');
  assert.match(icon.text, /^<svg [^>]*viewBox="0 0 16 16"/);
  await page.close();
});
