// The keys: the browser's key presses to the program as the USB HID usages
// its key table reads, the touch screen's buttons that stand for keys, and
// the program's wait for a key or the end of a frame.
import { $, body, current, state } from './shared.js';
import { consoleElement } from './console.js';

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

// The program's wait between two frames: until a key arrives or the time is
// up; live: whether the program waiting is still the one that runs.
export function waitEvent(milliseconds, live) {
  return new Promise(resolve => {
    const timer = setTimeout(() => { eventWaiter = null; if (live()) resolve(); }, milliseconds);
    eventWaiter = () => { clearTimeout(timer); resolve(); };
  });
}

// A new program waits for nothing yet.
export function resetKeys() { eventWaiter = null; }

// A key from the page's own buttons (the touch screen's stand-ins for the keys).
export function pressKey(usage, character) {
  const program = current.program;
  if (state.phase !== 'graphics' || state.runUp || !program) return;
  program.module._WebKeyDown(usage, character, 0, 0, 0, 0);
  wakeEventWaiter();
  $('screen').focus();
}

document.addEventListener('keydown', event => {
  const program = current.program;
  // The Enter of the dialog's last answer must not reach the world it starts,
  // nor what is typed into the panel's fields (the New world form, the tick to run to).
  if (state.phase !== 'graphics' || state.runUp || !program || event.target === consoleElement) return;
  if (event.target.matches?.('input:not([type=range]), select, textarea')) return;
  const usage = kUsages[event.code] || 0;
  const character = event.key.length === 1 ? event.key.charCodeAt(0) : 0;
  const handled = program.module._WebKeyDown(usage, character, event.shiftKey, event.ctrlKey,
                                             event.getModifierState('CapsLock'), event.getModifierState('NumLock'));
  if (handled && !event.altKey && !event.metaKey && !kBrowserKeys.has(event.code)) event.preventDefault();
  wakeEventWaiter();
});

// On a touch screen, two buttons stand for the keys: any key (the statistics page) and Esc.
const touch = () => body.classList.add('touch');
if (window.matchMedia?.('(any-pointer: coarse)').matches) touch();
window.addEventListener('touchstart', touch, { once: true, passive: true });
$('key-statistics').addEventListener('click', () => pressKey(44, 32));
$('key-end').addEventListener('click', () => pressKey(41, 0));
