// What the program calls (platform/window_web.cpp, platform/console_web.cpp,
// web/web_main.cpp), for one program: once it is replaced, nothing. Each
// wait of a replaced program never ends, a new one each time, so that nothing
// keeps it alive.
import { $, body, current, say, state } from './shared.js';
import { params } from './address.js';
import { consoleClear, consoleElement, consoleWrite, dropTypedInput, nextChar } from './console.js';
import { waitEvent } from './keys.js';
import { fitScreen, layScreen, present, screen, sizeNative } from './picture.js';
import { panelOpened } from './panel.js';
import { showLinks } from './links.js';
import { hold, showRate } from './hold.js';

const never = () => new Promise(() => {});

// Where the browser cannot be asked to put the program's turn last: a message,
// one channel for every program, as a port that listens is never collected.
const channel = new MessageChannel();
let yieldWaiter = null;
channel.port1.onmessage = () => { const wake = yieldWaiter; yieldWaiter = null; if (wake) wake(); };
export function resetYield() { yieldWaiter = null; }

function consoleHooks(live) {
  return {
    consoleWrite(text) { if (live()) consoleWrite(text); },
    consoleClear() { if (live()) consoleClear(); },
    nextChar: () => (live() ? nextChar() : never()),
    dropTypedInput() { if (live()) dropTypedInput(); },
  };
}

// A world's screen opens: the page shows it with the panel beside it.
function openScreen(session, width, height) {
  sizeNative(width, height);
  if (session.kind === 'lab') return;  // a lab run reports its dump, and shows no screen
  session.worlds += 1;
  const first = session.worlds === 1;
  state.world = {
    from: first && session.kind === 'file' ? 'file' : first && session.kind === 'answers' ? 'address' : 'dialog',
  };
  if (first && session.kind === 'answers' && !state.runUp) say('');
  current.screenOpen = true;
  panelOpened();
  state.phase = 'graphics';
  body.classList.remove('text', 'starting', 'ended', 'lab');
  body.classList.add('graphics');
  fitScreen();
  screen.focus();
  // The links wait for the world's readout, which follows the screen.
  $('hold').textContent = state.held ? 'Resume' : 'Pause';
  showLinks(null, null);
}

function closeScreen() {
  current.screenOpen = false;
  state.world = null;
  // The dialog's new world starts running, as it does on the desktop.
  hold(false);
  state.phase = 'text';
  body.classList.remove('graphics', 'running', 'starting');
  body.classList.add('text');
  consoleElement.focus();
}

function screenHooks(session, live) {
  return {
    openScreen(width, height) { if (live()) openScreen(session, width, height); },
    layScreen(width, height, prescaleX, prescaleY) { if (live()) layScreen(width, height, prescaleX, prescaleY); },
    closeScreen() { if (live() && session.kind !== 'lab') closeScreen(); },
    present(pixels) { if (live()) present(pixels); },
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
  };
}

// A turn for the browser after whatever else it has to do (painting, input,
// timers that are due), without the 4 ms that nested timers cost.
function yieldToBrowser(live) {
  if (!live()) return never();
  const turn = window.scheduler?.postTask
    ? scheduler.postTask(() => {}, { priority: 'background' })
    : new Promise(resolve => { yieldWaiter = resolve; channel.port2.postMessage(0); });
  return turn.then(() => (live() ? undefined : never()));
}

// The headless run to a link's moment is over: the world is shown there, held.
function runUpDone(session, tick) {
  const { to } = state.runUp;
  state.runUp = null;
  state.moment = { ticks: tick, seconds: (performance.now() - session.started) / 1000 };
  body.classList.remove('running');
  fitScreen();  // it had no room while hidden
  // Only a world that restarts stops short, and the dialog then asks for the next.
  if (tick < to) say(`The world died out at tick ${tick}, before tick ${to}.`);
  else say(state.held ? `Paused at tick ${tick}: Resume lets the world go on.` : '');
}

function runHooks(session, live) {
  return {
    yieldToBrowser: () => yieldToBrowser(live),
    // How far a headless run has come.
    progress(tick) {
      if (!live()) return never();
      if (session.kind === 'lab') say(`Running: tick ${tick} of ${Number(params.get('ticks'))}…`);
      if (state.runUp) {
        say(`Running the world to tick ${state.runUp.to}: tick ${tick}…`);
        state.runUp.at = tick;
      }
      return yieldToBrowser(live);
    },
    runUpDone(tick) { if (live() && state.runUp) runUpDone(session, tick); },
    // Until a key arrives or the time is up.
    waitEvent: milliseconds => (live() ? waitEvent(milliseconds, live) : never()),
  };
}

export function hooksFor(session) {
  const live = () => session.live;
  return { ...consoleHooks(live), ...screenHooks(session, live), ...runHooks(session, live) };
}
