// Links that carry a world: the seed, the adapter, the pace and every answer,
// so that opening one starts the world with no typing; a link to a moment runs
// it headless to that tick and shows it held there; and the native lab, run
// with the same settings, gives the very same world.
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { after, before, test } = require('node:test');
const web = require('./lib.js');

let browser;
before(async () => { browser = await web.startBrowser('links'); });
after(async () => {
  await browser.close();
  assert.deepEqual(browser.errors, [], 'the page threw, or asked for what the site does not have');
});

const sleep = ms => new Promise(resolve => setTimeout(resolve, ms));

test('ALinkWithTheAnswersStartsTheWorldWithoutTyping', async () => {
  const worlds = [
    { seed: 3, adapter: 'vga', bugs: 20, standard: 50, multiplier: 10, rate: 100, new: 20 },
    { seed: 8, adapter: 'cga', bugs: 40, standard: 10, multiplier: 3, rate: 30, restart: 'yes' },
  ];
  for (const world of worlds) {
    const page = await browser.open('?' + web.addressOf({ ...world, tps: 3000 }));
    await web.waitWorld(page, 500);
    assert.equal(await web.consoleText(page), '', 'the page asked something');
    assert.equal((await web.pageState(page)).held, false);
    // Read between two ticks, wherever the world has come to.
    const dump = await web.pageDump(page);
    assert.equal(dump, web.labDump([...web.flagsOf(world), '--ticks', String(web.dumpTick(dump))]),
                 `the page's world differs from vantrel-lab ${web.flagsOf(world).join(' ')}`);
    // The page's link is the address again, in the page's order.
    await web.waitFor(page, 'the link to this world', () => !document.getElementById('share').hidden);
    const { seed, adapter, bugs, standard, multiplier, rate } = world;
    const ending = world.restart ? { restart: 'yes' } : { new: world.new };
    assert.equal(await page.$eval('#share', a => a.getAttribute('href')),
                 '?' + web.addressOf({ seed, adapter, tps: 3000, bugs, standard, multiplier, rate, ...ending }));
    await page.close();
  }
});

test('ALinkToAMomentShowsTheWorldHeldAtThatTick', async () => {
  const world = { seed: 7, adapter: 'cga', bugs: 30, standard: 40, multiplier: 20, rate: 50, new: 10 };
  const tick = 400000;  // far enough for the page to tell its progress more than once
  const page = await browser.open('?' + web.addressOf({ ...world, tick }));
  // Headless on the way: the page says how far it is, and shows no screen yet.
  const seen = [];
  for (;;) {
    const now = await page.evaluate(() => ({
      phase: window.vantrel.phase, runUp: window.vantrel.runUp, status: document.getElementById('status').textContent,
      screen: getComputedStyle(document.getElementById('screen-box')).display,
    }));
    if (now.phase !== 'loading' && now.runUp === null) break;
    const at = new RegExp(`^Running the world to tick ${tick}: tick (\\d+)…$`).exec(now.status);
    if (at) {
      seen.push(Number(at[1]));
      assert.equal(now.screen, 'none', `the screen shows at tick ${at[1]} on the way`);
    }
    assert.ok(seen.length < 2000, 'the run to the moment does not end');
    await sleep(20);
  }
  assert.ok(seen.length >= 1 && seen[seen.length - 1] > seen[0], `progress seen: ${seen}`);
  const state = await web.waitWorld(page, tick);
  assert.equal(state.tick, tick);
  assert.equal((await web.pageState(page)).held, true);
  assert.match(await web.statusText(page), new RegExp(`^Paused at tick ${tick}`));
  assert.equal(await page.$eval('#hold', b => b.textContent), 'Resume');
  const [width, height] = await page.$eval('#screen', c => [c.clientWidth, c.clientHeight]);
  assert.ok(height >= 200 && Math.abs(width * 3 - height * 4) <= 4, `the canvas is ${width}x${height}`);
  const flags = [...web.flagsOf(world), '--ticks', String(tick)];
  assert.equal(await web.pageDump(page), web.labDump(flags));
  await sleep(300);
  assert.equal((await web.worldState(page)).tick, tick, 'the held world ran on');

  // What is shown, and what Screenshot downloads, is the lab's picture of that tick.
  const png = path.join(browser.art, `lab-${tick}.png`);
  assert.equal(web.lab([...flags, '--png', png]).status, 0);
  const shown = await web.nativeFrame(page, browser.art, 'shown');
  assert.equal(web.screen('changed', shown, png), '0', 'the canvas shows another picture than the lab');
  await web.click(page, 'screenshot');
  const shot = await web.download(browser, `vantrel-seed7-tick${tick}.png`);
  assert.deepEqual(web.pngSize(shot), [320, 200]);
  assert.equal(web.screen('changed', shot, png), '0', 'the screenshot differs from the lab\'s --png');

  // Resume lets the world go on from there.
  await web.click(page, 'hold');
  await web.waitWorld(page, tick + 100);
  await page.close();
});

test('TheMomentLinkOfATypedWorldOpensTheSameWorld', async () => {
  const page = await browser.open('?seed=5&tps=4000');
  await web.dialog(page, [25, 60, 5, 80, 'y']);
  await web.waitWorld(page, 1000);
  await web.click(page, 'hold');
  await web.waitFor(page, 'the link to this moment', () =>
    /&tick=\d+$/.test(document.getElementById('moment').getAttribute('href')) && window.vantrel.held);
  const moment = await page.$eval('#moment', a => a.getAttribute('href'));
  const dump = await web.pageDump(page);
  assert.equal(moment, `?seed=5&adapter=vga&tps=4000&bugs=25&standard=60&multiplier=5&rate=80&restart=yes&tick=${web.dumpTick(dump)}`);
  await page.close();

  const again = await browser.open(moment);
  await web.waitWorld(again, web.dumpTick(dump));
  assert.equal(await web.pageDump(again), dump);
  await again.close();
});

test('AWorldChangedLiveIsOfferedASaveInsteadOfALink', async () => {
  const page = await browser.open('?' + web.addressOf({ seed: 2, bugs: 5, standard: 5, multiplier: 5, rate: 5, new: 5, tps: 100 }));
  await web.waitWorld(page);
  await web.waitFor(page, 'the links', () => !document.getElementById('share').hidden);
  // The rate one up from the panel, applied from the next tick.
  await page.$eval('#steer .stepper[data-name="rate"] button:nth-of-type(3)', b => b.click());
  await web.click(page, 'apply');
  await web.waitFor(page, 'the change in force', () => window.vantrel.panel()?.readout.rate === 6);
  await web.waitFor(page, 'the links withdrawn', () => document.getElementById('share').hidden);
  const shown = await page.evaluate(() => ({
    share: document.getElementById('share').hidden, moment: document.getElementById('moment').hidden,
    said: document.getElementById('unlinkable').textContent,
    offered: document.getElementById('save').classList.contains('offered'),
  }));
  assert.deepEqual(shown, {
    share: true, moment: true, offered: true,
    said: 'This world was changed while it ran, so no link can carry it: Save world keeps it.',
  });

  // Taken back to the tick before the change, the world is the straight run
  // of its answers again: linked, and the link to the moment makes that world.
  await web.click(page, 'hold');
  await web.waitFor(page, 'the world held', () => window.vantrel.held && window.vantrel.panel()?.controls.paused);
  const change = (await page.evaluate(() => window.vantrel.panel())).timeline.changes[0].tick;
  assert.ok(change > 0, `the change was made at tick ${change}`);
  await page.evaluate(value => {
    const slider = document.getElementById('t-slider');
    slider.value = String(value);
    slider.dispatchEvent(new Event('input'));
    slider.dispatchEvent(new Event('change'));
  }, change - 1);
  await web.waitFor(page, 'the world before the change', t => window.vantrel.worldState()?.tick === t, change - 1);
  await web.waitFor(page, 'the links offered again', () => !document.getElementById('moment').hidden);
  const moment = await page.$eval('#moment', a => a.getAttribute('href'));
  assert.match(moment, new RegExp(`[?&]rate=5&new=5&tick=${change - 1}$`));
  const world = { seed: 2, adapter: 'vga', bugs: 5, standard: 5, multiplier: 5, rate: 5, new: 5 };
  assert.equal(await web.pageDump(page), web.labDump([...web.flagsOf(world), '--ticks', String(change - 1)]));
  // At the change's own tick the change is in force: no link again.
  await page.$eval('#timeline .jumps button[data-by="1"]', b => b.click());
  await web.waitFor(page, 'the world at the change', t => window.vantrel.worldState()?.tick === t, change);
  await web.waitFor(page, 'the links withdrawn again', () => document.getElementById('moment').hidden);
  await page.close();
});

test('TheTabAnswersWhileAHeavyWorldRuns', async () => {
  // Most ticks of this world cost the browser milliseconds each.
  const heavy = { seed: 1, bugs: 10, standard: 50, multiplier: 10, rate: 100, new: 10 };
  for (const query of [web.addressOf(heavy), web.addressOf({ ...heavy, ticks: 1000000 })]) {
    const page = await browser.open('?' + query);
    await web.waitFor(page, 'the heavy world running', () =>
      (window.vantrel.phase === 'graphics' && window.vantrel.frames > 1) ||
      /^Running: tick/.test(document.getElementById('status').textContent));
    const longest = await page.evaluate(() => new Promise(resolve => {
      let last = performance.now(), gap = 0;
      const timer = setInterval(() => { const now = performance.now(); gap = Math.max(gap, now - last); last = now; }, 5);
      setTimeout(() => { clearInterval(timer); resolve(gap); }, 2000);
    }));
    fs.appendFileSync(path.join(browser.art, 'gaps.txt'), `${query}: ${longest.toFixed(1)} ms\n`);
    assert.ok(longest < web.seconds(0.1), `${query}: the page's timers waited ${longest.toFixed(0)} ms`);
    await page.close();
  }
});
