// The console in a text area: what the program wrote and what was typed; only
// the line being typed, after the last output, can be edited. The program
// reads the finished lines a character at a time.
import { $ } from './shared.js';

const consoleArea = $('console');
let transcript = '';
let typing = '';
let typedInput = [];  // character codes of finished lines, waiting to be read
let inputWaiter = null;

export const consoleElement = consoleArea;
export const consoleEmpty = () => transcript === '';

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

export function consoleWrite(text) { transcript += text; showConsole(); }
export function consoleClear() { transcript = ''; showConsole(); }

// The next typed character; waits for a finished line when none is left.
export function nextChar() {
  if (typedInput.length > 0) return Promise.resolve(typedInput.shift());
  return new Promise(resolve => { inputWaiter = resolve; }).then(() => typedInput.shift());
}

// Lines finished while the world ran are no answers to the questions that follow.
export function dropTypedInput() { typedInput = []; }

// A new program's console: empty, and nothing waiting for it.
export function resetConsole() {
  inputWaiter = null;
  transcript = typing = '';
  typedInput = [];
  showConsole();
}
