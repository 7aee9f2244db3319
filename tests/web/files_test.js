// World files in the browser: Save world downloads the file the desktop
// writes, which the native lab goes on from; a world saved natively opens in
// the page, from the file picker or dropped on it, and goes on as the lab goes
// on from it; a file that is no whole, valid world is refused in one line, the
// line vantrel-lab --load gives, and the world that ran goes on.
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { after, before, test } = require('node:test');
const web = require('./lib.js');

let browser;
before(async () => { browser = await web.startBrowser('files'); });
after(async () => {
  await browser.close();
  assert.deepEqual(browser.errors, [], 'the page threw, or asked for what the site does not have');
});

const lively = { seed: 3, adapter: 'vga', bugs: 20, standard: 50, multiplier: 10, rate: 100, new: 20 };

// A world file the native lab saved after ticks ticks.
function savedWorld(name, world, ticks) {
  const file = path.join(browser.art, name);
  const run = web.lab([...web.flagsOf(world), '--ticks', String(ticks), '--save', file]);
  assert.equal(run.status, 0, run.stderr);
  return file;
}

// Holds the world; its dump as it stands held.
async function holdAndDump(page) {
  await web.click(page, 'hold');
  await web.waitFor(page, 'the world held', () => window.vantrel.held);
  return web.pageDump(page);
}

async function dropFile(page, file) {
  const bytes = fs.readFileSync(file).toString('base64');
  await page.evaluate((name, base64) => {
    const data = Uint8Array.from(atob(base64), c => c.charCodeAt(0));
    const transfer = new DataTransfer();
    transfer.items.add(new File([data], name));
    for (const type of ['dragenter', 'dragover', 'drop'])
      document.body.dispatchEvent(new DragEvent(type, { dataTransfer: transfer, bubbles: true, cancelable: true }));
  }, path.basename(file), bytes);
}

test('SaveWorldDownloadsAFileTheLabGoesOnFrom', async () => {
  const page = await browser.open('?' + web.addressOf({ ...lively, tps: 3000 }));
  await web.waitWorld(page, 500);
  const dump = await holdAndDump(page);
  const tick = web.dumpTick(dump);
  await web.click(page, 'save');
  const file = await web.download(browser, `vantrel-seed3-tick${tick}.world`);
  assert.equal(await web.statusText(page), `The world is saved as vantrel-seed3-tick${tick}.world.`);
  assert.equal(web.labDump(['--load', file, '--ticks', '0']), dump);
  assert.equal(web.labDump(['--load', file, '--ticks', '700']),
               web.labDump([...web.flagsOf(lively), '--ticks', String(tick + 700)]));
  assert.equal((await web.worldState(page)).tick, tick, 'saving moved the held world on');
  await page.close();
});

test('AWorldSavedNativelyOpensInThePageFromThePickerOrDropped', async () => {
  const herc = { seed: 11, adapter: 'hercmono', bugs: 5, standard: 10, multiplier: 3, rate: 20, new: 5 };
  const hercFile = savedWorld('herc.world', herc, 3000);
  const page = await browser.open('?tps=2000');
  await web.waitFor(page, 'the dialog', q => document.getElementById('console').value.endsWith(q), web.kQuestions[0]);
  await (await page.$('#open')).uploadFile(hercFile);
  await web.waitWorld(page, 3100);
  assert.equal((await web.pageState(page)).caption, 'VANTREL - seed 11');
  const dump = await holdAndDump(page);
  assert.equal(dump, web.labDump(['--load', hercFile, '--ticks', String(web.dumpTick(dump) - 3000)]));
  // No link can carry a world from a file; Save world is offered instead.
  await web.waitFor(page, 'the page to say so', () => !document.getElementById('unlinkable').hidden);
  assert.deepEqual(await page.evaluate(() => [document.getElementById('share').hidden,
                                               document.getElementById('unlinkable').textContent]),
                   [true, 'This world came from a file, so no link can carry it: Save world keeps it.']);

  // Another, dropped on the page, takes its place.
  const cga = { seed: 4, adapter: 'cga', bugs: 30, standard: 20, multiplier: 20, rate: 60, restart: 'yes' };
  const cgaFile = savedWorld('cga.world', cga, 1000);
  await dropFile(page, cgaFile);
  await web.waitFor(page, 'the dropped world', () => window.vantrel.caption === 'VANTREL - seed 4');
  await web.waitWorld(page, 1100);
  const dropped = await holdAndDump(page);
  assert.equal(dropped, web.labDump(['--load', cgaFile, '--ticks', String(web.dumpTick(dropped) - 1000)]));
  await page.close();
});

test('ABadWorldFileIsRefusedInOneLineAndTheWorldGoesOn', async () => {
  const dir = path.join(browser.art, 'bad');
  fs.mkdirSync(dir);
  const good = fs.readFileSync(savedWorld('good.world', lively, 10));
  const flipped = Buffer.from(good);
  flipped[flipped.length >> 1] ^= 0x40;
  const files = {
    'cut.world': good.subarray(0, 2000),
    'notes.txt': Buffer.from('seed 3, answers 20 50 10 100 n 20\n'),
    'empty.world': Buffer.alloc(0),
    'flipped.world': flipped,
    'huge.world': Buffer.alloc(3 << 20),
  };
  const page = await browser.open('?' + web.addressOf({ ...lively, tps: 1000 }));
  await web.waitWorld(page);
  for (const [name, bytes] of Object.entries(files)) {
    const file = path.join(dir, name);
    fs.writeFileSync(file, bytes);
    // The line the native reader gives for the same file under the same name.
    const native = web.lab(['--load', name, '--ticks', '0'], { cwd: dir });
    assert.equal(native.status, 2, `vantrel-lab took ${name}`);
    const refusal = native.stderr.replace(/^vantrel-lab: /, '').replace(/\n$/, '');
    assert.ok(refusal.startsWith(name + ': ') && !refusal.includes('\n'), refusal);
    const before = (await web.worldState(page)).tick;
    await (await page.$('#open')).uploadFile(file);
    await web.waitFor(page, `the refusal of ${name}`, r => document.getElementById('status').textContent === r, refusal);
    const world = await web.waitWorld(page, before + 1);
    assert.equal(world.seed, 3, `${name} replaced the world`);
  }
  await page.close();
});
