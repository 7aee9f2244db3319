// The web edition's speed against the native lab, regime by regime (lively,
// heavy and fullscreen unless told), measured in the browser in turns with
// the native runs so that both see the same load, and over the same ticks: the
// page's lab run (ticks only) and the world on the canvas at full speed, shown
// with its panel beside it, both timed in the page (the canvas from its first
// ticks to the last). Native runs at its default level of code (the best the
// CPU has), at VANTREL_CPU=sse2, as wide as the page's wasm level (the most
// that 128-bit vectors give natively), and at VANTREL_CPU=plain. Prints each
// rate's median and range, and the medians and ranges of the rounds' ratios,
// each naming the level it is against. The link to a moment at the last tick
// runs there headless too, keeping the history and the timeline on the way:
// its run-up is timed against the page's lab run, round by round.
// Usage: bench/web_speed.sh [BUILD_DIR] [ROUNDS] [REGIME...]
'use strict';

const childProcess = require('node:child_process');
const path = require('node:path');
const web = require('../tests/web/lib.js');

// As bench/regimes.sh runs them, lively for ten times as many ticks. The
// canvas is timed only where the page's look at the last tick comes soon
// after it: heavy's last ticks are fast (its crowded part ends some 1,600
// ticks before), and the world on the canvas is far past them by the next look.
const kRegimes = {
  lively: { seed: 3, adapter: 'vga', bugs: 20, standard: 50, multiplier: 10, rate: 100, new: 20, ticks: 2000000 },
  heavy: { seed: 1, adapter: 'vga', bugs: 10, standard: 50, multiplier: 10, rate: 100, new: 10, ticks: 3000, labOnly: true },
  crowd100: { seed: 5, adapter: 'vga', bugs: 100, standard: 100, multiplier: 49, rate: 100, new: 100, ticks: 200000 },
  big1024: { seed: 7, adapter: 'ibm8514', bugs: 50, standard: 60, multiplier: 20, rate: 100, new: 50, ticks: 200000 },
  cgamixed: { seed: 9, adapter: 'cga', bugs: 20, standard: 50, multiplier: 10, rate: 100, new: 20, ticks: 200000 },
  fullscreen: { seed: 1, adapter: 'vga', bugs: 1, standard: 100, multiplier: 49, rate: 100, new: 1, ticks: 500 },
};

const rounds = Number(process.argv[2] || 9);
const names = process.argv.length > 3 ? process.argv.slice(3) : ['lively', 'heavy', 'fullscreen'];
if (!Number.isInteger(rounds) || rounds < 1) {
  console.error(`web_speed.sh: ROUNDS must be a whole number above 0, not '${process.argv[2]}'`);
  process.exit(2);
}
for (const name of names) {
  if (!(name in kRegimes)) {
    console.error(`web_speed.sh: no regime '${name}' (${Object.keys(kRegimes).join(', ')})`);
    process.exit(2);
  }
}

const settingsOf = world => Object.entries(world).filter(([name]) => name !== 'labOnly');
const flagsOf = world => settingsOf(world).flatMap(([name, value]) => ['--' + name, String(value)]);
const addressOf = world => new URLSearchParams(settingsOf(world).map(([name, value]) => [name, String(value)]));
const sorted = values => [...values].sort((a, b) => a - b);
const median = values => sorted(values)[Math.floor(values.length / 2)];

function nativeRate(world, level) {
  const env = { ...process.env };
  if (level === 'default') delete env.VANTREL_CPU;
  else env.VANTREL_CPU = level;
  const start = process.hrtime.bigint();
  const run = childProcess.spawnSync(path.join(process.env.VANTREL_BIN, 'vantrel-lab'), [...flagsOf(world), '--dump'],
                                     { env });
  if (run.status !== 0) throw new Error('vantrel-lab failed: ' + run.stderr);
  return world.ticks / (Number(process.hrtime.bigint() - start) / 1e9);
}

async function labRate(browser, world) {
  const page = await browser.open('?' + addressOf(world));
  await web.waitFor(page, 'the lab run', () => window.vantrel.phase === 'ended', undefined, 240);
  const { lab } = await web.pageState(page);
  await page.close();
  return lab.ticks / lab.seconds;
}

// The run-up to a link's moment at the last tick, which keeps the history and
// the snapshots on the way, as the page times it.
async function momentRate(browser, world) {
  const answers = Object.fromEntries(Object.entries(world).filter(([name]) => name !== 'ticks'));
  const page = await browser.open('?' + addressOf({ ...answers, tick: world.ticks }));
  await web.waitFor(page, 'the moment', () => window.vantrel.moment !== null, undefined, 240);
  const { moment } = await web.pageState(page);
  await page.close();
  return moment.ticks / moment.seconds;
}

// Ticks per second on the canvas, timed in the page from the first tick it
// sees to the last, with the panel shown beside the world and updating.
async function pageRate(browser, world) {
  const answers = Object.fromEntries(Object.entries(world).filter(([name]) => name !== 'ticks'));
  const page = await browser.open('?' + addressOf(answers));
  await web.waitWorld(page, 1, 60);
  const panel = await page.evaluate(() => getComputedStyle(document.getElementById('panel')).display !== 'none' &&
                                          window.vantrel.panel() !== null);
  if (!panel) throw new Error('the panel is not shown');
  // Looked at in each of the browser's turns, which come between ticks.
  await page.evaluate(last => new Promise(resolve => {
    const look = () => {
      const tick = window.vantrel.worldState().tick;
      const now = performance.now();
      window.timed ??= { fromTick: tick, from: now };
      if (tick < last) { setTimeout(look, 0); return; }
      Object.assign(window.timed, { toTick: tick, to: now });
      resolve();
    };
    look();
  }), world.ticks);
  const timed = await page.evaluate(() => window.timed);
  await page.close();
  return (timed.toTick - timed.fromTick) / ((timed.to - timed.from) / 1000);
}

const kLevels = ['default', 'sse2', 'plain'];
const kPage = {
  lab: 'browser, the page\'s lab run', canvas: 'browser, the world on the canvas, panel',
  moment: 'browser, the run-up to a link\'s moment',
};

function report(name, runs) {
  const world = kRegimes[name];
  const range = values => `${Math.round(sorted(values)[0])}..${Math.round(sorted(values).at(-1))}`;
  console.log(`${name} (${flagsOf(world).join(' ')}), median of ${rounds} rounds [range]:`);
  for (const level of kLevels) {
    const label = level === 'default' ? 'native vantrel-lab, default level' : `native vantrel-lab, VANTREL_CPU=${level}`;
    console.log(`  ${label.padEnd(40)} ${String(Math.round(median(runs[level]))).padStart(8)} ticks/s [${range(runs[level])}]`);
  }
  for (const [kind, label] of Object.entries(kPage)) {
    if (runs[kind].length === 0) continue;
    // Each round's ratio to the native runs of the same round.
    const share = level => {
      const ratios = runs[kind].map((rate, i) => (100 * rate) / runs[level][i]);
      return `${median(ratios).toFixed(0)}% [${sorted(ratios)[0].toFixed(0)}..${sorted(ratios).at(-1).toFixed(0)}] of ${level}`;
    };
    console.log(`  ${label.padEnd(40)} ${String(Math.round(median(runs[kind]))).padStart(8)} ticks/s [${range(runs[kind])}]`);
    console.log(`  ${''.padEnd(40)} ${kLevels.map(share).join(', ')}`);
  }
  if (runs.moment.length === 0) return;
  const overLab = runs.moment.map((rate, i) => rate / runs.lab[i]);
  console.log(`  the run-up to a moment against the page's lab run: ${median(overLab).toFixed(2)}x ` +
              `[${sorted(overLab)[0].toFixed(2)}..${sorted(overLab).at(-1).toFixed(2)}] (median of ratios)`);
}

(async () => {
  const browser = await web.startBrowser('speed');
  const runs = Object.fromEntries(names.map(name => [name, { default: [], sse2: [], plain: [], lab: [], canvas: [], moment: [] }]));
  try {
    for (let i = 0; i < rounds; ++i) {
      for (const name of names) {
        const world = kRegimes[name], of = runs[name];
        for (const level of kLevels) of[level].push(nativeRate(world, level));
        of.lab.push(await labRate(browser, world));
        if (world.labOnly) continue;
        of.canvas.push(await pageRate(browser, world));
        of.moment.push(await momentRate(browser, world));
      }
    }
  } finally {
    await browser.close();
  }
  for (const name of names) report(name, runs[name]);
})().catch(error => { console.error(error); process.exit(1); });
