// The web edition's speed against the native lab on the lively world, measured
// in the browser in turns with the native runs so that both see the same load:
// the page's lab run (ticks only) and the interactive page (its ticks per second
// while it shows the world at 60 frames a second). Prints medians and ratios.
// Usage: bench/web_speed.sh [BUILD_DIR] [ROUNDS]
'use strict';

const childProcess = require('node:child_process');
const path = require('node:path');
const web = require('../tests/web/lib.js');

const rounds = Number(process.argv[2] || 5);
const ticks = 200000;
const world = { seed: 3, adapter: 'vga', bugs: 20, standard: 50, multiplier: 10, rate: 100, new: 20, ticks };
const flags = Object.entries(world).flatMap(([name, value]) => ['--' + name, String(value)]);
const median = values => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

function nativeRate() {
  const start = process.hrtime.bigint();
  const run = childProcess.spawnSync(path.join(process.env.VANTREL_BIN, 'vantrel-lab'), [...flags, '--dump']);
  if (run.status !== 0) throw new Error('vantrel-lab failed: ' + run.stderr);
  return ticks / (Number(process.hrtime.bigint() - start) / 1e9);
}

async function labRate(browser) {
  const page = await browser.open('?' + new URLSearchParams(world));
  await web.waitFor(page, 'the lab run', () => window.vantrel.phase === 'ended', undefined, 120);
  const { lab } = await web.pageState(page);
  await page.close();
  return lab.ticks / lab.seconds;
}

// The page's own count, read once a second for five seconds after two to settle.
async function pageRate(browser) {
  const page = await browser.open('?seed=3');
  await web.dialog(page, [20, 50, 10, 100, 'n', 20]);
  await new Promise(resolve => setTimeout(resolve, 2000));
  const rates = [];
  for (let i = 0; i < 5; ++i) {
    await new Promise(resolve => setTimeout(resolve, 1000));
    rates.push((await web.pageState(page)).rate);
  }
  await page.close();
  return median(rates);
}

(async () => {
  const browser = await web.startBrowser('speed');
  const native = [], lab = [], interactive = [];
  try {
    for (let i = 0; i < rounds; ++i) {
      native.push(nativeRate());
      lab.push(await labRate(browser));
      interactive.push(await pageRate(browser));
    }
  } finally {
    await browser.close();
  }
  const n = median(native);
  const line = (name, rates) => `${name.padEnd(34)} ${Math.round(median(rates)).toString().padStart(8)} ticks/s` +
    (rates === native ? '' : `  ${(100 * median(rates) / n).toFixed(0)}% of native`);
  console.log(`lively world, ${ticks} ticks, median of ${rounds} rounds:`);
  console.log(line('native vantrel-lab', native));
  console.log(line('browser, the page\'s lab run', lab));
  console.log(line('browser, the world on the canvas', interactive));
})().catch(error => { console.error(error); process.exit(1); });
