// The program: one runs at a time. A world file opened in the page starts
// another from it; the one it replaces is left waiting for ever, for its hooks
// (web/hooks.js) answer it no more (as a closed window would leave it), and
// goes with the garbage.
import { $, body, current, say, state } from './shared.js';
import { consoleElement, consoleEmpty, consoleWrite, resetConsole } from './console.js';
import { resetKeys } from './keys.js';
import { hooksFor, resetYield } from './hooks.js';

const statusLine = $('status');
let compiled = null;  // the WebAssembly module, compiled once for every program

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
// kind: dialog, answers, file or lab.
export function load(kind) {
  const session = { kind, module: null, live: false, worlds: 0, dump: [] };
  return createVantrel({
    page: hooksFor(session),
    print: line => {
      if (!session.live) return;
      if (kind === 'lab') session.dump.push(line);
      else consoleWrite(line + '\n');
    },
    printErr: line => { if (session.live) complain(line); },
    preRun: [module => { module.FS.mkdir('/worlds'); module.FS.chdir('/worlds'); }],
    onExit: code => { if (session.live) ended(session, code); },
    instantiateWasm,
  }).then(module => { session.module = module; return session; });
}

// The program that runs from now on; the one before answers no more.
export function adopt(session) {
  if (current.program) current.program.live = false;
  current.program = session;
  session.live = true;
  resetKeys();
  resetYield();
  resetConsole();
  current.screenOpen = false;
  Object.assign(state, { exitCode: null, frames: 0, lab: null, runUp: null, moment: null, held: false, world: null });
  delete statusLine.dataset.error;
  $('report').hidden = true;
  body.className = { lab: 'lab', dialog: 'text', answers: 'starting', file: 'starting' }[session.kind];
  state.phase = { lab: 'lab', dialog: 'text' }[session.kind] || 'loading';
  if (session.kind === 'dialog') consoleElement.focus();
}

function ended(session, code) {
  state.phase = 'ended';
  state.exitCode = code;
  state.runUp = null;
  if (session.kind === 'lab' && code === 0) { reportLab(session); return; }
  body.classList.remove('graphics', 'running', 'starting');
  body.classList.add('ended');
  // A program refused before it asked anything leaves no console to look at.
  body.classList.toggle('blank', consoleEmpty());
  if (code === 0) say('The program has ended. Reload the page to start again.');
  else say(failure(statusLine.dataset.error));
}

// What stopped the program, as it said it, for a person: an exit code tells nothing more.
const failure = error => (error ? `${error.replace(/\.$/, '')}.` : 'The program stopped on an error.');

// A lab run's dump and its speed.
function reportLab(session) {
  const seconds = (performance.now() - session.started) / 1000;
  const report = $('report');
  report.textContent = session.dump.join('\n') + '\n';
  report.hidden = false;
  const ticks = Number(/^tick (\d+)$/m.exec(report.textContent)[1]);
  state.lab = { dump: report.textContent, ticks, seconds };
  say(`${ticks} ticks in ${seconds.toFixed(3)} s: ${Math.round(ticks / seconds)} ticks/s.`);
}
