// The timeline in the page, worked as a person would: a link to a moment
// comes with its past (the charts from tick 0, the timeline back to it), two
// branches switched back and forth are the native lab's runs of a saved world
// with other flags, and Esc leaves the world on the page to save, link or
// follow with a new one from the New world form.
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { after, before, test } = require('node:test');
const web = require('./lib.js');

let browser;
before(async () => { browser = await web.startBrowser('timeline'); });
after(async () => {
  await browser.close();
  assert.deepEqual(browser.errors, [], 'the page threw, or asked for what the site does not have');
});

const lively = { seed: 3, adapter: 'vga', bugs: 20, standard: 50, multiplier: 10, rate: 100, new: 20 };
const sleep = ms => new Promise(resolve => setTimeout(resolve, ms));
const feed = page => page.evaluate(() => window.vantrel.panel());

// The timeline slider let go at a tick, as a hand lets it go.
const slideTo = (page, tick) => page.evaluate(value => {
  const slider = document.getElementById('t-slider');
  slider.value = String(value);
  slider.dispatchEvent(new Event('input'));
  slider.dispatchEvent(new Event('change'));
}, tick);

async function heldAt(page, tick, what) {
  await web.waitFor(page, what, t => window.vantrel.worldState()?.tick === t && window.vantrel.held, tick);
}

async function holdNow(page) {
  await web.click(page, 'hold');
  await web.waitFor(page, 'the world held', () => window.vantrel.held && window.vantrel.panel()?.controls.paused);
  return (await web.worldState(page)).tick;
}

test('AMomentLinkComesWithItsPast', async () => {
  const tick = 20000;
  const page = await browser.open('?' + web.addressOf({ ...lively, tick }));
  await web.waitWorld(page, tick);
  await web.waitFor(page, 'the panel at the moment', t => window.vantrel.panel()?.timeline.tick === t, tick);
  const { timeline: t } = await feed(page);
  assert.deepEqual([t.firstTick, t.frontierTick, t.tick], [0, tick, tick]);
  assert.ok(t.snapshots >= 5, `${t.snapshots} snapshots on the way to tick ${tick}`);
  await web.waitFor(page, 'the charts', () => window.vantrel.charts()?.populationRecent[0].length > 0);
  const charts = await page.evaluate(() => window.vantrel.charts());
  assert.equal(charts.populationRun[0][0], 0, 'the whole run starts at tick 0');
  const recent = charts.populationRecent[0];
  assert.equal(recent[recent.length - 1], tick);
  assert.equal(recent.length, tick / 100 + 1);
  // The page's samples are the lab's rows of their ticks.
  const csv = path.join(browser.art, 'moment.csv');
  assert.equal(web.lab([...web.flagsOf(lively), '--ticks', String(tick), '--csv', csv, '--every', '100']).status, 0);
  const rows = fs.readFileSync(csv, 'utf8').trim().split('\n').slice(1).map(row => row.split(',').map(Number));
  rows.forEach(([rowTick, population], i) => {
    assert.equal(recent[i], rowTick);
    assert.equal(charts.populationRecent[1][i], population, `population at tick ${rowTick}`);
  });
  // Back along the timeline to an early tick: the lab's world there.
  await slideTo(page, 5000);
  await heldAt(page, 5000, 'the world at tick 5000');
  assert.equal(await web.pageDump(page), web.labDump([...web.flagsOf(lively), '--ticks', '5000']));
  const moment = await page.evaluate(() => window.vantrel.moment);
  fs.appendFileSync(path.join(browser.art, 'moment.txt'), `${JSON.stringify(moment)}\n`);
  assert.equal(moment.ticks, tick);
  // Run to a tick past the frontier: headless there exactly, its history kept.
  await page.$eval('#run-to-tick', e => { e.value = '31234'; e.dispatchEvent(new Event('input')); });
  await web.click(page, 'run-to-start');
  await heldAt(page, 31234, 'the world run on to tick 31234');
  assert.equal(await web.pageDump(page), web.labDump([...web.flagsOf(lively), '--ticks', '31234']));
  await web.waitFor(page, 'the frontier at the run\'s end', () => window.vantrel.panel()?.timeline.frontierTick === 31234);
  await page.close();
});

test('TwoBranchesSwitchedBackAndForthAreTheLabsBranches', async () => {
  const from = 1000;
  const page = await browser.open('?' + web.addressOf({ ...lively, tick: from }));
  await web.waitWorld(page, from);
  await web.click(page, 'save');
  const saved = await web.download(browser, `vantrel-seed3-tick${from}.world`);
  // On to a later tick at a brisk pace, then back to the saved one.
  await page.evaluate(() => { const s = document.getElementById('speed'); s.value = '3.5';
    s.dispatchEvent(new Event('input')); s.dispatchEvent(new Event('change')); });
  await web.click(page, 'hold');
  await web.waitWorld(page, from + 1500);
  const firstFrontier = await holdNow(page);
  await slideTo(page, from);
  await heldAt(page, from, 'the world back at the saved tick');
  // The rate from 100 to 50 there: a new branch beside what lay after it.
  const rateMinusTen = '#steer .stepper[data-name="rate"] button:first-of-type';
  for (let i = 0; i < 5; ++i) await page.$eval(rateMinusTen, b => b.click());
  assert.match(await page.$eval('#steer-heading', e => e.textContent), /a new branch/);
  await web.click(page, 'apply');
  await web.waitFor(page, 'the second branch', () => window.vantrel.panel()?.branches.count === 2);
  const branches = (await feed(page)).branches;
  assert.equal(branches.current, 2);
  assert.deepEqual(branches.branches.map(b => [b.id, b.parent, b.fromTick, b.rate]), [[1, 0, 0, 100], [2, 1, from, 50]]);
  assert.equal(branches.branches[0].frontierTick, firstFrontier, 'the first branch keeps what lay after the change');
  assert.equal(branches.overlay, 1, 'the charts overlay the branch left');
  // The New world form opens with the answers in force: the new branch's rate among them.
  await page.$eval('#world-form-box', d => { d.open = true; });
  await web.waitFor(page, 'the form from the answers in force', () => document.getElementById('world-form-3').value === '50');
  await page.$eval('#world-form-box', d => { d.open = false; });
  const rows = await page.$$eval('#branch-list li', items => items.map(li => li.textContent));
  assert.deepEqual(rows, [`1 the world's own run: std 50 mul 10 rate 100%`, `2 from 1 at tick 1,000: std 50 mul 10 rate 50%`]);
  await web.click(page, 'hold');
  await web.waitWorld(page, from + 800);
  const secondAt = await holdNow(page);
  const branch = web.labDump(['--load', saved, '--rate', '50', '--ticks', String(secondAt - from)]);
  assert.equal(await web.pageDump(page), branch);
  const overlaid = await page.evaluate(() => window.vantrel.charts().populationRun);
  assert.equal(overlaid.length, 5);
  assert.ok(overlaid[4].some(v => v !== null), 'no overlay drawn on the population chart');

  const pick = id => page.$eval(`#branch-list li[data-id="${id}"] button`, b => b.click());
  for (let round = 0; round < 2; ++round) {
    await pick(1);
    await heldAt(page, round === 0 ? from : firstFrontier, `back on the first branch (${round})`);
    if (round === 0) {
      await web.waitFor(page, 'the first branch\'s timeline', f => Number(document.getElementById('t-slider').max) === f,
                        firstFrontier);
      await slideTo(page, firstFrontier);
      await heldAt(page, firstFrontier, 'the first branch at its frontier');
    }
    await web.waitFor(page, 'the panel on the first branch', () => window.vantrel.panel()?.branches.current === 1);
    assert.equal(await web.pageDump(page), web.labDump([...web.flagsOf(lively), '--ticks', String(firstFrontier)]));
    await pick(2);
    await heldAt(page, secondAt, `on the second branch again (${round})`);
    assert.equal(await web.pageDump(page), branch);
  }
  // Undo takes back the change: on the first branch again, at its tick.
  assert.equal(await page.$eval('#undo', b => b.disabled), false);
  await web.click(page, 'undo');
  await web.waitFor(page, 'the first branch after Undo', () => window.vantrel.panel()?.branches.current === 1);
  await heldAt(page, from, 'the change\'s tick');
  assert.equal((await feed(page)).branches.count, 2, 'Undo keeps the branch it left');
  assert.equal(await page.$eval('#undo', b => b.disabled), true, 'nothing more to undo');
  await page.close();
});

test('EscLeavesTheWorldOnThePageToSaveLinkOrFollow', async () => {
  const page = await browser.open('?' + web.addressOf({ ...lively, tps: 2000 }));
  await web.waitWorld(page, 3000);
  await page.keyboard.press('Escape');
  await web.waitFor(page, 'the world ended on the page', () => window.vantrel.panel()?.controls.ended);
  const ended = (await web.worldState(page)).tick;
  await sleep(300);
  assert.equal((await web.worldState(page)).tick, ended, 'the ended world ran on');
  assert.equal(await page.$eval('#ended-notice', e => e.hidden), false);
  assert.equal(await web.pageDump(page), web.labDump([...web.flagsOf(lively), '--ticks', String(ended)]));
  // Its link to the moment, and its file.
  await web.waitFor(page, 'the link to this moment', t => document.getElementById('moment').getAttribute('href')
    .endsWith(`&tick=${t}`) && !document.getElementById('moment').hidden, ended);
  await web.click(page, 'save');
  const file = await web.download(browser, `vantrel-seed3-tick${ended}.world`);
  assert.equal(web.lab(['--load', file, '--ticks', '0', '--dump']).stdout,
               web.labDump([...web.flagsOf(lively), '--ticks', String(ended)]));
  // The timeline still goes back.
  await slideTo(page, 2000);
  await heldAt(page, 2000, 'the ended world taken back');
  // New world…: the form, each answer checked by the program's table.
  await web.click(page, 'ended-new-world');
  assert.equal(await page.$eval('#world-form-box', d => d.open), true);
  const ranges = await page.$$eval('#world-form .field', rows => rows.map(r => r.textContent));
  assert.deepEqual(ranges, ['Initial number of bugsa whole number 1..100', 'Replenish standarda whole number 1..100',
                            'Replenish multipliera whole number 1..49', 'Replenish rate (%)a whole number 1..100 (per cent)',
                            'Restart if all die outyes or no', 'Create how many new creaturesa whole number 1..100',
                            'Seeda whole number 0..4294967295']);
  const setField = (k, value) => page.$eval(`#world-form-${k}`, (e, v) => { e.value = v; }, String(value));
  await setField(2, 50);
  await web.click(page, 'world-form-start');
  assert.equal(await page.$eval('#world-form-said', e => e.textContent),
               'Replenish multiplier: 50 is not a whole number 1..49');
  const answers = { seed: 77, bugs: 30, standard: 60, multiplier: 7, rate: 80, new: 12 };
  await setField(0, answers.bugs);
  await setField(1, answers.standard);
  await setField(2, answers.multiplier);
  await setField(3, answers.rate);
  await setField(5, answers.new);
  await setField(6, answers.seed);
  const serial = (await feed(page)).readout.worldSerial;
  await web.click(page, 'world-form-start');
  await web.waitFor(page, 'the new world', s => window.vantrel.panel()?.readout.worldSerial > s, serial);
  const r = (await feed(page)).readout;
  assert.deepEqual([r.seed, r.bugs, r.standard, r.multiplier, r.rate, r.newCount, r.restart],
                   [77, 30, 60, 7, 80, 12, false]);
  assert.equal((await feed(page)).controls.ended, false);
  const at = await holdNow(page);
  assert.equal(await web.pageDump(page), web.labDump([...web.flagsOf({ adapter: 'vga', ...answers }), '--ticks', String(at)]));
  await page.close();
});
