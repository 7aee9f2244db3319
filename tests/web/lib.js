// Shared helpers for the browser tests: the web edition's folder served on
// 127.0.0.1, Debian's chromium driven headless through puppeteer-core (its
// downloads kept in the test's artifacts), the emulated screen read back with
// the desktop tests' screen reader, and the native lab to compare with. Every
// wait is bounded; WEB_TIMEOUT_SCALE stretches them all on a slow machine.
'use strict';

const assert = require('node:assert/strict');
const childProcess = require('node:child_process');
const fs = require('node:fs');
const http = require('node:http');
const os = require('node:os');
const path = require('node:path');
const puppeteer = require('puppeteer-core');

const source = process.env.VANTREL_SOURCE || path.resolve(__dirname, '../..');
const site = process.env.VANTREL_WEB_SITE;
const bin = process.env.VANTREL_BIN;
const artifacts = process.env.TEST_ARTIFACTS || path.join(os.tmpdir(), 'vantrel-test-artifacts', 'web');
const scale = Number(process.env.WEB_TIMEOUT_SCALE || 1);
const screenPy = path.join(source, 'tests/e2e/screen.py');
const font = path.join(source, 'platform/font8x8.cpp');

// VGA and the other 16-colour modes: food is colour 5, bugs colour 3, text colour 15.
const VGA_FOOD = 'AA00AA';
const VGA_BUG = '00AAAA';
const VGA_TEXT = 'FFFFFF';

function seconds(s) { return Math.ceil(s * 1000 * scale); }

// The browser is the system's, never one fetched for the tests.
function findChromium() {
  if (process.env.VANTREL_CHROMIUM) return process.env.VANTREL_CHROMIUM;
  for (const dir of (process.env.PATH || '').split(':')) {
    for (const name of ['chromium', 'chromium-browser']) {
      const candidate = path.join(dir, name);
      try {
        fs.accessSync(candidate, fs.constants.X_OK);
        return candidate;
      } catch { /* not here */ }
    }
  }
  throw new Error('no chromium on PATH (scripts/deps test installs it; VANTREL_CHROMIUM names another)');
}

const kTypes = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.css': 'text/css',
  '.wasm': 'application/wasm', '.png': 'image/png', '.svg': 'image/svg+xml',
};

// A static server for the folder, as any web host would serve it.
function serve(dir) {
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://host').pathname);
    const file = path.join(dir, name.endsWith('/') ? name + 'index.html' : name);
    if (!file.startsWith(dir + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404);
      response.end();
      return;
    }
    response.writeHead(200, { 'Content-Type': kTypes[path.extname(file)] || 'application/octet-stream' });
    fs.createReadStream(file).pipe(response);
  });
  return new Promise(resolve => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// The site served and a fresh headless browser; close() ends both. errors
// gathers what the pages threw and every request the site could not answer.
async function startBrowser(name) {
  assert.ok(site, 'VANTREL_WEB_SITE is not set (the folder of the built web edition)');
  assert.ok(fs.existsSync(path.join(site, 'vantrel.wasm')), `no web edition in ${site}`);
  const art = path.join(artifacts, name);
  fs.rmSync(art, { recursive: true, force: true });
  fs.mkdirSync(art, { recursive: true });
  const server = await serve(path.resolve(site));
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'vantrel-chromium-'));
  // A container's small /dev/shm must not crash the browser: --disable-dev-shm-usage.
  const args = ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
                '--disable-component-update', '--disable-sync', '--disable-dev-shm-usage',
                `--user-data-dir=${profile}`];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const downloads = path.join(art, 'downloads');
  fs.mkdirSync(downloads);
  const browser = await puppeteer.launch({
    executablePath: findChromium(), headless: true, args, defaultViewport: { width: 1024, height: 900 },
    timeout: seconds(30), downloadBehavior: { policy: 'allow', downloadPath: downloads },
    // A page that stops answering fails its test within a minute.
    protocolTimeout: seconds(60),
  });
  const base = `http://127.0.0.1:${server.address().port}/`;
  const errors = [];
  return {
    art, base, errors, downloads,
    // A new page at the site with the address's query; init, when given, runs
    // in it before any of the page's own scripts.
    async open(query, init) {
      const page = await browser.newPage();
      if (init) await page.evaluateOnNewDocument(init);
      page.on('pageerror', error => { if (error.name !== 'ExitStatus') errors.push(String(error)); });
      page.on('response', response => {
        if (response.status() >= 400) errors.push(`${response.status()} for ${response.url()}`);
      });
      page.setDefaultTimeout(seconds(20));
      await page.goto(base + query, { waitUntil: 'load' });
      return page;
    },
    async close() {
      await browser.close();
      server.close();
      fs.rmSync(profile, { recursive: true, force: true });
    },
  };
}

// The page's plain state: its phase, exit code, frames, caption, rate, lab run, run-up, hold and world.
const pageState = page => page.evaluate(() =>
  Object.fromEntries(Object.entries(window.vantrel).filter(([, value]) => typeof value !== 'function')));

async function waitFor(page, what, predicate, arg, timeout = 20) {
  try {
    await page.waitForFunction(predicate, { timeout: seconds(timeout), polling: 50 }, arg);
  } catch (error) {
    const state = await pageState(page).catch(() => ({}));
    const status = await page.$eval('#status', e => e.textContent).catch(() => '?');
    throw new Error(`waited in vain for ${what} (phase ${state.phase}, status "${status}")`);
  }
}

const consoleText = page => page.$eval('#console', e => e.value);
// One round trip to a busy page, where $eval takes a dozen.
const statusText = page => page.evaluate(() => document.getElementById('status').textContent);

// The world on the canvas as the page's links carry it ({seed, ..., tick}), and its dump.
const worldState = page => page.evaluate(() => window.vantrel.worldState());
const pageDump = page => page.evaluate(() => window.vantrel.dump());
const dumpTick = dump => Number(/^tick (\d+)$/m.exec(dump)[1]);

// Until the world shows on the canvas, its readout there and at least min ticks run.
async function waitWorld(page, min = 0, timeout = 20) {
  await waitFor(page, `the world on the canvas at tick ${min} or later`, m => {
    const world = window.vantrel.worldState();
    return window.vantrel.frames > 1 && world !== null && world.tick >= m;
  }, min, timeout);
  return worldState(page);
}

// Clicks one of the page's buttons.
const click = (page, id) => page.$eval('#' + id, button => button.click());

// Until the browser has downloaded NAME whole; its path.
async function download(browser, name, timeout = 10) {
  const file = path.join(browser.downloads, name);
  const deadline = Date.now() + seconds(timeout);
  while (!fs.existsSync(file) || fs.existsSync(file + '.crdownload')) {
    if (Date.now() > deadline) {
      throw new Error(`waited in vain for the download ${name} (there: ${fs.readdirSync(browser.downloads)})`);
    }
    await new Promise(resolve => setTimeout(resolve, 50));
  }
  return file;
}

// A world's settings as the address names them and as vantrel-lab's flags.
const addressOf = world => new URLSearchParams(Object.entries(world).map(([k, v]) => [k, String(v)])).toString();
const flagsOf = world => Object.entries(world).flatMap(([key, value]) =>
  key === 'restart' ? (value === 'yes' ? ['--restart'] : []) : ['--' + key, String(value)]);

// Types one answer into the console once the prompt stands at its end.
async function answer(page, prompt, text) {
  await waitFor(page, `the prompt "${prompt}"`, p => document.getElementById('console').value.endsWith(p), prompt);
  await page.type('#console', text + '\n');
}

const kQuestions = ['Initial number of bugs: ', 'Replenish standard: ', 'Replenish multiplier: ',
                    'Replenish rate (%): ', 'Restart if all die out? ', 'Create how many new creatures? '];

// The six answers of the dialog; the world then opens on the canvas.
async function dialog(page, answers) {
  for (let i = 0; i < answers.length; ++i) await answer(page, kQuestions[i], String(answers[i]));
  await waitFor(page, 'the world on the canvas', () => window.vantrel.phase === 'graphics' && window.vantrel.frames > 1);
}

// The last frame shown, at the mode's own size, saved as NAME.png in the artifacts.
async function nativeFrame(page, art, name) {
  const url = await page.evaluate(() => window.vantrel.nativeFrame());
  const file = path.join(art, name + '.png');
  fs.writeFileSync(file, Buffer.from(url.split(',')[1], 'base64'));
  return file;
}

// A PNG's width and height, from its header.
function pngSize(file) {
  const header = fs.readFileSync(file).subarray(16, 24);
  return [header.readUInt32BE(0), header.readUInt32BE(4)];
}

// An 8-bit RGB PPM (as the screen reader writes its grids): width, height, bytes.
function readPpm(file) {
  const data = fs.readFileSync(file);
  const header = data.subarray(0, 40).toString('latin1').match(/^P6\s+(\d+)\s+(\d+)\s+255\s/);
  assert.ok(header, `${file} is not an 8-bit RGB PPM`);
  return { width: Number(header[1]), height: Number(header[2]), rgb: data.subarray(header[0].length) };
}

// One measurement of the desktop tests' screen reader, as its printed lines.
function screen(...args) {
  const run = childProcess.spawnSync('python3', [screenPy, ...args], { encoding: 'utf8', timeout: seconds(60) });
  assert.equal(run.status, 0, `screen.py ${args[0]} failed: ${run.stderr}`);
  return run.stdout.trim();
}

const textAt = (image, x, y) => screen('text', image, String(x), String(y), font);

// Waits until the shown frame passes check(file), saving it as NAME.png.
async function waitFrame(page, art, name, what, check, timeout = 10) {
  const deadline = Date.now() + seconds(timeout);
  let file;
  for (;;) {
    file = await nativeFrame(page, art, name);
    if (check(file)) return file;
    if (Date.now() > deadline) throw new Error(`waited in vain for ${what} (last frame: ${file})`);
    await new Promise(resolve => setTimeout(resolve, 100));
  }
}

// A vantrel-lab run of the native build: its exit code and what it printed.
function lab(flags, options = {}) {
  assert.ok(bin, 'VANTREL_BIN is not set (the directory of the built programs)');
  return childProcess.spawnSync(path.join(bin, 'vantrel-lab'), flags,
                                { encoding: 'utf8', timeout: seconds(120), ...options });
}

// Its --dump text, of a run that must go well.
function labDump(flags) {
  const run = lab([...flags, '--dump']);
  assert.equal(run.status, 0, `vantrel-lab ${flags.join(' ')} failed: ${run.stderr}`);
  return run.stdout;
}

module.exports = {
  VGA_FOOD, VGA_BUG, VGA_TEXT, seconds, startBrowser, pageState, waitFor, consoleText, statusText, answer, dialog,
  nativeFrame, waitFrame, pngSize, readPpm, screen, textAt, lab, labDump, kQuestions, worldState, pageDump,
  dumpTick, waitWorld, click, download, addressOf, flagsOf,
};
