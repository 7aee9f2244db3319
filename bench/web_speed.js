// The web edition's speed against the native lab on the lively world, measured
// in the browser in turns with the native runs so that both see the same load,
// and over the same ticks, since the lively world's ticks cost more as its
// population grows: the page's lab run (ticks only) and the world on the canvas
// at full speed, shown with its panel beside it, both refreshed as the page
// does (from its first ticks to the last, timed in the page). Native runs at
// its default level of code (the best the CPU has), at VANTREL_CPU=plain, the
// level of the web edition's portable code, and at VANTREL_CPU=sse2, the level
// its WebAssembly SIMD kernels are mapped from (the most that 128-bit vectors
// can give); each ratio says which level it is against. The link to a moment
// at the last tick runs there headless too, keeping the history and the
// timeline on the way: its run-up is timed against the page's lab run, round
// by round. Prints medians.
// Usage: bench/web_speed.sh [BUILD_DIR] [ROUNDS]
'use strict';

const childProcess = require('node:child_process');
const path = require('node:path');
const web = require('../tests/web/lib.js');

const rounds = Number(process.argv[2] || 9);
const ticks = 2000000;
const world = { seed: 3, adapter: 'vga', bugs: 20, standard: 50, multiplier: 10, rate: 100, new: 20, ticks };
const flags = Object.entries(world).flatMap(([name, value]) => ['--' + name, String(value)]);
const median = values => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

function nativeRate(level) {
  const env = { ...process.env };
  if (level === 'default') delete env.VANTREL_CPU;
  else env.VANTREL_CPU = level;
  const start = process.hrtime.bigint();
  const run = childProcess.spawnSync(path.join(process.env.VANTREL_BIN, 'vantrel-lab'), [...flags, '--dump'], { env });
  if (run.status !== 0) throw new Error('vantrel-lab failed: ' + run.stderr);
  return ticks / (Number(process.hrtime.bigint() - start) / 1e9);
}

async function labRate(browser) {
  const page = await browser.open('?' + new URLSearchParams(world));
  await web.waitFor(page, 'the lab run', () => window.vantrel.phase === 'ended', undefined, 240);
  const { lab } = await web.pageState(page);
  await page.close();
  return lab.ticks / lab.seconds;
}

// The run-up to a link's moment at the last tick, which keeps the history and
// the snapshots on the way, as the page times it.
async function momentRate(browser) {
  const answers = Object.entries(world).filter(([name]) => name !== 'ticks');
  const page = await browser.open('?' + new URLSearchParams([...answers, ['tick', String(ticks)]]));
  await web.waitFor(page, 'the moment', () => window.vantrel.moment !== null, undefined, 240);
  const { moment } = await web.pageState(page);
  await page.close();
  return moment.ticks / moment.seconds;
}

// Ticks per second on the canvas, timed in the page from the first tick it
// sees to the last, with the panel shown beside the world and updating.
async function pageRate(browser) {
  const answers = Object.entries(world).filter(([name]) => name !== 'ticks');
  const page = await browser.open('?' + new URLSearchParams(answers));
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
  }), ticks);
  const timed = await page.evaluate(() => window.timed);
  await page.close();
  return (timed.toTick - timed.fromTick) / ((timed.to - timed.from) / 1000);
}

(async () => {
  const browser = await web.startBrowser('speed');
  const native = [], plain = [], sse2 = [], lab = [], interactive = [], moment = [], momentOverLab = [];
  try {
    for (let i = 0; i < rounds; ++i) {
      native.push(nativeRate('default'));
      plain.push(nativeRate('plain'));
      sse2.push(nativeRate('sse2'));
      lab.push(await labRate(browser));
      moment.push(await momentRate(browser));
      momentOverLab.push(moment[moment.length - 1] / lab[lab.length - 1]);
      interactive.push(await pageRate(browser));
    }
  } finally {
    await browser.close();
  }
  const [n, p, v] = [median(native), median(plain), median(sse2)];
  const percent = (rates, against) => `${(100 * median(rates) / against).toFixed(0)}%`.padStart(4);
  const line = (name, rates) => `${name.padEnd(40)} ${Math.round(median(rates)).toString().padStart(8)} ticks/s` +
    ([native, plain, sse2].includes(rates) ? ''
      : `  ${percent(rates, p)} of native plain, ${percent(rates, n)} of native default (${percent(rates, v).trim()} of sse2)`);
  console.log(`lively world (${flags.slice(0, -2).join(' ')}), ${ticks} ticks, median of ${rounds} rounds:`);
  console.log(line('native vantrel-lab, default level', native));
  console.log(line('native vantrel-lab, VANTREL_CPU=plain', plain));
  console.log(line('native vantrel-lab, VANTREL_CPU=sse2', sse2));
  console.log(line('browser, the page\'s lab run', lab));
  console.log(line('browser, the world on the canvas, panel', interactive));
  console.log(line('browser, the run-up to a link\'s moment', moment));
  console.log(`the run-up to a moment against the page's lab run: ${median(momentOverLab).toFixed(2)}x (median of ratios)`);
})().catch(error => { console.error(error); process.exit(1); });
