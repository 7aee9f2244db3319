// The charts' marks in the page, as the desktop panel and the chart PNGs draw
// them: the program's one rule, read through the page for a table of ranges,
// every chart of a world past ten million ticks drawn at the feed's marks,
// round, apart and around the data, and around an overlaid branch's too; and
// the Help the program gives both panels.
'use strict';

const assert = require('node:assert/strict');
const path = require('node:path');
const { after, before, test } = require('node:test');
const web = require('./lib.js');

let browser;
before(async () => { browser = await web.startBrowser('marks'); });
after(async () => {
  await browser.close();
  assert.deepEqual(browser.errors, [], 'the page threw, or asked for what the site does not have');
});

const lively = { seed: 3, adapter: 'vga', bugs: 20, standard: 50, multiplier: 10, rate: 100, new: 20 };
const kTickMarks = 6, kValueMarks = 5, kTickRoom = 27;
const kRoom = kTickRoom - 3;  // the ticks' room beside value labels of three characters

test('TheMarksRuleGivesThePageTheDesktopsMarks', async () => {
  const page = await browser.open('?tps=10');
  await web.waitFor(page, 'the dialog', q => document.getElementById('console').value.endsWith(q), web.kQuestions[0]);
  // The table of tests/feed/chart_marks_test.cpp, whose rule the desktop and the PNGs draw.
  const cases = [
    [0, 1, kValueMarks, false, ['0.0', '0.5', '1.0'], 0, 1],
    [13900100, 14002400, kTickMarks, true, ['13.90M', '13.95M', '14.00M', '14.05M'], 13900000, 14050000, kRoom],
    [13980000, 13982300, kTickMarks, true, ['13980k', '13981k', '13982k', '13983k'], 13980000, 13983000, kRoom],
    [4500000, 4602400, kTickMarks, true, ['4.50M', '4.55M', '4.60M', '4.65M'], 4500000, 4650000, kRoom],
    [4000, 4100, kTickMarks, true, ['4000', '4020', '4040', '4060', '4080', '4100'], 4000, 4100, kRoom],
    [13900000, 13900100, kTickMarks, true, ['13900000', '13900050', '13900100'], 13900000, 13900100, kRoom],
    [0, 37, kValueMarks, true, ['0', '10', '20', '30', '40'], 0, 40],
    [44150, 47900, kValueMarks, true, ['44k', '45k', '46k', '47k', '48k'], 44000, 48000],
    [0, 4128766, kTickMarks, true, ['0', '1M', '2M', '3M', '4M', '5M'], 0, 5000000, kRoom],
    [224000, 224000, kValueMarks, true, ['224000', '224001', '224002'], 224000, 224002],
    [13980000, 13980300, kTickMarks, true, ['13980.0k', '13980.2k', '13980.4k'], 13980000, 13980400, kRoom],
    [13900100, 14002400, kTickMarks, true, ['13.9M', '14.0M', '14.1M'], 13900000, 14100000, kTickRoom - 6],
  ];
  for (const [least, greatest, most, whole, labels, low, high, room = 0] of cases) {
    const axis = await page.evaluate((...a) => window.vantrel.markAxis(...a), least, greatest, most, whole, room);
    assert.deepEqual(axis.marks.map(m => m.label), labels, `${least}..${greatest}`);
    assert.deepEqual([axis.low, axis.high], [low, high], `${least}..${greatest}`);
  }
  await page.close();
});

// A mark's label as a number: "13.95M" 13950000.
const valueOf = label => Number(label.replace(/[kMG]$/, '')) * { k: 1e3, M: 1e6, G: 1e9 }[label.slice(-1)] ||
  Number(label.replace(/[kMG]$/, ''));

function expectMarked(labels, range, data, most, what) {
  assert.ok(labels.length >= 3 && labels.length <= most, `${what}: ${labels.length} marks ${labels}`);
  assert.equal(new Set(labels).size, labels.length, `${what}: two marks alike: ${labels}`);
  const values = labels.map(valueOf);
  const step = values[1] - values[0];
  values.forEach((v, i) => assert.ok(Math.abs(v - (values[0] + i * step)) < step * 1e-6, `${what}: uneven ${labels}`));
  const mantissa = step / 10 ** Math.floor(Math.log10(step) + 1e-9);
  assert.ok([1, 2, 5].some(m => Math.abs(mantissa - m) < 1e-6), `${what}: the step ${step} is not round`);
  assert.deepEqual(range, [values[0], values[values.length - 1]], `${what}: the axis ends off its marks`);
  // (The stacked turns sum to 1 give or take a rounding.)
  const shown = data.filter(v => v != null), slack = step * 1e-9;
  assert.ok(Math.min(...shown) >= range[0] - slack && Math.max(...shown) <= range[1] + slack,
            `${what}: data ${Math.min(...shown)}..${Math.max(...shown)} outside ${range}`);
}

test('EveryChartOfAWorldPastTenMillionTicksDrawsTheFeedsMarks', async () => {
  const file = path.join(browser.art, 'late.world');
  const saved = web.lab([...web.flagsOf(lively), '--ticks', '12000000', '--save', file, '--quiet']);
  assert.equal(saved.status, 0, saved.stderr);
  const page = await browser.open('?');
  await web.waitFor(page, 'the dialog', q => document.getElementById('console').value.endsWith(q), web.kQuestions[0]);
  await (await page.$('#open')).uploadFile(file);
  await web.waitWorld(page, 12030000, 60);
  await web.click(page, 'hold');
  await web.waitFor(page, 'the world held', () => window.vantrel.panel()?.controls.paused);
  const tick = (await web.worldState(page)).tick;
  await web.waitFor(page, 'the charts at the held tick', t => {
    const recent = window.vantrel.charts()?.populationRecent[0];
    return recent && recent[recent.length - 1] === t - t % 100;
  }, tick);
  await new Promise(resolve => setTimeout(resolve, 300));  // a frame for uPlot to lay its axes out
  const [marks, data] = await page.evaluate(() => [window.vantrel.marks(), window.vantrel.charts()]);
  const markAxis = (...a) => page.evaluate((...b) => window.vantrel.markAxis(...b).marks.map(m => m.label), ...a);

  for (const name of ['populationRun', 'populationRecent', 'foodRun', 'foodRecent', 'turnsRun']) {
    const m = marks[name];
    expectMarked(m.x, m.xRange, data[name][0], kTickMarks, `${name} ticks`);
    expectMarked(m.y, m.yRange, data[name].slice(1).flat(), kValueMarks, `${name} values`);
  }
  // The recent stretch past ten million ticks, by the rule on its own ticks in
  // the room the widest value labels leave: no label twice.
  const ticks = data.populationRecent[0];
  assert.ok(ticks[0] >= 12000000, `the recent stretch starts at ${ticks[0]}`);
  const widest = Math.max(...['populationRun', 'populationRecent', 'foodRun', 'foodRecent', 'turnsRun']
    .flatMap(name => marks[name].y.map(label => label.length)));
  assert.deepEqual(marks.populationRecent.x,
                   await markAxis(ticks[0], ticks[ticks.length - 1], kTickMarks, true, kTickRoom - widest));
  assert.deepEqual(marks.foodRecent.x, marks.populationRecent.x);
  assert.deepEqual(marks.populationRecent.y,
                   await markAxis(0, Math.max(...data.populationRecent[1]), kValueMarks, true));
  assert.deepEqual(marks.turnsRun.y, ['0.0', '0.5', '1.0']);
  // The genes' values up the spread's chart, around every gene's extremes.
  const spread = marks.spread;
  expectMarked(spread.y, spread.yRange, [...data.spread[1], ...data.spread[5]], kValueMarks, 'genes now');
  assert.deepEqual(spread.x, ['g1', 'g2', 'g3', 'g4', 'g5', 'g6']);
  await page.close();
});

// Another branch overlaid: every chart drawn at the axes the program marks
// for both branches (those the desktop draws), its ticks reaching the
// overlay's frontier past the world's own, its lines inside the values.
test('EveryChartWithABranchOverlaidDrawsTheFeedsMarksAroundBoth', async () => {
  const frontier = 20000, from = 5000;
  const page = await browser.open('?' + web.addressOf({ ...lively, tick: frontier }));
  await web.waitWorld(page, frontier);
  await web.waitFor(page, 'the panel at the moment', t => window.vantrel.panel()?.timeline.tick === t, frontier);
  await page.evaluate(value => {
    const slider = document.getElementById('t-slider');
    slider.value = String(value);
    slider.dispatchEvent(new Event('input'));
    slider.dispatchEvent(new Event('change'));
  }, from);
  await web.waitFor(page, 'the world back at tick 5000', t => window.vantrel.panel()?.timeline.tick === t, from);
  const rateMinusTen = '#steer .stepper[data-name="rate"] button:first-of-type';
  for (let i = 0; i < 6; ++i) await page.$eval(rateMinusTen, b => b.click());
  await web.click(page, 'apply');
  await web.waitFor(page, 'the branch left overlaid', () => window.vantrel.panel()?.branches.overlay === 1);
  await web.waitFor(page, 'the overlay on the charts', () => {
    const run = window.vantrel.charts()?.populationRun;
    return run && run[3].some(v => v !== null) && run[0][run[0].length - 1] >= 19000;
  });
  await new Promise(resolve => setTimeout(resolve, 300));  // a frame for uPlot to lay its axes out
  const [marks, data, axes] = await page.evaluate(() => [window.vantrel.marks(), window.vantrel.charts(),
                                                         window.vantrel.chartAxes()]);
  const labels = axis => axis.marks.map(m => m.label);
  for (const name of ['populationRun', 'populationRecent', 'foodRun', 'foodRecent', 'turnsRun']) {
    const m = marks[name];
    expectMarked(m.x, m.xRange, data[name][0], kTickMarks, `${name} ticks`);
    expectMarked(m.y, m.yRange, data[name].slice(1).flat(), kValueMarks, `${name} values`);
    assert.deepEqual(m.x, labels(axes[name].ticks), `${name}: the page's ticks are not the desktop's`);
    assert.deepEqual(m.y, labels(axes[name].values), `${name}: the page's values are not the desktop's`);
  }
  // The whole run's charts reach the overlay's frontier; the world's own stops at the branch's tick.
  const own = data.populationRun[1].filter(v => v !== null).length;
  assert.equal(data.populationRun[0][own - 1], from - from % (data.populationRun[0][1] - data.populationRun[0][0]));
  for (const name of ['populationRun', 'foodRun', 'turnsRun'])
    assert.ok(marks[name].xRange[1] >= frontier - 100, `${name}: the axis ends at ${marks[name].xRange[1]}`);
  // The legends name the overlay's lines while there is one.
  const othersNamed = () => page.evaluate(() => [...document.querySelectorAll('#charts .u-legend .u-series')]
    .filter(row => row.style.display !== 'none' && /^other/.test(row.textContent)).length);
  assert.equal(await othersNamed(), 2 + 1 + 2 + 1 + 5);
  // No overlay: the world's own history alone, the axes drawn afresh, the legends the world's own.
  await page.$eval('#branch-list li[data-id="1"] input', box => box.click());
  await web.waitFor(page, 'the overlay gone', () => window.vantrel.panel()?.branches.overlay === 0);
  await web.waitFor(page, 'the world\'s own axes', t => window.vantrel.marks()?.populationRun.xRange[1] < t,
                    frontier - 100);
  assert.equal(await othersNamed(), 0);
  await page.close();
});

test('HelpTellsTheRulesTheColoursOfThisAdapterAndTheKeys', async () => {
  const page = await browser.open('?' + web.addressOf({ ...lively, adapter: 'cga', tick: 200 }));
  await web.waitWorld(page, 200);
  await web.click(page, 'help-button');
  await web.waitFor(page, 'the help', () => getComputedStyle(document.getElementById('help')).display !== 'none');
  const help = await page.evaluate(() => ({
    text: document.getElementById('help').innerText,
    swatches: [...document.querySelectorAll('#help .colour')].map(c => [c.textContent, c.firstChild.style.background]),
    world: getComputedStyle(document.getElementById('panel-world')).display,
    button: document.getElementById('help-button').textContent,
  }));
  assert.match(help.text, /Every tick each bug keeps its heading or turns by 60, 120 or 180 degrees/);
  assert.match(help.text, /This adapter \(cga\)/);
  assert.match(help.text, /Esc ends the program; any other key shows the statistics page/);
  // The CGA's own colours, from the program, and the charts' colours with the turns named as the charts name them.
  const colour = name => help.swatches.find(([label]) => label === name)?.[1];
  assert.equal(colour('bacteria'), 'rgb(255, 85, 255)');
  assert.equal(colour('bugs'), 'rgb(255, 255, 255)');
  assert.equal(colour('population'), 'rgb(120, 200, 255)');
  assert.deepEqual(help.swatches.slice(-6).map(([label]) => label),
                   ['ahead', '60 left', '120 left', 'back', '120 right', '60 right']);
  assert.equal(help.world, 'none', 'the rest of the panel stayed beside the help');
  assert.equal(help.button, 'Close help');
  await web.click(page, 'help-button');
  await web.waitFor(page, 'the panel again', () => getComputedStyle(document.getElementById('panel-world')).display !== 'none');
  await page.close();
});
