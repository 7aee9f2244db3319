// The page side of the web edition: the settings from the address, the console
// in a text area, the emulated screen on a canvas, the keys, and the waits that
// hand the browser its turn while the program runs.
'use strict';

(() => {
  const $ = id => document.getElementById(id);
  const body = document.body;
  const statusLine = $('status');
  const screen = $('screen');
  const consoleArea = $('console');

  // What a test (or a curious user, from the developer tools) can read.
  const state = window.vantrel = {
    phase: 'loading',   // loading, text, graphics, lab, ended
    exitCode: null,
    frames: 0,
    caption: '',
    rate: 0,
    lab: null,          // {dump, ticks, seconds} after a lab run
    nativeFrame: null,  // () => PNG data URL of the last frame at the mode's own size
  };

  function say(text) { statusLine.textContent = text; }

  // ------------------------------------------------------------ the address

  // The address's settings and the environment variables the program reads.
  const kSettings = { seed: 'VANTREL_SEED', adapter: 'VANTREL_ADAPTER', tps: 'VANTREL_TPS' };
  // A lab run: the world without the dialog, as vantrel-lab runs it, reporting its dump.
  const kLabFlags = ['seed', 'adapter', 'bugs', 'standard', 'multiplier', 'rate', 'new', 'ticks'];
  const params = new URLSearchParams(location.search);
  const labMode = params.has('ticks');

  function checkAddress() {
    const known = labMode ? [...kLabFlags, 'restart'] : Object.keys(kSettings);
    for (const [name] of params)
      if (!known.includes(name))
        return `The address names "${name}", which this page does not take; it takes ${known.join(', ')}` +
               (labMode ? '' : ' (and ticks, with bugs, standard, multiplier, rate, new and restart, for a lab run)') + '.';
    return null;
  }

  // The program's messages name its environment variables; here they came from the address.
  function inAddressTerms(message) {
    for (const [name, variable] of Object.entries(kSettings))
      message = message.split(variable).join(`${name}= in the address`);
    return message;
  }

  // ------------------------------------------------------------ the console

  // The text area shows what the program wrote and what was typed; only the
  // line being typed, after the last output, can be edited.
  let transcript = '';
  let typing = '';
  const typedInput = [];  // character codes of finished lines, waiting to be read
  let inputWaiter = null;

  function showConsole() {
    consoleArea.value = transcript + typing;
    consoleArea.scrollTop = consoleArea.scrollHeight;
    const end = consoleArea.value.length;
    consoleArea.setSelectionRange(end, end);
  }

  function submitLine(line) {
    transcript += line + '\n';
    for (const ch of line + '\n') typedInput.push(ch.charCodeAt(0) & 0xff);
    if (inputWaiter) { const wake = inputWaiter; inputWaiter = null; wake(); }
  }

  consoleArea.addEventListener('keydown', event => {
    if (event.key === 'Enter') {
      event.preventDefault();
      const line = typing;
      typing = '';
      submitLine(line);
      showConsole();
    } else if (consoleArea.selectionStart < transcript.length && event.key.length === 1) {
      // Typing always goes to the end, as on a terminal.
      const end = consoleArea.value.length;
      consoleArea.setSelectionRange(end, end);
    }
  });

  consoleArea.addEventListener('input', () => {
    const value = consoleArea.value;
    if (!value.startsWith(transcript)) { showConsole(); return; }
    const lines = value.slice(transcript.length).split('\n');
    typing = lines.pop();
    for (const line of lines) submitLine(line);  // pasted lines
    if (lines.length > 0) showConsole();
  });

  // ------------------------------------------------------------ the screen

  // The picture goes through two steps, as in the desktop window and by its
  // rule (the program lays it out): up by whole factors with nearest neighbour,
  // then to the 4:3 size with linear filtering, so every emulated pixel keeps
  // its width and a sharp edge at any size.
  const native = document.createElement('canvas');
  const nativeContext = native.getContext('2d');
  const scaled = document.createElement('canvas');
  const scaledContext = scaled.getContext('2d');
  const screenContext = screen.getContext('2d');
  let screenOpen = false;

  function fitScreen() {
    if (!screenOpen) return;
    const box = $('screen-box').getBoundingClientRect();
    const room = Math.max(120, window.innerHeight - box.top - 8);
    const ratio = window.devicePixelRatio || 1;
    module._WebFitScreen(Math.floor(box.width * ratio), Math.floor(room * ratio));
  }

  function drawScreen() {
    scaledContext.imageSmoothingEnabled = false;
    scaledContext.drawImage(native, 0, 0, scaled.width, scaled.height);
    screenContext.imageSmoothingEnabled = true;
    screenContext.imageSmoothingQuality = 'low';  // linear
    screenContext.drawImage(scaled, 0, 0, screen.width, screen.height);
  }

  window.addEventListener('resize', fitScreen);
  state.nativeFrame = () => native.toDataURL('image/png');

  // ------------------------------------------------------------ keys

  // KeyboardEvent.code to the USB HID usage, which the program's key table reads.
  const kUsages = (() => {
    const u = {
      Enter: 40, Escape: 41, Backspace: 42, Tab: 43, Space: 44, Minus: 45, Equal: 46, BracketLeft: 47,
      BracketRight: 48, Backslash: 49, Semicolon: 51, Quote: 52, Backquote: 53, Comma: 54, Period: 55,
      Slash: 56, CapsLock: 57, Insert: 73, Home: 74, PageUp: 75, Delete: 76, End: 77, PageDown: 78,
      ArrowRight: 79, ArrowLeft: 80, ArrowDown: 81, ArrowUp: 82, NumLock: 83, NumpadDivide: 84,
      NumpadMultiply: 85, NumpadSubtract: 86, NumpadAdd: 87, NumpadEnter: 88, Numpad0: 98,
      NumpadDecimal: 99, IntlBackslash: 100,
    };
    for (let i = 0; i < 26; ++i) u['Key' + String.fromCharCode(65 + i)] = 4 + i;
    for (let i = 1; i <= 9; ++i) u['Digit' + i] = 29 + i;
    u.Digit0 = 39;
    for (let i = 1; i <= 12; ++i) u['F' + i] = 57 + i;
    for (let i = 1; i <= 9; ++i) u['Numpad' + i] = 88 + i;
    return u;
  })();
  // Left to the browser: reloading, full screen and its tools.
  const kBrowserKeys = new Set(['F5', 'F11', 'F12']);

  let eventWaiter = null;
  function wakeEventWaiter() {
    if (eventWaiter) { const wake = eventWaiter; eventWaiter = null; wake(); }
  }

  document.addEventListener('keydown', event => {
    // The Enter of the dialog's last answer must not reach the world it starts.
    if (state.phase !== 'graphics' || !module || event.target === consoleArea) return;
    const usage = kUsages[event.code] || 0;
    const character = event.key.length === 1 ? event.key.charCodeAt(0) : 0;
    const handled = module._WebKeyDown(usage, character, event.shiftKey, event.ctrlKey,
                                       event.getModifierState('CapsLock'), event.getModifierState('NumLock'));
    if (handled && !event.altKey && !event.metaKey && !kBrowserKeys.has(event.code)) event.preventDefault();
    wakeEventWaiter();
  });

  // ------------------------------------------------------------ what the program calls

  // A turn for the browser (painting, input) without the 4 ms that nested timers cost.
  const channel = new MessageChannel();
  let yieldWaiter = null;
  channel.port1.onmessage = () => { const wake = yieldWaiter; yieldWaiter = null; wake(); };

  const page = {
    consoleWrite(text) { transcript += text; showConsole(); },
    consoleClear() { transcript = ''; showConsole(); },
    // The next typed character; waits for a finished line when none is left.
    nextChar() {
      if (typedInput.length > 0) return Promise.resolve(typedInput.shift());
      return new Promise(resolve => { inputWaiter = resolve; }).then(() => typedInput.shift());
    },
    // Lines finished while the world ran are no answers to the questions that follow.
    dropTypedInput() { typedInput.length = 0; },
    openScreen(width, height) {
      native.width = width;
      native.height = height;
      screenOpen = true;
      state.phase = 'graphics';
      body.className = 'graphics';
      fitScreen();
      screen.focus();
    },
    layScreen(width, height, prescaleX, prescaleY) {
      const ratio = window.devicePixelRatio || 1;
      screen.width = width;
      screen.height = height;
      screen.style.width = width / ratio + 'px';
      screen.style.height = height / ratio + 'px';
      scaled.width = native.width * prescaleX;
      scaled.height = native.height * prescaleY;
      drawScreen();
    },
    closeScreen() {
      screenOpen = false;
      state.phase = 'text';
      body.className = 'text';
      consoleArea.focus();
    },
    // pixels: the frame in the program's memory, bytes R, G, B, A; taken as it lies.
    present(pixels) {
      const frame = new Uint8ClampedArray(pixels.buffer, pixels.byteOffset, pixels.length);
      nativeContext.putImageData(new ImageData(frame, native.width, native.height), 0, 0);
      drawScreen();
      ++state.frames;
    },
    setCaption(text) {
      state.caption = text;
      $('caption').textContent = text;
      document.title = text;
      const seed = /seed (\d+)/.exec(text);
      const share = $('share');
      if (seed) {
        const address = new URLSearchParams(params);
        address.set('seed', seed[1]);
        share.href = '?' + address.toString();
        share.hidden = false;
      }
    },
    setRate(ticksPerSecond) {
      state.rate = ticksPerSecond;
      $('rate').textContent = ticksPerSecond + ' ticks/s';
    },
    yieldToBrowser() {
      return new Promise(resolve => { yieldWaiter = resolve; channel.port2.postMessage(0); });
    },
    labProgress(tick) {
      say(`Running: tick ${tick} of ${params.get('ticks')}…`);
      return page.yieldToBrowser();
    },
    // Until a key arrives or the time is up.
    waitEvent(milliseconds) {
      return new Promise(resolve => {
        const timer = setTimeout(() => { eventWaiter = null; resolve(); }, milliseconds);
        eventWaiter = () => { clearTimeout(timer); resolve(); };
      });
    },
  };

  // ------------------------------------------------------------ running it

  let module = null;
  let printLine = line => page.consoleWrite(line + '\n');
  // The program's end arrives as an exception thrown past the page; it is no fault.
  const isExit = error => error && error.name === 'ExitStatus';
  window.addEventListener('error', event => { if (isExit(event.error)) event.preventDefault(); });
  window.addEventListener('unhandledrejection', event => { if (isExit(event.reason)) event.preventDefault(); });

  function ended(code) {
    state.phase = 'ended';
    state.exitCode = code;
    body.classList.remove('graphics');
    body.classList.add('ended');
    if (code === 0) say('The program has ended. Reload the page to start again.');
    else say(`The program has ended with exit code ${code}. ${statusLine.dataset.error || ''}`.trim());
  }

  function labArguments() {
    const args = [];
    for (const flag of kLabFlags) if (params.has(flag)) args.push('--' + flag, params.get(flag));
    if (params.has('restart')) args.push('--restart');
    args.push('--dump');
    return args;
  }

  function runLab() {
    state.phase = 'lab';
    body.className = 'lab';
    say('Running ' + params.get('ticks') + ' ticks…');
    const dump = [];
    printLine = line => dump.push(line);
    // One frame first, so that the page says what it is doing as the run starts.
    requestAnimationFrame(() => setTimeout(async () => {
      const start = performance.now();
      const code = await module.ccall('WebLab', 'number', ['string'], [labArguments().join('\n')], { async: true });
      const seconds = (performance.now() - start) / 1000;
      if (code !== 0) { ended(code); return; }
      const report = $('report');
      report.textContent = dump.join('\n') + '\n';
      report.hidden = false;
      const ticks = Number(/^tick (\d+)$/m.exec(report.textContent)[1]);
      state.lab = { dump: report.textContent, ticks, seconds };
      state.phase = 'ended';
      state.exitCode = 0;
      say(`${ticks} ticks in ${seconds.toFixed(3)} s: ${Math.round(ticks / seconds)} ticks/s.`);
    }, 0));
  }

  const problem = checkAddress();
  if (problem) {
    say(problem);
    state.phase = 'ended';
    state.exitCode = 2;
    return;
  }

  createVantrel({
    page,
    print: line => printLine(line),
    printErr: line => {
      const message = inAddressTerms(line.replace(/^vantrel(-lab)?: /, ''));
      statusLine.dataset.error = message;
      say(message);
    },
    preRun: [instance => {
      if (labMode) return;
      for (const [name, variable] of Object.entries(kSettings))
        if (params.has(name)) instance.ENV[variable] = params.get(name);
    }],
    onExit: ended,
  }).then(instance => {
    module = instance;
    say('');
    if (labMode) { runLab(); return; }
    state.phase = 'text';
    body.className = 'text';
    consoleArea.focus();
    module.callMain([]);
  }, error => say('The program could not be loaded: ' + error));
})();
