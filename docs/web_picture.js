// Makes web/screenshot.png and docs/web-branches.png anew: the web edition in
// Debian's headless chromium with its panel and its charts beside it, on the
// world of the README's link (seed 3, answers 20 50 10 100 n 20). The first
// run at full speed past tick 30,000, taken back along the timeline to tick
// 20,000, held there with a bug inspected; the second opened at its moment
// 30,000, taken back to tick 4,000, the standard set to 100 there (a second
// branch, run to tick 30,000 too, the world's own run overlaid on the
// charts), and the New world form open: its panel alone. Run by docs/make_pictures.sh.
// Usage: node docs/web_picture.js OUTPUT.png BRANCHES.png   (with NODE_PATH, VANTREL_WEB_SITE and VANTREL_BIN set)
'use strict';

const path = require('node:path');
const web = require('../tests/web/lib.js');

const world = { seed: 3, adapter: 'vga', bugs: 20, standard: 50, multiplier: 10, rate: 100, new: 20 };
const output = path.resolve(process.argv[2] || 'screenshot.png');
const branchesOutput = path.resolve(process.argv[3] || 'web-branches.png');

const slideTo = (page, tick) => page.evaluate(value => {
  const slider = document.getElementById('t-slider');
  slider.value = String(value);
  slider.dispatchEvent(new Event('input'));
  slider.dispatchEvent(new Event('change'));
}, tick);
const heldAt = (page, tick) => web.waitFor(page, `tick ${tick}`, t => window.vantrel.worldState()?.tick === t &&
                                                  window.vantrel.panel()?.timeline.tick === t, tick, 60);

// Two branches side by side, the New world form open.
async function branches(browser) {
  const page = await browser.open('?' + web.addressOf({ ...world, tick: 30000 }));
  await page.setViewport({ width: 1800, height: 1250 });
  await heldAt(page, 30000);
  await slideTo(page, 4000);
  await heldAt(page, 4000);
  const standardPlusTen = '#steer .stepper[data-name="standard"] button:last-of-type';
  for (let i = 0; i < 5; ++i) await page.$eval(standardPlusTen, b => b.click());
  await web.click(page, 'apply');
  await web.waitFor(page, 'the second branch', () => window.vantrel.panel()?.branches.count === 2);
  await page.$eval('#run-to-tick', e => { e.value = '30000'; e.dispatchEvent(new Event('input')); });
  await web.click(page, 'run-to-start');
  await heldAt(page, 30000);
  await page.$eval('#world-form-box', d => { d.open = true; });
  await page.mouse.move(1790, 1240);
  await new Promise(resolve => setTimeout(resolve, 1500));
  const box = await page.$eval('#panel', e => { const r = e.getBoundingClientRect();
    return { x: r.left, y: r.top, width: r.width, height: r.height }; });
  await page.screenshot({ path: branchesOutput, clip: box });
  console.log(path.relative(process.cwd(), branchesOutput));
}

(async () => {
  const browser = await web.startBrowser('picture');
  try {
    const page = await browser.open('?' + web.addressOf(world));
    await page.setViewport({ width: 1800, height: 1000 });
    await web.waitWorld(page, 30000, 120);
    await web.click(page, 'hold');
    await web.waitFor(page, 'the world held', () => window.vantrel.panel()?.controls.paused);
    await page.evaluate(() => {
      const slider = document.getElementById('t-slider');
      slider.value = '20000';
      slider.dispatchEvent(new Event('input'));
      slider.dispatchEvent(new Event('change'));
    });
    await web.waitFor(page, 'tick 20000', () => window.vantrel.worldState()?.tick === 20000);
    // A bug standing alone, away from the edges, clicked on the picture.
    const dump = web.labDump([...web.flagsOf(world), '--ticks', '20000']);
    const bugs = dump.split('\n').filter(line => line.startsWith('bug ')).map(line => line.split(' ').slice(2, 4).map(Number));
    const alone = bugs.findIndex(([x, y], i) => x > 40 && x < 600 && y > 30 && y < 320 &&
      bugs.every(([u, v], j) => j === i || (x - u) ** 2 > 64 || (y - v) ** 2 > 64));
    const [x, y] = bugs[alone];
    const [cx, cy] = await page.evaluate((ex, ey) => {
      const box = document.getElementById('screen').getBoundingClientRect();
      return [box.left + (ex + 0.5) * box.width / 640, box.top + (ey + 0.5) * box.height / 350];
    }, x, y);
    await page.mouse.click(cx, cy);
    await web.waitFor(page, 'the bug inspected', slot => window.vantrel.panel()?.inspected.slot === slot, alone + 1);
    await page.mouse.move(cx, cy);
    await web.waitFor(page, 'the tip', () => !document.getElementById('tip').hidden);
    await new Promise(resolve => setTimeout(resolve, 600));
    await page.screenshot({ path: output });
    console.log(path.relative(process.cwd(), output));
    await page.close();
    await branches(browser);
  } finally {
    await browser.close();
  }
})().catch(error => { console.error(`web_picture: ${error.message || error}`); process.exit(1); });
