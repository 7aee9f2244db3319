// The panel beside the canvas, worked as a person would: pause, step, the
// speed slider and full speed, the touch screen's keys, a click and a hover on
// a bug, zoom and pan, a live change and the timeline, the charts and the CSV
// files; each against the native lab's dump, branched run or CSV rows.
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { after, before, test } = require('node:test');
const web = require('./lib.js');

let browser;
before(async () => { browser = await web.startBrowser('panel'); });
after(async () => {
  await browser.close();
  assert.deepEqual(browser.errors, [], 'the page threw, or asked for what the site does not have');
});

const lively = { seed: 3, adapter: 'vga', bugs: 20, standard: 50, multiplier: 10, rate: 100, new: 20 };
const sleep = ms => new Promise(resolve => setTimeout(resolve, ms));
const feed = page => page.evaluate(() => window.vantrel.panel());
const tickOf = async page => (await web.worldState(page)).tick;

// Holds the world from the panel; the tick it is held at.
async function hold(page) {
  await web.click(page, 'hold');
  await web.waitFor(page, 'the world held', () => window.vantrel.held && window.vantrel.panel()?.controls.paused);
  return tickOf(page);
}

// Until the held world stands at tick, and still there a little later.
async function heldAt(page, tick, what) {
  await web.waitFor(page, what, t => window.vantrel.worldState()?.tick === t, tick);
  await sleep(web.seconds(0.3));
  assert.equal(await tickOf(page), tick, `${what}: the held world ran on`);
}

// The speed slider moved to 10^exponent ticks per second, as a hand lets it go.
const slide = (page, exponent) => page.evaluate(value => {
  const slider = document.getElementById('speed');
  slider.value = String(value);
  slider.dispatchEvent(new Event('input'));
  slider.dispatchEvent(new Event('change'));
}, exponent);

// The dump's bugs by slot: [x, y, direction, g1..g6, age, energy, generation].
const dumpBugs = dump => dump.split('\n').filter(line => line.startsWith('bug ')).map(line => line.split(' ').slice(2).map(Number));

// Where on the page emulated pixel (x, y) lies, as the picture is shown now.
async function clientPoint(page, x, y) {
  return page.evaluate((ex, ey) => {
    const screen = document.getElementById('screen');
    const box = screen.getBoundingClientRect();
    const view = window.vantrel.view();
    const [ox, oy, w, h] = view.zoom > 0 ? [view.x, view.y, view.zoom, view.zoom]
      : [0, 0, screen.width / 640, screen.height / 350];
    return [box.left + (ox + (ex + 0.5) * w) * box.width / screen.width,
            box.top + (oy + (ey + 0.5) * h) * box.height / screen.height];
  }, x, y);
}

// The emulated pixel at a place on the page, as the picture is shown now.
async function pixelAt(page, cx, cy) {
  return page.evaluate((px, py) => {
    const screen = document.getElementById('screen');
    const box = screen.getBoundingClientRect();
    const view = window.vantrel.view();
    const [ox, oy, w, h] = view.zoom > 0 ? [view.x, view.y, view.zoom, view.zoom]
      : [0, 0, screen.width / 640, screen.height / 350];
    return [Math.floor(((px - box.left) * screen.width / box.width - ox) / w),
            Math.floor(((py - box.top) * screen.height / box.height - oy) / h)];
  }, cx, cy);
}

test('PauseStepTheSliderAndFullSpeedWork', async () => {
  const page = await browser.open('?' + web.addressOf({ ...lively, tps: 2000 }));
  await web.waitWorld(page, 200);
  const held = await hold(page);
  assert.equal(await page.$eval('#hold', b => b.textContent), 'Resume');
  assert.equal(await page.$eval('#step', b => b.disabled), false);

  // Three presses within one turn of the browser are three ticks, and one more is one.
  await page.evaluate(() => { for (let i = 0; i < 3; ++i) document.getElementById('step').click(); });
  await heldAt(page, held + 3, 'three steps');
  await web.click(page, 'step');
  await heldAt(page, held + 4, 'one more step');
  assert.equal(await web.pageDump(page), web.labDump([...web.flagsOf(lively), '--ticks', String(held + 4)]));

  // The slider sets the pace, which the link carries; the world keeps it.
  await slide(page, 2);
  await web.waitFor(page, 'the pace of 100 ticks/s', () => window.vantrel.panel()?.controls.ticksPerSecondCap === 100);
  assert.equal(await page.$eval('#speed-label', e => e.textContent), 'at most 100 ticks/s');
  await web.waitFor(page, 'the link at the slider\'s pace', () => /[?&]tps=100&/.test(document.getElementById('share').href));
  await web.click(page, 'hold');
  await sleep(web.seconds(2.3));
  const slow = (await feed(page)).readout.ticksPerSecond;
  assert.ok(slow >= 60 && slow <= 120, `at most 100 ticks/s, measured ${slow}`);
  assert.equal(await page.$eval('#step', b => b.disabled), true);

  await web.click(page, 'watch');
  await web.waitFor(page, 'the watch pace', () => window.vantrel.panel()?.controls.ticksPerSecondCap === 300);
  await web.click(page, 'full-speed');
  await web.waitFor(page, 'full speed', () => window.vantrel.panel()?.controls.ticksPerSecondCap === 0 &&
                    document.getElementById('speed-label').textContent === 'full speed');
  await web.waitFor(page, 'thousands of ticks a second', () => window.vantrel.panel()?.readout.ticksPerSecond > 3000);
  assert.doesNotMatch(await page.$eval('#share', a => a.href), /tps=/);

  // New world: the same seed again from tick 0; New seed: another.
  const before = (await feed(page)).readout;
  await web.click(page, 'new-world');
  await web.waitFor(page, 'the new world', serial => window.vantrel.panel()?.readout.worldSerial > serial, before.worldSerial);
  const again = (await feed(page)).readout;
  assert.ok(again.seed === 3 && again.tick < before.tick, JSON.stringify([before.tick, again.tick, again.seed]));
  await web.click(page, 'new-seed');
  await web.waitFor(page, 'a world on another seed', serial => window.vantrel.panel()?.readout.worldSerial > serial, again.worldSerial);
  assert.notEqual((await feed(page)).readout.seed, 3);
  await web.waitFor(page, 'its link', () => !/[?&]seed=3&/.test(document.getElementById('share').href) &&
                    !document.getElementById('share').hidden);

  // On a touch screen the two buttons stand for the keys: any key, then Esc.
  await page.evaluate(() => window.dispatchEvent(new Event('touchstart')));
  assert.equal(await page.$eval('#touch-keys', e => getComputedStyle(e).display), 'flex');
  await web.click(page, 'key-statistics');
  await web.waitFor(page, 'the statistics page', () => window.vantrel.panel()?.readout.statisticsShown);
  // The totals, then a listing page for each fourteen bugs: a press turns each.
  const population = (await feed(page)).readout.population;
  for (let i = 0; i <= Math.ceil(population / 14); ++i) {
    const frames = (await web.pageState(page)).frames;
    await web.click(page, 'key-statistics');
    await web.waitFor(page, 'the next page', f => window.vantrel.frames > f, frames);
  }
  await web.waitFor(page, 'the world again', () => !window.vantrel.panel()?.readout.statisticsShown);
  await web.click(page, 'key-end');
  await web.waitFor(page, 'the world ended on the page', () => window.vantrel.panel()?.controls.ended);
  assert.equal((await web.pageState(page)).phase, 'graphics');
  await page.close();
});

test('AClickOnABugInspectsTheLabsRecordOfItsSlotAlsoZoomed', async () => {
  const tick = 500;
  const page = await browser.open('?' + web.addressOf({ ...lively, tick }));
  await web.waitWorld(page, tick);
  const bugs = dumpBugs(web.labDump([...web.flagsOf(lively), '--ticks', String(tick)]));
  const expectSlot = async (slot, what) => {
    await web.waitFor(page, what, s => window.vantrel.panel()?.inspected.slot === s, slot);
    const i = (await feed(page)).inspected;
    const [x, y, direction, ...rest] = bugs[slot - 1];
    assert.deepEqual([i.active, i.alive, i.x, i.y, i.direction, ...i.genes, i.age, i.energy, i.generation],
                     [true, true, x, y, direction, ...rest], what);
    await web.waitFor(page, 'the inspector', s =>
      document.getElementById('inspector').textContent.startsWith(`Slot ${s[0]}Picked at tick ${s[1]}`),
      [slot, tick.toLocaleString('en-US')]);
  };

  const [x7, y7] = await clientPoint(page, bugs[6][0], bugs[6][1]);
  await page.mouse.click(x7, y7);
  await expectSlot(7, 'bug 7 inspected');
  // The genes and turns named as the charts name them.
  const inspector = await page.$eval('#inspector', e => [...e.querySelectorAll('p')].map(p => p.textContent).join('\n') + '\n');
  const genes = bugs[6].slice(3, 9);
  assert.match(inspector, new RegExp(`Genes g1 ${genes[0]} +g2 ${genes[1]} +g3 ${genes[2]}\n +g4 ${genes[3]} +g5 ${genes[4]} +g6 ${genes[5]}\n`));
  assert.match(inspector, /\nahead +\d\.\d\d back +\d\.\d\d\n60 left +\d\.\d\d 60 right +\d\.\d\d\n120 left +\d\.\d\d 120 right +\d\.\d\d\n/);
  assert.doesNotMatch(inspector, /since/);

  // A hover tells who is under the pointer.
  const [x3, y3] = await clientPoint(page, bugs[2][0], bugs[2][1]);
  await page.mouse.move(x3, y3);
  await web.waitFor(page, 'the tip on bug 3', () => !document.getElementById('tip').hidden);
  assert.equal(await page.$eval('#tip', e => e.textContent),
               `Slot 3: energy ${bugs[2][10]}, age ${bugs[2][9]},\ngeneration ${bugs[2][11]}; a click inspects it`);

  // With no bug followed, the wheel zooms around the pointer by whole factors (bug 13 lies far
  // from the edges, where the picture would be kept in view); a click there still takes the bug
  // under it. (A mouse event's place is in whole CSS pixels.)
  await page.$eval('#follow', box => box.click());
  const [x13, y13] = (await clientPoint(page, bugs[12][0], bugs[12][1])).map(Math.round);
  const under = await pixelAt(page, x13, y13);
  await page.mouse.move(x13, y13);
  await page.mouse.wheel({ deltaY: -100 });
  await page.mouse.wheel({ deltaY: -100 });
  const zoomed = await page.evaluate(() => window.vantrel.view());
  assert.ok(zoomed.zoom >= 2 && Number.isInteger(zoomed.zoom), JSON.stringify(zoomed));
  const [zx, zy] = await clientPoint(page, bugs[12][0], bugs[12][1]);
  assert.deepEqual(await pixelAt(page, x13, y13), under, 'the pixel under the pointer moved');
  await page.mouse.click(zx, zy);
  await expectSlot(13, 'bug 13 inspected, zoomed');

  // A drag pans and inspects nothing; Fit picture shows the whole screen again.
  await page.mouse.move(zx, zy);
  await page.mouse.down();
  await page.mouse.move(zx + 30, zy + 20, { steps: 5 });
  await page.mouse.up();
  const panned = await page.evaluate(() => window.vantrel.view());
  assert.ok(panned.x !== zoomed.x || panned.y !== zoomed.y, `no pan: ${JSON.stringify([zoomed, panned])}`);
  assert.equal((await feed(page)).inspected.slot, 13, 'the drag inspected another bug');
  await web.click(page, 'fit');
  assert.equal((await page.evaluate(() => window.vantrel.view())).zoom, 0);

  await web.click(page, 'stop-inspecting');
  await web.waitFor(page, 'no bug inspected', () => !window.vantrel.panel()?.inspected.active);
  assert.equal(await tickOf(page), tick, 'the held world ran on');
  await page.close();
});

test('TheReadoutsReadInPlaceAreTheLabsWorld', async () => {
  const tick = 5000;
  const page = await browser.open('?' + web.addressOf({ ...lively, tick }));
  await web.waitWorld(page, tick);
  await web.waitFor(page, 'the readouts at the held tick', t => window.vantrel.panel()?.readout.tick === t, tick);
  const dump = web.labDump([...web.flagsOf(lively), '--ticks', String(tick)]);
  const lab = name => Number(new RegExp(`^${name} (-?\\d+)$`, 'm').exec(dump)[1]);
  const { readout: r, timeline: t, controls: c } = await feed(page);
  assert.deepEqual([r.tick, r.population, r.fissions, r.died, r.generation, r.extinctions, r.food],
                   ['tick', 'population', 'totalFissions', 'totalDied', 'currentGeneration', 'extinctions', 'food'].map(lab));
  assert.deepEqual([r.seed, r.bugs, r.standard, r.multiplier, r.rate, r.newCount, r.restart, r.screenPixels],
                   [3, 20, 50, 10, 100, 20, false, 640 * 350]);
  assert.deepEqual([t.tick, t.frontierTick, t.changes, c.paused], [tick, tick, [], true]);
  // The 64-bit counts come as Numbers, and are shown as the desktop shows them.
  assert.ok([r.tick, r.fissions, r.died, r.food].every(Number.isInteger), JSON.stringify(r));
  const shown = await page.evaluate(() => ['r-tick', 'r-fissions', 'r-died'].map(id => document.getElementById(id).textContent));
  assert.deepEqual(shown, [r.tick, r.fissions, r.died].map(v => v.toLocaleString('en-US')));
  await page.close();
});

test('ALiveChangeOfTheRateGoesOnAsTheLabsBranchedRunAndTheTimelineGoesBack', async () => {
  const tick = 1000;
  const page = await browser.open('?' + web.addressOf({ ...lively, tick }));
  await web.waitWorld(page, tick);
  await web.click(page, 'save');
  const file = await web.download(browser, `vantrel-seed3-tick${tick}.world`);

  // Rate 100 down to 50 with the stepper, applied from the next tick.
  const rateMinusTen = '#steer .stepper[data-name="rate"] button:first-of-type';
  for (let i = 0; i < 5; ++i) await page.$eval(rateMinusTen, b => b.click());
  assert.equal(await page.$eval('#steer .stepper[data-name="rate"] output', e => e.textContent), '50');
  await web.click(page, 'apply');
  await web.waitFor(page, 'the change in force', () => window.vantrel.panel()?.readout.rate === 50);
  await web.waitFor(page, 'the links withdrawn', () => !document.getElementById('unlinkable').hidden);
  assert.equal(await page.$eval('#unlinkable', e => e.textContent),
               'This world was changed while it ran, so no link can carry it: Save world keeps it.');

  await slide(page, 3);
  await web.click(page, 'hold');
  await web.waitWorld(page, tick + 400);
  const later = await hold(page);
  const branched = web.labDump(['--load', file, '--rate', '50', '--ticks', String(later - tick)]);
  assert.equal(await web.pageDump(page), branched);

  // Back along the timeline: a jump, then the slider let go at a tick; the branch's change holds there.
  await page.$eval('#timeline .jumps button[data-by="-100"]', b => b.click());
  await heldAt(page, later - 100, 'the jump back');
  assert.equal(await web.pageDump(page), web.labDump(['--load', file, '--rate', '50', '--ticks', String(later - 100 - tick)]));
  const to = tick + 123;
  await page.evaluate(value => {
    const slider = document.getElementById('t-slider');
    slider.value = String(value);
    slider.dispatchEvent(new Event('input'));
    slider.dispatchEvent(new Event('change'));
  }, to);
  await heldAt(page, to, 'the timeline slider');
  assert.equal(await web.pageDump(page), web.labDump(['--load', file, '--rate', '50', '--ticks', '123']));
  await page.close();
});

// Rows of a CSV text by tick, the header apart.
function rowsByTick(text) {
  const [header, ...rows] = text.trim().split('\n');
  return { header, rows: new Map(rows.map(row => [Number(row.split(',')[0]), row])) };
}

test('TheChartsAndTheCsvFilesHoldTheLabsRows', async () => {
  const page = await browser.open('?' + web.addressOf(lively));
  await web.waitWorld(page, 30000, 60);
  const tick = await hold(page);
  const csv = path.join(browser.art, 'lab.csv');
  const run = web.lab([...web.flagsOf(lively), '--ticks', String(tick), '--csv', csv, '--every', '100', '--dump']);
  assert.equal(run.status, 0, run.stderr);
  const lab = rowsByTick(fs.readFileSync(csv, 'utf8'));
  const column = (t, k) => Number(lab.rows.get(t).split(',')[k]);

  // The charts were given the feed's samples, the lab's rows at their ticks.
  await web.waitFor(page, 'the charts at the held tick', t => {
    const recent = window.vantrel.charts()?.populationRecent[0];
    return recent && recent[recent.length - 1] === t - t % 100;
  }, tick);
  const charts = await page.evaluate(() => window.vantrel.charts());
  const recent = charts.populationRecent;
  assert.ok(recent[0].length >= 300, `${recent[0].length} recent samples`);
  recent[0].forEach((t, i) => {
    assert.equal(recent[1][i], column(t, 1), `population at tick ${t}`);
    assert.equal(charts.foodRecent[1][i], column(t, 6), `food at tick ${t}`);
  });
  // The whole run: each bucket's band is the least and greatest of its samples, and its turns are stacked.
  const [starts, low, high] = charts.populationRun;
  const width = starts[1] - starts[0];
  assert.ok(starts.length >= 2 && width % 100 === 0, JSON.stringify(starts.slice(0, 3)));
  starts.forEach((start, i) => {
    const inside = [...lab.rows.keys()].filter(t => t >= start && t < start + width && t <= tick);
    const values = inside.map(t => column(t, 1));
    assert.deepEqual([low[i], high[i]], [Math.min(...values), Math.max(...values)], `the band from tick ${start}`);
    const foods = inside.map(t => column(t, 6));
    assert.deepEqual([charts.foodRun[1][i], charts.foodRun[2][i]], [Math.min(...foods), Math.max(...foods)]);
    let sum = 0;
    for (let k = 0; k < 6; ++k) {
      sum += column(start, 13 + k);
      assert.ok(Math.abs(charts.turnsRun[1 + k][i] - sum) < 1e-5, `turn ${k} stacked at tick ${start}`);
    }
  });
  // The genes' spread now: the lowest, quartiles and highest of the dump's bugs.
  const bugs = dumpBugs(run.stdout);
  for (let k = 0; k < 6; ++k) {
    const genes = bugs.map(b => b[3 + k]).sort((a, b) => a - b);
    const n = genes.length;
    const five = [0, (n - 1) >> 2, (n - 1) >> 1, (3 * (n - 1)) >> 2, n - 1].map(r => genes[r]);
    assert.deepEqual(charts.spread.slice(1, 6).map(series => series[k]), five, `gene ${k + 1}`);
  }

  // Export CSV downloads the two files, row for row the lab's.
  await web.click(page, 'export');
  for (const part of ['run', 'recent']) {
    const file = await web.download(browser, `vantrel-seed3-tick${tick}-${part}.csv`);
    const exported = rowsByTick(fs.readFileSync(file, 'utf8'));
    assert.equal(exported.header, lab.header);
    assert.ok(exported.rows.size >= (part === 'run' ? 2 : 300), `${part}: ${exported.rows.size} rows`);
    for (const [t, row] of exported.rows) assert.equal(row, lab.rows.get(t), `${part} at tick ${t}`);
  }
  assert.match(await page.$eval('#said', e => e.textContent), /^wrote vantrel-seed3-tick\d+-run\.csv and /);
  await page.close();
});
