// Record film in the browser: the screen as a WebM film (MediaRecorder),
// every emulated pixel drawn by nearest neighbour at 4:3, downloaded when it
// stops; and Follow, which keeps the inspected bug in a zoomed view until a
// drag lets it go.
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { after, before, test } = require('node:test');
const web = require('./lib.js');

let browser;
before(async () => { browser = await web.startBrowser('film'); });
after(async () => {
  await browser.close();
  assert.deepEqual(browser.errors, [], 'the page threw, or asked for what the site does not have');
});

const lively = { seed: 3, adapter: 'vga', bugs: 20, standard: 50, multiplier: 10, rate: 100, new: 20 };
const sleep = ms => new Promise(resolve => setTimeout(resolve, ms));

test('RecordFilmDownloadsAWebmFilmOfTheScreenWithSharpPixels', async () => {
  const page = await browser.open('?' + web.addressOf({ ...lively, tps: 300 }));
  const from = await web.waitWorld(page, 100);
  await web.click(page, 'film');
  assert.equal(await page.$eval('#film', b => b.textContent), 'Stop film');
  assert.match(await page.$eval('#said', e => e.textContent), /^recording the film vantrel-seed3-tick\d+\.webm \(1400x1050\)$/);
  // Every pixel of the film's canvas is the screen's pixel it stands for: nearest neighbour, no blend.
  await web.click(page, 'hold');
  await web.waitFor(page, 'the world held', () => window.vantrel.panel()?.controls.paused);
  await sleep(web.seconds(0.2));
  const sharp = await page.evaluate(() => window.vantrel.filmSharpness());
  assert.equal(sharp.off, 0, `${sharp.off} of the film's ${sharp.pixels} pixels are blends`);
  await web.click(page, 'hold');
  await sleep(web.seconds(2.5));
  await web.click(page, 'film');
  await web.waitFor(page, 'the film made', () => window.vantrel.film !== null);
  const film = (await web.pageState(page)).film;
  assert.match(film.name, /^vantrel-seed3-tick\d+\.webm$/);
  assert.ok(Number(/tick(\d+)/.exec(film.name)[1]) >= from.tick, film.name);
  // A frame for every frame the screen showed: some 25 a second, and on a
  // loaded two-core machine still more than 8.
  assert.ok(film.frames >= 20, `${film.frames} frames in 2.5 s at 300 ticks/s`);
  assert.deepEqual([film.width, film.height], [1400, 1050], 'not 4:3 at three rows a pixel');
  assert.equal(await page.$eval('#film', b => b.textContent), 'Record film');

  const file = await web.download(browser, film.name);
  const bytes = fs.readFileSync(file);
  assert.equal(bytes.length, film.bytes);
  assert.equal(bytes.readUInt32BE(0), 0x1a45dfa3, 'no EBML header: not a WebM file');
  assert.ok(bytes.includes(Buffer.from('webm')), 'no webm doc type');

  // The browser plays it back: a frame of the film is the screen's, mostly
  // the world's own colours (the film's codec blurs their edges a little).
  const shown = await page.evaluate(async base64 => {
    const data = Uint8Array.from(atob(base64), c => c.charCodeAt(0));
    const video = document.createElement('video');
    video.muted = true;
    video.src = URL.createObjectURL(new Blob([data], { type: 'video/webm' }));
    await new Promise((resolve, reject) => { video.onloadeddata = resolve; video.onerror = () => reject(video.error); });
    // A frame a second into the film.
    await video.play();
    await new Promise(resolve => { const look = () => (video.currentTime >= 1 ? resolve() : setTimeout(look, 20)); look(); });
    video.pause();
    const canvas = document.createElement('canvas');
    canvas.width = video.videoWidth;
    canvas.height = video.videoHeight;
    const context = canvas.getContext('2d');
    context.drawImage(video, 0, 0);
    const pixels = context.getImageData(0, 0, canvas.width, canvas.height).data;
    // Each pixel near one of the world's colours (the film's codec blurs a little), most of them food's.
    const near = (i, [r, g, b]) => Math.abs(pixels[i] - r) + Math.abs(pixels[i + 1] - g) + Math.abs(pixels[i + 2] - b) < 90;
    let food = 0, world = 0;
    for (let i = 0; i < pixels.length; i += 4) {
      if (near(i, [170, 0, 170])) ++food;
      if (near(i, [170, 0, 170]) || near(i, [0, 0, 0]) || near(i, [0, 170, 170])) ++world;
    }
    return { width: video.videoWidth, height: video.videoHeight, share: world / (pixels.length / 4), food,
             frame: canvas.toDataURL('image/png') };
  }, bytes.toString('base64'));
  fs.writeFileSync(path.join(browser.art, 'film-frame.png'), Buffer.from(shown.frame.split(',')[1], 'base64'));
  delete shown.frame;
  assert.deepEqual([shown.width, shown.height], [1400, 1050]);
  assert.ok(shown.food > 10000 && shown.share > 0.6, `the film's first frame is no screen of the world: ${JSON.stringify(shown)}`);
  await page.close();
});

// The inspected bug's centre on the canvas, and the canvas's size.
const bugOnCanvas = page => page.evaluate(() => {
  const i = window.vantrel.panel().inspected, v = window.vantrel.view(), screen = document.getElementById('screen');
  return { x: v.x + (i.x + 0.5) * v.zoom, y: v.y + (i.y + 0.5) * v.zoom, width: screen.width, height: screen.height,
           view: v, alive: i.alive };
});

test('FollowKeepsTheInspectedBugInAZoomedViewUntilADragLetsItGo', async () => {
  const tick = 500;
  const page = await browser.open('?' + web.addressOf({ ...lively, tick }));
  await web.waitWorld(page, tick);
  const dump = web.labDump([...web.flagsOf(lively), '--ticks', String(tick)]);
  const bugs = dump.split('\n').filter(line => line.startsWith('bug ')).map(line => line.split(' ').slice(2, 4).map(Number));
  const slot = bugs.findIndex(([x, y]) => x > 200 && x < 440 && y > 100 && y < 250) + 1;
  assert.ok(slot > 0, 'no bug near the middle');
  const client = await page.evaluate(([ex, ey]) => {
    const box = document.getElementById('screen').getBoundingClientRect();
    return [box.left + (ex + 0.5) * box.width / 640, box.top + (ey + 0.5) * box.height / 350];
  }, bugs[slot - 1]);
  await page.mouse.click(...client);
  await web.waitFor(page, 'the bug inspected', s => window.vantrel.panel()?.inspected.slot === s, slot);
  for (let i = 0; i < 4; ++i) await page.mouse.wheel({ deltaY: -100 });
  const zoom = (await page.evaluate(() => window.vantrel.view())).zoom;
  assert.ok(zoom >= 4, `zoom ${zoom}`);
  assert.equal(await page.$eval('#follow', box => box.checked), true);

  // The world at the watch pace: the bug walks, and the view keeps it in its middle half.
  await web.click(page, 'watch');
  await web.click(page, 'hold');
  let moved = false;
  const first = await bugOnCanvas(page);
  for (let k = 0; k < 20; ++k) {
    await sleep(web.seconds(0.15));
    const at = await bugOnCanvas(page);
    if (!at.alive) break;
    moved ||= at.view.x !== first.view.x || at.view.y !== first.view.y;
    // A frame's step may carry it past the margin before the view catches up: two steps of slack.
    const slack = 4 * zoom;
    assert.ok(at.x >= at.width / 4 - slack && at.x <= at.width * 3 / 4 + slack &&
              at.y >= at.height / 4 - slack && at.y <= at.height * 3 / 4 + slack,
              `the bug left the view's middle: ${JSON.stringify(at)}`);
  }
  assert.ok(moved, 'the view never moved with the bug');

  // A drag pans away and lets the bug go: the view no longer moves by itself.
  const box = await page.evaluate(() => { const r = document.getElementById('screen').getBoundingClientRect(); return [r.left, r.top, r.width, r.height]; });
  await page.mouse.move(box[0] + box[2] / 2, box[1] + box[3] / 2);
  await page.mouse.down();
  await page.mouse.move(box[0] + box[2] / 2 + 60, box[1] + box[3] / 2 + 40, { steps: 5 });
  await page.mouse.up();
  assert.equal(await page.$eval('#follow', b => b.checked), false, 'the drag left Follow on');
  const panned = await page.evaluate(() => window.vantrel.view());
  await sleep(web.seconds(1));
  assert.deepEqual(await page.evaluate(() => window.vantrel.view()), panned, 'the view moved after the drag');
  // Follow again: the view comes back to the bug.
  await page.$eval('#follow', b => b.click());
  await sleep(web.seconds(0.5));
  const again = await bugOnCanvas(page);
  if (again.alive) assert.ok(again.x >= again.width / 4 - 4 * zoom && again.x <= again.width * 3 / 4 + 4 * zoom,
                             `Follow did not bring the bug back: ${JSON.stringify(again)}`);
  await page.close();
});
