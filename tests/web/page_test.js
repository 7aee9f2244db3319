// The web edition in a real browser, used as a person would: the dialog typed
// into the page's console, the world on the canvas, the statistics page read
// back off the screen, Esc that leaves the world on the page, and the
// settings in the address.
'use strict';

const assert = require('node:assert/strict');
const { after, before, test } = require('node:test');
const path = require('node:path');
const web = require('./lib.js');

let browser;
before(async () => { browser = await web.startBrowser('page'); });
after(async () => {
  await browser.close();
  assert.deepEqual(browser.errors, [], 'the page threw');
});

const count = (text, part) => text.split(part).length - 1;
const lively = [20, 50, 10, 100, 'n', 20];

test('ABadAnswerIsAskedAgainAndTheWorldOpensWithAboutATenthFood', async () => {
  const page = await browser.open('?seed=3&tps=2');
  await web.waitFor(page, 'the banner', () => document.getElementById('console').value.includes('VANTREL V1.0'));
  for (const refused of ['0', '101', 'abc', '12x']) await web.answer(page, web.kQuestions[0], refused);
  await web.answer(page, web.kQuestions[0], '20');
  await web.answer(page, web.kQuestions[1], '50');
  await web.answer(page, web.kQuestions[2], '50');  // one above the multiplier's range
  await web.answer(page, web.kQuestions[2], '10');
  const asked = await web.consoleText(page);
  assert.equal(count(asked, web.kQuestions[0]), 5, asked);
  assert.equal(count(asked, web.kQuestions[2]), 2, asked);
  await web.answer(page, web.kQuestions[3], '100');
  await web.answer(page, web.kQuestions[4], 'n');
  await web.answer(page, web.kQuestions[5], '20');
  await web.waitFor(page, 'the world', () => window.vantrel.phase === 'graphics');

  const state = await web.pageState(page);
  assert.match(state.caption, /seed 3\b/);
  await web.waitFor(page, 'the link to this world', () => !document.getElementById('share').hidden);
  assert.match(await page.$eval('#share', a => a.getAttribute('href')), /[?&]seed=3\b/);

  // The world at its first ticks: about one pixel in ten is food, and 20 bugs of 3x3.
  const frame = await web.waitFrame(page, browser.art, 'world', 'the bugs on the screen',
                                    f => Number(web.screen('count', f, web.VGA_BUG)) > 0);
  const food = Number(web.screen('count', frame, web.VGA_FOOD));
  assert.ok(food > 0.08 * 640 * 350 && food < 0.11 * 640 * 350, `food pixels: ${food}`);
  const blots = web.screen('squares', frame, web.VGA_BUG).split('\n').map(line => line.split(' ').map(Number));
  const bugs = blots.filter(([, , w, h, n]) => w === 3 && h === 3 && n === 9);
  assert.ok(bugs.length >= 16 && blots.length <= 20, `bug blots (cx cy w h pixels): ${JSON.stringify(blots)}`);

  // The canvas shows that picture at 4:3, two screen rows to an emulated row,
  // every emulated pixel whole: sampled at their centres (where the linear step
  // blends in at most a little of a neighbour), it gives the frame back.
  const [width, height] = await page.$eval('#screen', c => [c.clientWidth, c.clientHeight]);
  assert.ok(Math.abs(width * 3 - height * 4) <= 4 && height % 350 === 0, `the canvas is ${width}x${height}`);
  const shown = await web.nativeFrame(page, browser.art, 'shown');
  const shot = path.join(browser.art, 'canvas.png');
  await (await page.$('#screen')).screenshot({ path: shot });
  const sampled = path.join(browser.art, 'canvas-sampled.ppm');
  const expected = path.join(browser.art, 'shown.ppm');
  web.screen('world', shot, '0', '0', String(width), String(height), '640', '350', sampled);
  web.screen('world', shown, '0', '0', '640', '350', '640', '350', expected);
  const [a, b] = [web.readPpm(sampled), web.readPpm(expected)];
  let differing = 0;
  for (let i = 0; i < a.rgb.length; i += 3)
    if (Math.max(...[0, 1, 2].map(k => Math.abs(a.rgb[i + k] - b.rgb[i + k]))) > 96) ++differing;
  assert.ok(differing < 640 * 350 / 100, `the canvas differs from the frame in ${differing} pixels`);
  await page.close();
});

test('AKeyShowsTheStatisticsPageAndEscEndsTheWorldOnThePage', async () => {
  const page = await browser.open('?seed=11&tps=50');
  await web.dialog(page, [15, 1, 1, 1, 'n', 5]);
  const isWorld = f => Number(web.screen('count', f, web.VGA_FOOD)) > 10000 &&
                       Number(web.screen('count', f, web.VGA_TEXT)) === 0;
  await web.waitFrame(page, browser.art, 'before', 'the world', isWorld);

  await page.keyboard.press('Space');
  const totals = await web.waitFrame(page, browser.art, 'totals', 'the totals page',
                                     f => web.textAt(f, 10, 10) === 'Total Bugs: 15');
  const lines = [10, 20, 30, 40].map(y => web.textAt(totals, 10, y).replace(/ -?\d+$/, ''));
  assert.deepEqual(lines, ['Total Bugs:', 'Total Fissions:', 'Total Died:', 'Current Generation:']);
  // Esc on a statistics page turns it like any other key; the program stays.
  await page.keyboard.press('Escape');
  const first = await web.waitFrame(page, browser.art, 'listing1', 'the first listing page',
                                    f => web.textAt(f, 10, 10) === 'Bug #1');
  assert.equal(web.textAt(first, 330, 310), 'Bug #14');
  assert.match(web.textAt(first, 10, 20), /^\(x,y\): \d+,\d+ {2}Direction: [0-5]$/);
  await page.keyboard.press('Enter');
  await web.waitFrame(page, browser.art, 'listing2', 'bug 15 alone', f => web.textAt(f, 10, 10) === 'Bug #15');
  await page.keyboard.press('KeyA');
  await web.waitFrame(page, browser.art, 'after', 'the world again', isWorld);
  assert.equal((await web.pageState(page)).phase, 'graphics');

  // F1 sends two codes, so its second one passes the totals at once.
  await page.keyboard.press('F1');
  await web.waitFrame(page, browser.art, 'f1', 'the first listing page straight after F1',
                      f => web.textAt(f, 10, 10) === 'Bug #1');
  await page.keyboard.press('Space');
  await web.waitFrame(page, browser.art, 'f1-listing2', 'the second listing page',
                      f => web.textAt(f, 10, 10) === 'Bug #15');
  await page.keyboard.press('Space');
  await web.waitFrame(page, browser.art, 'f1-after', 'the world after the second listing', isWorld);

  await page.keyboard.press('Escape');
  await web.waitFor(page, 'the world ended on the page', () => window.vantrel.panel()?.controls.ended);
  const state = await web.pageState(page);
  assert.equal(state.phase, 'graphics');
  assert.equal(state.exitCode, null);
  assert.match(await page.$eval('#ended-said', e => e.textContent), /^The world ended at tick \d+ and stays here/);
  await web.waitFrame(page, browser.art, 'ended', 'the world still on the canvas', isWorld);
  await page.close();
});

test('CtrlCEndsTheWorldAsEscDoes', async () => {
  const page = await browser.open('?seed=2&tps=20');
  await web.dialog(page, lively);
  await page.keyboard.down('Control');
  await page.keyboard.press('KeyC');
  await page.keyboard.up('Control');
  await web.waitFor(page, 'the world ended on the page', () => window.vantrel.panel()?.controls.ended);
  assert.equal((await web.pageState(page)).phase, 'graphics');
  // The keys are the world's again: Resume goes on, and a key shows the statistics page.
  await web.click(page, 'hold');
  await web.waitFor(page, 'the world going on', () => !window.vantrel.panel()?.controls.ended &&
                    !window.vantrel.panel()?.controls.paused);
  await page.keyboard.press('Space');
  await web.waitFor(page, 'the statistics page', () => window.vantrel.panel()?.readout.statisticsShown);
  await page.close();
});

test('TheAddressChoosesTheAdapterAndABadSettingIsNamed', async () => {
  const cga = await browser.open('?adapter=cga&seed=5&tps=5');
  await web.dialog(cga, lively);
  const frame = await web.waitFrame(cga, browser.art, 'cga', 'the CGA world',
                                    f => Number(web.screen('count', f, 'FF55FF')) > 4000);
  assert.deepEqual(web.pngSize(frame), [320, 200]);
  // Food is colour 2 and bugs colour 3 of the CGA's palette; nothing else is drawn.
  const colours = web.screen('colours', frame).split('\n').map(line => line.split(' ')[0]).sort();
  assert.deepEqual(colours, ['000000', 'FF55FF', 'FFFFFF'], 'the CGA screen shows other colours');
  await cga.close();

  const cases = [
    ['?adapter=tandy', /adapter= in the address: unknown adapter "tandy"; accepted: cga, /, 1],
    ['?seed=-1', /seed= in the address: "-1" is not a whole number 0\.\.4294967295/, 1],
    ['?tps=0', /tps= in the address: "0" is not a whole number 1\.\.1000000/, 1],
    ['?speed=9', /The address names "speed", which this page does not take/, 2],
  ];
  for (const [query, message, code] of cases) {
    const page = await browser.open(query);
    await web.waitFor(page, `the end after ${query}`, () => window.vantrel.phase === 'ended');
    assert.match(await page.$eval('#status', e => e.textContent), message, query);
    assert.equal((await web.pageState(page)).exitCode, code, query);
    await page.close();
  }

  // Without a seed in the address the clock gives one, and the page's link
  // carries it with the adapter and every answer, so no one need type them.
  const page = await browser.open('');
  await web.dialog(page, lively);
  const seed = /seed (\d+)/.exec((await web.pageState(page)).caption);
  assert.ok(seed, 'no seed in the caption');
  await web.waitFor(page, 'the link to this world', () => !document.getElementById('share').hidden);
  assert.equal(await page.$eval('#share', a => a.getAttribute('href')),
               `?seed=${seed[1]}&adapter=vga&bugs=20&standard=50&multiplier=10&rate=100&new=20`);
  await page.close();
});

test('AnExtinctionWithRestartLeavesTheWorldThenTheDialogBringsANewOne', async () => {
  // A seed whose three bugs soon die out when hardly any food grows back, from the lab.
  const flags = ['--adapter', 'cga', '--bugs', '3', '--standard', '1', '--multiplier', '1', '--rate', '1',
                 '--restart', '--ticks', '20000'];
  let seed = 0, extinctTick = 0;
  for (let candidate = 1; candidate <= 40 && !seed; ++candidate) {
    const tick = Number(/^tick (\d+)$/m.exec(web.labDump(['--seed', String(candidate), ...flags]))[1]);
    if (tick < 20000) [seed, extinctTick] = [candidate, tick];
  }
  assert.ok(seed, 'the lab found no seed 1..40 whose world dies out within 20000 ticks');

  // Paced to live about two seconds, so that it is seen on the canvas first.
  const page = await browser.open(`?adapter=cga&seed=${seed}&tps=${Math.ceil(extinctTick / 2)}`);
  await web.dialog(page, [3, 1, 1, 1, 'y']);
  // The world that died stays on the page, held, with its files and links.
  await web.waitFor(page, 'the world that died out', () => window.vantrel.panel()?.controls.diedOut, undefined, 60);
  const ended = await page.evaluate(() => ({
    phase: window.vantrel.phase, tick: window.vantrel.panel().readout.tick,
    population: window.vantrel.panel().readout.population,
    said: document.getElementById('ended-said').textContent,
    questions: !document.getElementById('ended-questions').hidden,
  }));
  assert.deepEqual(ended, { phase: 'graphics', tick: extinctTick, population: 0, questions: true,
    said: `Every bug died at tick ${extinctTick.toLocaleString('en-US')}. The world stays here: Save world keeps it, ` +
          'the links carry it; New world… or the questions start another.' });
  await new Promise(resolve => setTimeout(resolve, 300));
  assert.equal((await web.worldState(page)).tick, extinctTick, 'the world that died out ran on');
  await web.click(page, 'ended-questions');
  await web.waitFor(page, 'the dialog after the extinction', () => window.vantrel.phase === 'text', undefined, 60);
  await web.waitFor(page, 'its first question', q => document.getElementById('console').value.endsWith(q),
                    web.kQuestions[0]);
  // A cleared console: the banner and the first question once, nothing of the last dialog.
  const text = await web.consoleText(page);
  assert.equal(count(text, 'VANTREL V1.0'), 1, text);
  assert.equal(count(text, web.kQuestions[0]), 1, text);
  assert.equal(count(text, web.kQuestions[1]), 0, text);
  await web.dialog(page, [20, 50, 10, 100, 'n', 20]);
  assert.equal((await web.pageState(page)).phase, 'graphics');
  await page.close();
});
