// The page side of the web edition: the address handed to the program, the
// console in a text area, the emulated screen on a canvas, the keys, the
// world's controls (hold, save, screenshot, links, world files; the rest of
// the panel is web/panel.js), and the waits that hand the browser its turn
// while the program runs.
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
    runUp: null,        // {to, at} while a link's moment is run to headless
    held: false,        // the world is paused
    world: null,        // the world on the canvas: {from: 'address', 'dialog' or 'file', changedLive}
    nativeFrame: null,  // () => PNG data URL of the last frame at the mode's own size
    worldState: null,   // () => {seed, adapter, bugs, ..., tick} of the world on the canvas, or null
    dump: null,         // () => the world's vantrel-lab --dump text, or null
    panel: null,        // () => the panel's feed as last read ({readout, controls, timeline, inspected, said})
    charts: null,       // () => the data each chart was given, {name: [x, series...]}
    view: null,         // () => the picture's zoom and origin
  };

  function say(text) { statusLine.textContent = text; }

  // ------------------------------------------------------------ the address

  // The program reads and checks the address itself: each key and each value
  // goes to it as an argument of its own, in the address's order, repeats and
  // all, so that no value can become another key. An argument ends at a NUL,
  // so a NUL (%00) goes as \0 and a backslash as \\: no key or value is cut
  // short into another, and the program refuses the NUL by its key.
  const handedOver = text => text.replaceAll('\\', '\\\\').replaceAll('\0', '\\0');
  const params = new URLSearchParams(location.search);
  const addressArguments = [...params].flat().map(handedOver);
  const labMode = params.has('ticks');
  const kAnswerKeys = ['bugs', 'standard', 'multiplier', 'rate', 'restart', 'new'];
  const startsWorld = !labMode && [...kAnswerKeys, 'tick'].some(key => params.has(key));
  // A link's moment: the world is shown held there (the program has checked the number).
  const momentTick = startsWorld && params.has('tick') ? Number(params.get('tick')) : null;
  // What a world from a file keeps of the address: the pace, and the seed of the dialog's worlds after it.
  const fileArguments = labMode ? [] : ['seed', 'tps'].filter(key => params.has(key))
    .flatMap(key => [key, handedOver(params.get(key))]);

  // ------------------------------------------------------------ the console

  // The text area shows what the program wrote and what was typed; only the
  // line being typed, after the last output, can be edited.
  let transcript = '';
  let typing = '';
  let typedInput = [];  // character codes of finished lines, waiting to be read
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

  const panel = createVantrelPanel({
    screen, native,
    module: () => program.module,
    live: () => Boolean(program && program.live && state.phase === 'graphics' && !state.runUp && screenOpen),
    redraw: () => { if (screenOpen) drawScreen(); },
    focus: () => screen.focus(),
    download: (blob, name) => download(blob, name),
    key: (usage, character) => pressKey(usage, character),
  });
  state.panel = () => panel.state();
  state.charts = () => panel.chartData();
  state.view = () => panel.view();

  function fitScreen() {
    if (!screenOpen || !program) return;
    const box = $('screen-box').getBoundingClientRect();
    const room = Math.max(120, window.innerHeight - box.top - 8);
    const ratio = window.devicePixelRatio || 1;
    program.module._WebFitScreen(Math.floor(box.width * ratio), Math.floor(room * ratio));
  }

  function drawScreen() {
    if (!panel.drawZoomed(screenContext)) {
      scaledContext.imageSmoothingEnabled = false;
      scaledContext.drawImage(native, 0, 0, scaled.width, scaled.height);
      screenContext.imageSmoothingEnabled = true;
      screenContext.imageSmoothingQuality = 'low';  // linear
      screenContext.drawImage(scaled, 0, 0, screen.width, screen.height);
    }
    panel.drawOutline(screenContext);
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

  // A key from the page's own buttons (the touch screen's stand-ins for the keys).
  function pressKey(usage, character) {
    if (state.phase !== 'graphics' || state.runUp || !program) return;
    program.module._WebKeyDown(usage, character, 0, 0, 0, 0);
    wakeEventWaiter();
    screen.focus();
  }

  document.addEventListener('keydown', event => {
    // The Enter of the dialog's last answer must not reach the world it starts.
    if (state.phase !== 'graphics' || state.runUp || !program || event.target === consoleArea) return;
    const usage = kUsages[event.code] || 0;
    const character = event.key.length === 1 ? event.key.charCodeAt(0) : 0;
    const handled = program.module._WebKeyDown(usage, character, event.shiftKey, event.ctrlKey,
                                               event.getModifierState('CapsLock'), event.getModifierState('NumLock'));
    if (handled && !event.altKey && !event.metaKey && !kBrowserKeys.has(event.code)) event.preventDefault();
    wakeEventWaiter();
  });

  // ------------------------------------------------------------ the program

  // One program runs at a time. A world file opened in the page starts another
  // from it; the one it replaces is left waiting for ever, for its hooks below
  // answer it no more (as a closed window would leave it), and goes with the
  // garbage.
  let program = null;   // {kind, module, live, worlds}: kind dialog, answers, file or lab
  let compiled = null;  // the WebAssembly module, compiled once for every program
  // A wait that never ends, a new one each time, so that nothing keeps a replaced program alive.
  const never = () => new Promise(() => {});

  // Where the browser cannot be asked to put the program's turn last: a message,
  // one channel for every program, as a port that listens is never collected.
  const channel = new MessageChannel();
  let yieldWaiter = null;
  channel.port1.onmessage = () => { const wake = yieldWaiter; yieldWaiter = null; if (wake) wake(); };

  // Every program instantiates the module compiled for the first.
  function instantiateWasm(imports, receive) {
    compiled ??= fetch('vantrel.wasm')
      .then(response => {
        if (!response.ok) throw new Error(`vantrel.wasm: ${response.status} ${response.statusText}`);
        return response.arrayBuffer();
      })
      .then(bytes => WebAssembly.compile(bytes));
    compiled.then(module => WebAssembly.instantiate(module, imports).then(instance => receive(instance, module)))
      .catch(error => say('The program could not be loaded: ' + error));
    return {};
  }

  // What the program calls (platform/window_web.cpp, platform/console_web.cpp,
  // web/web_main.cpp), for one program: once it is replaced, nothing.
  function hooksFor(session) {
    const live = () => session.live;
    const page = {
      consoleWrite(text) { if (live()) { transcript += text; showConsole(); } },
      consoleClear() { if (live()) { transcript = ''; showConsole(); } },
      // The next typed character; waits for a finished line when none is left.
      nextChar() {
        if (!live()) return never();
        if (typedInput.length > 0) return Promise.resolve(typedInput.shift());
        return new Promise(resolve => { inputWaiter = resolve; }).then(() => typedInput.shift());
      },
      // Lines finished while the world ran are no answers to the questions that follow.
      dropTypedInput() { if (live()) typedInput = []; },
      openScreen(width, height) {
        if (!live()) return;
        native.width = width;
        native.height = height;
        if (session.kind === 'lab') return;  // a lab run reports its dump, and shows no screen
        session.worlds += 1;
        const first = session.worlds === 1;
        state.world = {
          from: first && session.kind === 'file' ? 'file' : first && session.kind === 'answers' ? 'address' : 'dialog',
          changedLive: false,
        };
        if (first && session.kind === 'answers' && !state.runUp) say('');
        screenOpen = true;
        panel.opened(session.module);
        state.phase = 'graphics';
        body.classList.remove('text', 'starting', 'ended', 'lab');
        body.classList.add('graphics');
        fitScreen();
        screen.focus();
        // The links wait for the world's readout, which follows the screen.
        $('hold').textContent = state.held ? 'Resume' : 'Pause';
        showLinks(null, null);
      },
      layScreen(width, height, prescaleX, prescaleY) {
        if (!live()) return;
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
        if (!live() || session.kind === 'lab') return;
        screenOpen = false;
        state.world = null;
        // The dialog's new world starts running, as it does on the desktop.
        hold(false);
        state.phase = 'text';
        body.classList.remove('graphics', 'running', 'starting');
        body.classList.add('text');
        consoleArea.focus();
      },
      // pixels: the frame in the program's memory, bytes R, G, B, A; taken as it lies.
      present(pixels) {
        if (!live()) return;
        const frame = new Uint8ClampedArray(pixels.buffer, pixels.byteOffset, pixels.length);
        nativeContext.putImageData(new ImageData(frame, native.width, native.height), 0, 0);
        drawScreen();
        ++state.frames;
      },
      setCaption(text) {
        if (!live()) return;
        state.caption = text;
        $('caption').textContent = text;
        document.title = text;
      },
      setRate(ticksPerSecond) {
        if (!live()) return;
        state.rate = ticksPerSecond;
        showRate();
      },
      // A turn for the browser after whatever else it has to do (painting, input,
      // timers that are due), without the 4 ms that nested timers cost.
      yieldToBrowser() {
        if (!live()) return never();
        const turn = window.scheduler?.postTask
          ? scheduler.postTask(() => {}, { priority: 'background' })
          : new Promise(resolve => { yieldWaiter = resolve; channel.port2.postMessage(0); });
        return turn.then(() => (live() ? undefined : never()));
      },
      // How far a headless run has come.
      progress(tick) {
        if (!live()) return never();
        if (session.kind === 'lab') say(`Running: tick ${tick} of ${Number(params.get('ticks'))}…`);
        if (state.runUp) {
          say(`Running the world to tick ${state.runUp.to}: tick ${tick}…`);
          state.runUp.at = tick;
        }
        return page.yieldToBrowser();
      },
      // The headless run to a link's moment is over: the world is shown there, held.
      runUpDone(tick) {
        if (!live() || !state.runUp) return;
        const { to } = state.runUp;
        state.runUp = null;
        body.classList.remove('running');
        fitScreen();  // it had no room while hidden
        // Only a world that restarts stops short, and the dialog then asks for the next.
        if (tick < to) say(`The world died out at tick ${tick}, before tick ${to}.`);
        else say(state.held ? `Paused at tick ${tick}: Resume lets the world go on.` : '');
      },
      // Until a key arrives or the time is up.
      waitEvent(milliseconds) {
        if (!live()) return never();
        return new Promise(resolve => {
          const timer = setTimeout(() => { eventWaiter = null; if (live()) resolve(); }, milliseconds);
          eventWaiter = () => { clearTimeout(timer); resolve(); };
        });
      },
    };
    return page;
  }

  // The program's end arrives as an exception thrown past the page; it is no fault.
  const isExit = error => error && error.name === 'ExitStatus';
  window.addEventListener('error', event => { if (isExit(event.error)) event.preventDefault(); });
  window.addEventListener('unhandledrejection', event => { if (isExit(event.reason)) event.preventDefault(); });

  // Its messages, one line each, without the program's name.
  function complain(line) {
    const message = line.replace(/^vantrel(-lab)?: /, '');
    statusLine.dataset.error = message;
    say(message);
  }

  // A program made ready, not yet started; its file system's folder holds the world files.
  function load(kind) {
    const session = { kind, module: null, live: false, worlds: 0, dump: [] };
    return createVantrel({
      page: hooksFor(session),
      print: line => {
        if (!session.live) return;
        if (kind === 'lab') session.dump.push(line);
        else { transcript += line + '\n'; showConsole(); }
      },
      printErr: line => { if (session.live) complain(line); },
      preRun: [module => { module.FS.mkdir('/worlds'); module.FS.chdir('/worlds'); }],
      onExit: code => { if (session.live) ended(session, code); },
      instantiateWasm,
    }).then(module => { session.module = module; return session; });
  }

  // The program that runs from now on; the one before answers no more.
  function adopt(session) {
    if (program) program.live = false;
    program = session;
    session.live = true;
    inputWaiter = eventWaiter = yieldWaiter = null;
    transcript = typing = '';
    typedInput = [];
    showConsole();
    screenOpen = false;
    Object.assign(state, { exitCode: null, frames: 0, lab: null, runUp: null, held: false, world: null });
    delete statusLine.dataset.error;
    $('report').hidden = true;
    body.className = { lab: 'lab', dialog: 'text', answers: 'starting', file: 'starting' }[session.kind];
    state.phase = { lab: 'lab', dialog: 'text' }[session.kind] || 'loading';
    if (session.kind === 'dialog') consoleArea.focus();
  }

  function ended(session, code) {
    state.phase = 'ended';
    state.exitCode = code;
    state.runUp = null;
    if (session.kind === 'lab' && code === 0) { reportLab(session); return; }
    body.classList.remove('graphics', 'running', 'starting');
    body.classList.add('ended');
    // A program refused before it asked anything leaves no console to look at.
    body.classList.toggle('blank', transcript === '');
    if (code === 0) say('The program has ended. Reload the page to start again.');
    else say(`The program has ended with exit code ${code}. ${statusLine.dataset.error || ''}`.trim());
  }

  // ------------------------------------------------------------ a lab run

  function reportLab(session) {
    const seconds = (performance.now() - session.started) / 1000;
    const report = $('report');
    report.textContent = session.dump.join('\n') + '\n';
    report.hidden = false;
    const ticks = Number(/^tick (\d+)$/m.exec(report.textContent)[1]);
    state.lab = { dump: report.textContent, ticks, seconds };
    say(`${ticks} ticks in ${seconds.toFixed(3)} s: ${Math.round(ticks / seconds)} ticks/s.`);
  }

  // ------------------------------------------------------------ the world's controls

  // The world held or let go, as the desktop panel's Pause and Resume.
  function hold(held) {
    if (state.held === held) return;
    program.module._WebHoldWorld(held ? 1 : 0);
    showHeld(held);
    refreshLinks();
  }

  // The feed holds the world too (a jump along the timeline ends held, a new world runs).
  function showHeld(held) {
    state.held = held;
    $('hold').textContent = held ? 'Resume' : 'Pause';
    showRate();
  }

  function showRate() { $('rate').textContent = state.held ? 'paused' : `${state.rate} ticks/s`; }

  function moduleString(pointer) { return program.module.UTF8ToString(pointer); }

  state.worldState = () => {
    if (!program || !program.live || state.phase !== 'graphics' || state.runUp || !screenOpen) return null;
    return JSON.parse(moduleString(program.module._WebWorldState()));
  };

  state.dump = () => {
    if (!state.worldState()) return null;
    const path = moduleString(program.module._WebWriteDump());
    return path ? program.module.FS.readFile(path, { encoding: 'utf8' }) : null;
  };

  // A file the browser keeps, as any download.
  function download(blob, name) {
    const url = URL.createObjectURL(blob);
    const link = document.createElement('a');
    link.href = url;
    link.download = name;
    link.hidden = true;
    body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 60000);
  }

  // The desktop's Save world, into the program's file system, and from there a download.
  function saveWorld() {
    if (!state.worldState()) return;
    const module = program.module;
    const saved = module._WebSaveWorld();
    const said = moduleString(module._WebSaid());
    if (!saved) { say(`The world was not saved: ${said}`); panel.say(`not saved: ${said}`, true); return; }
    const bytes = module.FS.readFile(said);
    module.FS.unlink(said);
    download(new Blob([bytes], { type: 'application/octet-stream' }), said);
    say(`The world is saved as ${said}.`);
    panel.say(`saved ${said}`, false);
  }

  // The screen as the world stands, at the mode's own size through the palette: the lab's --png.
  function screenshot() {
    if (!state.worldState()) return;
    const name = moduleString(program.module._WebScreenshot());
    if (!name) return;
    native.toBlob(blob => download(blob, name), 'image/png');
    panel.say(`screenshot ${name}`, false);
  }

  // A link carries a world as the dialog made it, from its seed: the seed,
  // the adapter, the pace and the answers, and for a moment the tick.
  function linkTo(world, withTick, cap) {
    const address = new URLSearchParams({ seed: world.seed, adapter: world.adapter });
    // The pace is the slider's.
    if (cap > 0) address.set('tps', cap);
    for (const key of ['bugs', 'standard', 'multiplier', 'rate']) address.set(key, world[key]);
    if (world.restart) address.set('restart', 'yes');
    else address.set('new', world.new);
    if (withTick) address.set('tick', world.tick);
    return '?' + address;
  }

  // What a link cannot carry the page says instead, and offers the file.
  function unlinkableReason(feed) {
    if (!state.world) return null;
    if (feed && feed.timeline.changes.length > 0) state.world.changedLive = true;
    if (state.world.changedLive) return 'This world was changed while it ran, so no link can carry it: Save world keeps it.';
    if (state.world.from === 'file') return 'This world came from a file, so no link can carry it: Save world keeps it.';
    return null;
  }

  // The links follow the world; world: its state, or null while none is shown;
  // feed: the panel's feed as last read.
  function showLinks(world, feed) {
    const reason = unlinkableReason(feed);
    for (const id of ['share', 'moment']) $(id).hidden = !world || reason !== null;
    $('unlinkable').hidden = reason === null;
    $('unlinkable').textContent = reason || '';
    $('save').classList.toggle('offered', reason !== null);
    if (!world || reason) return;
    const cap = feed ? feed.controls.ticksPerSecondCap : 0;
    $('share').href = linkTo(world, false, cap);
    $('moment').href = linkTo(world, true, cap);
  }

  // A few times a second, and at a click: the timer runs only while the program waits between two ticks.
  function refreshLinks() {
    if (state.phase !== 'graphics') return;
    const world = state.worldState();
    showLinks(world, world ? panel.refresh() : null);
  }
  setInterval(refreshLinks, 250);

  // The panel at the display's rate, and no more often: the browser draws frames
  // only in the turns the program hands it between ticks.
  function panelFrame() {
    requestAnimationFrame(panelFrame);
    const feed = panel.refresh();
    if (feed && feed.controls.paused !== state.held) showHeld(feed.controls.paused);
  }
  requestAnimationFrame(panelFrame);

  // A click leaves the keys with the world.
  function control(id, action) {
    $(id).addEventListener('click', () => { action(); screen.focus(); });
  }
  control('hold', () => hold(!state.held));
  control('save', saveWorld);
  control('screenshot', screenshot);
  for (const id of ['share', 'moment']) $(id).addEventListener('click', refreshLinks);

  // ------------------------------------------------------------ world files

  // More than any world file holds, so that a larger file is told from one by the reader itself.
  const kMostBytesRead = 4 << 20;

  // The name the file had, as the reader's messages name it, in the program's folder.
  function fileName(name) {
    return /^[^/\0]+$/.test(name) && name !== '.' && name !== '..' ? name : 'opened.world';
  }

  // A world file goes on in the page as with vantrel --load: the reader checks
  // it in a new program first, so a bad file is refused in one line and the
  // world that runs goes on.
  async function openWorldFile(file) {
    say(`Opening ${file.name}…`);
    try {
      const session = await load('file');
      const name = fileName(file.name);
      session.module.FS.writeFile(name, new Uint8Array(await file.slice(0, kMostBytesRead).arrayBuffer()));
      const problem = session.module.ccall('WebCheckWorldFile', 'string', ['string'], [name]);
      if (problem) { say(problem); return; }
      adopt(session);
      say('');
      session.module.callMain(['--load', name, ...fileArguments]);
    } catch (error) {
      say(`${file.name}: cannot be read: ${error.message || error}`);
    }
  }

  $('open').addEventListener('change', event => {
    const [file] = event.target.files;
    event.target.value = '';
    if (file) openWorldFile(file);
  });

  const carriesFiles = event => [...(event.dataTransfer?.types || [])].includes('Files');
  document.addEventListener('dragover', event => {
    if (!carriesFiles(event)) return;
    event.preventDefault();
    event.dataTransfer.dropEffect = 'copy';
    body.classList.add('dropping');
  });
  document.addEventListener('dragleave', event => {
    if (event.relatedTarget === null) body.classList.remove('dropping');
  });
  document.addEventListener('drop', event => {
    if (!carriesFiles(event)) return;
    event.preventDefault();
    body.classList.remove('dropping');
    const [file] = event.dataTransfer.files;
    if (file) openWorldFile(file);
  });

  // ------------------------------------------------------------ running it

  const kind = labMode ? 'lab' : startsWorld ? 'answers' : 'dialog';
  load(kind).then(session => {
    adopt(session);
    say(kind === 'lab' ? `Running ${params.get('ticks')} ticks…` : startsWorld ? 'Starting the world…' : '');
    if (momentTick !== null) hold(true);
    if (momentTick > 0) {
      state.runUp = { to: momentTick, at: 0 };
      body.classList.add('running');
    }
    // One frame first, so that the page says what it is doing as the program starts.
    requestAnimationFrame(() => setTimeout(() => {
      session.started = performance.now();
      session.module.callMain(addressArguments);
    }, 0));
  }, error => say('The program could not be loaded: ' + error));
})();
