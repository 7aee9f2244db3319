// The panel's New world form: the dialog's six answers and the seed, each with
// the range the program's parameter table accepts, started with one press
// (the program checks every answer by the same table); and the notice of a
// world that has ended and stays on the page.
import { $, module, reader, setText, worldShown } from './shared.js';

const box = $('world-form-box');
let fields = null;     // the program's table of the form's fields
let filledFor = null;  // the world (worldSerial) whose answers the form holds
const kRestart = 4, kNewBugs = 5;

const input = k => $(`world-form-${k}`);

function makeField(f, k) {
  const row = document.createElement('label');
  row.className = 'field';
  const name = document.createElement('span');
  name.textContent = f.name;
  const field = document.createElement('input');
  field.id = `world-form-${k}`;
  if (f.yesNo) {
    field.type = 'checkbox';
    field.addEventListener('change', () => { input(kNewBugs).disabled = field.checked; });
  } else {
    Object.assign(field, { type: 'number', min: f.lo, max: f.hi, step: 1, required: true });
  }
  const range = document.createElement('span');
  range.className = 'range';
  range.textContent = f.accepted;
  row.append(name, field, range);
  return row;
}

// The answers in force and the seed, in the table's order.
function fill(r) {
  const values = [r.bugs, r.standard, r.multiplier, r.rate, r.restart, r.newCount, r.seed];
  values.forEach((v, k) => {
    if (fields[k].yesNo) input(k).checked = Boolean(v);
    else input(k).value = String(v);
  });
  input(kNewBugs).disabled = Boolean(r.restart);
  setText($('world-form-said'), '');
}

// focus: where the keys go after the world has been asked for.
export function setUpWorldForm(focus) {
  $('world-form').addEventListener('submit', event => {
    event.preventDefault();
    if (!worldShown() || !fields) return;
    const values = fields.map((f, k) => (f.yesNo ? (input(k).checked ? 1 : 0)
      : input(k).value.trim() === '' ? NaN : Number(input(k).value)));
    const said = module().UTF8ToString(module()._WebNewWorldWith(...values));
    setText($('world-form-said'), said);
    if (said === '') { box.open = false; focus(); }
  });
  $('world-form-reset').addEventListener('click', () => { filledFor = null; });
  // Filled from the answers in force as it opens (a live change among them), as on the desktop.
  box.addEventListener('toggle', () => { if (box.open) filledFor = null; });
  $('ended-new-world').addEventListener('click', () => {
    box.open = true;
    box.scrollIntoView({ block: 'nearest' });
    input(0)?.focus();
  });
  $('ended-questions').addEventListener('click', () => { if (worldShown()) module()._WebAskQuestions(); });
}

// A new screen: the form is filled afresh.
export function forgetWorldForm() { filledFor = null; }

export function showWorldForm(feed) {
  if (!fields) {
    fields = reader().read('parameters').fields;
    $('world-form-fields').replaceChildren(...fields.map(makeField));
  }
  if (filledFor !== feed.readout.worldSerial) {
    filledFor = feed.readout.worldSerial;
    fill(feed.readout);
  }
}

// A world that has ended stays on the page, held, with its files and links;
// the notice says how it ended and what may follow.
export function showEnded(feed) {
  const c = feed.controls, tick = feed.readout.tick.toLocaleString('en-US');
  $('ended-notice').hidden = !c.ended;
  $('ended-questions').hidden = !c.diedOut;
  if (!c.ended) return;
  setText($('ended-said'), c.diedOut
    ? `Every bug died at tick ${tick}. The world stays here: Save world keeps it, the links carry it; ` +
      'New world… or the questions start another.'
    : `The world ended at tick ${tick} and stays here: Save world keeps it, the links carry it, ` +
      'New world… starts another, and Resume goes on with this one.');
}
