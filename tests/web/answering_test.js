// The page answers at every moment: while a world runs at full speed on the
// canvas, in its crowded regimes too, and while a lab run goes, the page gets
// its turns often enough that a timer it set runs within 100 ms. The probe is
// a chain of timers in the page, each noting how long it waited for its turn
// (the browser runs a timer only between the program's stretches of ticks).
'use strict';

const assert = require('node:assert/strict');
const { after, before, test } = require('node:test');
const web = require('./lib.js');

const kMostMs = 100;

let browser;
before(async () => { browser = await web.startBrowser('answering'); });
after(async () => {
  await browser.close();
  assert.deepEqual(browser.errors, [], 'the page threw');
});

// Installed before the page's own modules: once the program has started (its
// screen open, or its lab run begun) the chain notes the longest wait between
// two of its timers, the one that spans the program's start included, and
// the world's tick after it.
function installProbe() {
  const probe = { longest: 0, tick: 0, turns: 0 };
  window.probe = probe;
  let last = performance.now();
  const turn = () => {
    const now = performance.now();
    const phase = window.vantrel && window.vantrel.phase;
    if (phase === 'graphics' || phase === 'lab') {
      probe.turns += 1;
      if (now - last > probe.longest) {
        const world = phase === 'graphics' ? window.vantrel.worldState() : null;
        Object.assign(probe, { longest: now - last, tick: world ? world.tick : 0 });
      }
    }
    last = now;
    setTimeout(turn, 0);
  };
  setTimeout(turn, 0);
}

const openProbed = query => browser.open('?' + query, installProbe);

const worlds = {
  lively: { seed: 3, adapter: 'vga', bugs: 20, standard: 50, multiplier: 10, rate: 100, new: 20 },
  heavy: { seed: 1, adapter: 'vga', bugs: 10, standard: 50, multiplier: 10, rate: 100, new: 10 },
  fullscreen: { seed: 1, adapter: 'vga', bugs: 1, standard: 100, multiplier: 49, rate: 100, new: 1 },
};

test('AWorldAtFullSpeedLeavesThePageAnsweringWithin100Ms', async () => {
  for (const [name, world] of Object.entries(worlds)) {
    const page = await openProbed(web.addressOf(world));
    await web.waitWorld(page, 1, 60);
    // Some seconds of the world, the crowded ones past the point where the
    // search for an empty spot takes most of a tick.
    const from = (await web.worldState(page)).tick;
    await new Promise(resolve => setTimeout(resolve, 3000));
    const probe = await page.evaluate(() => window.probe);
    const to = (await web.worldState(page)).tick;
    await page.close();
    assert.ok(to > from + 500, `${name}: the world ran from tick ${from} to ${to} only`);
    assert.ok(probe.turns > 20, `${name}: the page had ${probe.turns} turns`);
    assert.ok(probe.longest <= kMostMs,
              `${name}: the page did not answer for ${probe.longest.toFixed(0)} ms (by tick ${probe.tick})`);
  }
});

test('ALabRunOfACrowdedWorldLeavesThePageAnsweringWithin100Ms', async () => {
  const page = await openProbed(web.addressOf({ ...worlds.heavy, ticks: 3000 }));
  await web.waitFor(page, 'the lab run\'s end', () => window.vantrel.phase === 'ended', undefined, 120);
  const probe = await page.evaluate(() => window.probe);
  const { exitCode } = await web.pageState(page);
  await page.close();
  assert.equal(exitCode, 0);
  assert.ok(probe.longest <= kMostMs, `the page did not answer for ${probe.longest.toFixed(0)} ms`);
});
