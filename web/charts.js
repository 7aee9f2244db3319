// The panel's charts, drawn by uPlot (loaded by the page as it is built):
// population and food over the whole run (each bucket's band) and the recent
// stretch, the mean turns stacked over the whole run, and each gene's spread
// now; all from the feed's history, read in place, with the feed's marks,
// names and colours (web/marks.js), as the desktop panel draws them.
import { $, reader, setText, state, thousands } from './shared.js';
import { pacing } from './feed.js';
import { drawnMarks, markedLabels, markedRange, markedSplits, readMarks, readPalette } from './marks.js';
import { joinRecent, joinRun, overlaySeries, overlaySerial, showOverlayLegend, stackedTurns } from './overlay.js';

// The spread's fields (FeedGeneSpread) in the order the chart's series take them.
const kSpreadFields = ['low', 'lowerQuartile', 'median', 'upperQuartile', 'high', 'mean'];
const kSpreadNames = ['lowest', 'lower quartile', 'median', 'upper quartile', 'highest', 'mean'];
// Charts twice a second while the world runs at full speed, four times while it is watched.
const kChartEveryMs = { running: 500, watched: 250 };
let charts = null, palette = null;
let lastChartMs = -Infinity, chartKey = '';

const chartWidth = () => Math.max(200, Math.floor($('c-population-run').clientWidth || 300));
// An axis drawn at the feed's marks of one of the chart's axes (or, for the genes', of its own).
const markedAxis = (chart, which, size) => ({
  stroke: palette.axis, grid: { stroke: palette.grid }, ticks: { stroke: '#444' }, size,
  splits: markedSplits(chart, which), values: markedLabels(chart, which),
});
const axes = chart => [markedAxis(chart, 'ticks', 30), markedAxis(chart, 'values', 48)];
const scales = chart => ({ x: { time: false, range: markedRange(chart, 'ticks') }, y: { range: markedRange(chart, 'values') } });
const tickSeries = { label: 'tick', value: (u, v) => (v == null ? '' : thousands(v)) };
const common = (chart, title, height) => ({
  title, width: chartWidth(), height, scales: scales(chart), axes: axes(chart), legend: { live: true },
  cursor: { drag: { x: false, y: false }, points: { show: false } },
});
const chart = (options, series) => new uPlot(options, Array.from({ length: series }, () => []), document.createElement('div'));

const bandChart = (name, title, colour) => chart({
  ...common(name, title, 100),
  series: [tickSeries, { label: 'lowest', stroke: colour, width: 1, points: { show: false } },
           { label: 'highest', stroke: colour, width: 1, points: { show: false } },
           ...overlaySeries(palette, ['other lowest', 'other highest'])],
  bands: [{ series: [2, 1], fill: colour + '99' }],
}, 5);

const lineChart = (name, title, colour, label) => chart({
  ...common(name, title, 100),
  series: [tickSeries, { label, stroke: colour, width: 1, points: { show: false } }, ...overlaySeries(palette, ['other'])],
}, 3);

// The mean turns stacked from "ahead" up: each series is the sum up to its own, its legend its own share.
function turnsChart() {
  const own = (u, v, si, i) => {
    if (v == null || i == null) return '';
    const below = si > 1 ? u.data[si - 1][i] : 0;
    return (v - (below || 0)).toFixed(3);
  };
  const colours = palette.turnColour;
  // The overlay's lines follow the world's seven series (the ticks, six turns, the even line).
  const kFirstOther = 8;
  const otherOwn = (u, v, si, i) => {
    if (v == null || i == null) return '';
    const below = si > kFirstOther ? u.data[si - 1][i] : 0;
    return (v - (below || 0)).toFixed(3);
  };
  return chart({
    ...common('turnsRun', 'Mean turns, whole run', 130),
    series: [tickSeries,
      ...palette.turnName.map((label, k) => ({ label, stroke: colours[k], width: 1, value: own, points: { show: false },
                                               fill: k === 0 ? colours[0] : undefined })),
      { label: 'even', stroke: palette.even + 'a0', width: 1, dash: [4, 3], points: { show: false },
        value: (u, v) => (v == null ? '' : '1/6') },
      ...overlaySeries(palette, palette.turnName.slice(0, 5).map(name => `other ${name}`), { value: otherOwn })],
    bands: colours.slice(1).map((fill, k) => ({ series: [k + 2, k + 1], fill })),
  }, 13);
}

// Each gene's spread now: whiskers to the extremes, a box between the quartiles, the median across it.
const spreadChart = () => chart({
  ...common('genesNow', 'Genes now', 120),
  scales: { x: { time: false, range: [0.5, 6.5] }, y: { range: markedRange('genesNow') } },
  axes: [{ ...markedAxis('genesNow', null, 30), splits: () => [1, 2, 3, 4, 5, 6],
           values: (u, splits) => splits.map(v => palette.geneName[v - 1]) },
         markedAxis('genesNow', null, 48)],
  series: [{ label: 'gene', value: (u, v) => (v == null ? '' : palette.geneName[v - 1]) },
    ...kSpreadNames.map(label => ({ label, stroke: '#bbb', paths: () => null, points: { show: false },
                                     value: (u, v) => (v == null ? '' : label === 'mean' ? v.toFixed(2) : String(v)) }))],
  hooks: { draw: [drawSpread] },
}, 7);

function drawSpread(u) {
  const ctx = u.ctx;
  const [, low, q1, median, q3, high] = u.data;
  ctx.save();
  for (let i = 0; i < u.data[0].length; ++i) {
    const x = u.valToPos(u.data[0][i], 'x', true);
    const y = v => u.valToPos(v, 'y', true);
    const half = 8 * devicePixelRatio;
    ctx.strokeStyle = palette.axis;
    ctx.lineWidth = devicePixelRatio;
    ctx.beginPath();
    ctx.moveTo(x, y(low[i]));
    ctx.lineTo(x, y(high[i]));
    ctx.stroke();
    ctx.fillStyle = palette.turnColour[i];
    const top = y(q3[i]);
    ctx.fillRect(x - half, top, 2 * half, Math.max(2, y(q1[i]) - top));
    ctx.strokeStyle = '#fff';
    ctx.beginPath();
    ctx.moveTo(x - half - 1, y(median[i]));
    ctx.lineTo(x + half + 1, y(median[i]));
    ctx.stroke();
  }
  ctx.restore();
}

function makeCharts() {
  palette = readPalette();
  charts = {
    populationRun: bandChart('populationRun', 'Population, whole run', palette.population),
    populationRecent: lineChart('populationRecent', 'Population, recent', palette.population, 'population'),
    foodRun: bandChart('foodRun', 'Food, whole run', palette.food),
    foodRecent: lineChart('foodRecent', 'Food, recent', palette.food, 'food'),
    turnsRun: turnsChart(),
    spread: spreadChart(),
  };
  const places = { populationRun: 'c-population-run', populationRecent: 'c-population-recent', foodRun: 'c-food-run',
                   foodRecent: 'c-food-recent', turnsRun: 'c-turns-run', spread: 'c-spread' };
  for (const [name, made] of Object.entries(charts)) $(places[name]).replaceChildren(made.root);
}

// ------------------------------------------------------------ the history

// The recent stretch, oldest first, and the whole run's buckets: the columns the charts take.
function showHistory(recent, run) {
  const records = reader();
  const sample = path => records.column('recent', 'samples', path, recent.first, recent.count);
  const bucket = path => records.column('run', 'buckets', path, 0, run.count);
  const recentTicks = sample('tick');
  charts.populationRecent.setData(joinRecent([recentTicks, sample('population')], s => s.population));
  charts.foodRecent.setData(joinRecent([recentTicks, sample('food')], s => s.food));
  const ticks = Array.from({ length: run.count }, (_, i) => run.fromTick + i * run.width);
  charts.populationRun.setData(joinRun([ticks, bucket('populationLow'), bucket('populationHigh')], 2,
                                       b => [b.populationLow, b.populationHigh]));
  charts.foodRun.setData(joinRun([ticks, bucket('foodLow'), bucket('foodHigh')], 2, b => [b.foodLow, b.foodHigh]));
  const alive = bucket('first.alive'), turns = bucket('first.turn');
  const stacked = [ticks];
  for (let k = 0; k < 6; ++k) {
    stacked.push(turns.map((turn, i) => {
      if (!alive[i]) return null;
      let sum = 0;
      for (let j = 0; j <= k; ++j) sum += turn[j];
      return sum;
    }));
  }
  stacked.push(alive.map(a => (a ? 1 / 6 : null)));
  charts.turnsRun.setData(joinRun(stacked, 5, stackedTurns));
  const firstOverlay = { populationRun: 3, populationRecent: 2, foodRun: 3, foodRecent: 2, turnsRun: 8 };
  for (const [name, first] of Object.entries(firstOverlay)) showOverlayLegend(charts[name], first);
}

// The genes' spread now, and the legend of the turns: each turn's colour and its mean now.
function showNow(r) {
  const columns = [[1, 2, 3, 4, 5, 6], [], [], [], [], [], []];
  for (const s of r.spread) kSpreadFields.forEach((field, j) => columns[j + 1].push(r.alive ? s[field] : null));
  charts.spread.setData(columns);
  const genes = r.alive ? `Genes now, ${Math.min(...r.spread.map(s => s.low))}..${Math.max(...r.spread.map(s => s.high))}`
                        : 'Genes now: no bug lives';
  setText(charts.spread.root.querySelector('.u-title'), genes);
  const legend = $('c-turns-now');
  if (legend.childElementCount === 0) {
    for (let k = 0; k < 6; ++k) {
      const item = document.createElement('span');
      item.innerHTML = `<span class="swatch" style="background:${palette.turnColour[k]}"></span><span></span>`;
      legend.append(item);
    }
  }
  for (let k = 0; k < 6; ++k)
    setText(legend.children[k].lastChild, r.alive ? `${palette.turnName[k]} ${r.turn[k].toFixed(3)} now` : palette.turnName[k]);
}

// The charts' data from the feed's arrays, when a sample has come (or the world moved);
// force: at once (after a click).
export function showCharts(feed, now, force) {
  const r = feed.readout;
  if (!charts) makeCharts();
  const recent = reader().read('recent', ['samples']), run = reader().read('run', ['buckets']);
  const key = [recent.first, recent.count, run.count, run.width, r.worldSerial, r.tick, overlaySerial()].join();
  if (key === chartKey || (!force && now - lastChartMs < kChartEveryMs[pacing(feed)])) return;
  chartKey = key;
  lastChartMs = now;
  readMarks();
  showHistory(recent, run);
  showNow(r);
}

// A new screen: the charts are drawn afresh.
export function forgetCharts() { chartKey = ''; }

// What each chart was given, as plain arrays: [x, series...].
export const chartData = () => (charts ? Object.fromEntries(Object.entries(charts).map(([name, u]) =>
  [name, u.data.map(column => Array.from(column))])) : null);
// What each chart drew of its marks: {name: {x, y, xRange, yRange}}.
state.marks = () => (charts ? drawnMarks(charts) : null);
