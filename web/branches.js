// The panel's branches: each live change at an earlier tick starts one beside
// what lay after that tick; the list says where each left its parent and what
// it changed, a click puts the world on it exactly (held), and a box overlays
// its history on the charts. Undo takes back the last change.
import { $, module, setText, thousands, worldShown } from './shared.js';

const list = $('branch-list');
let shownKey = '';

// focus: where the keys go after a control is used.
export function setUpBranches(focus) {
  list.addEventListener('click', event => {
    const row = event.target.closest('li');
    if (!row || !worldShown()) return;
    const id = Number(row.dataset.id);
    if (event.target.matches('input[type=checkbox]')) module()._WebOverlayBranch(event.target.checked ? id : 0);
    else if (event.target.matches('button')) module()._WebSwitchBranch(id);
    focus();
  });
}

// A new screen: the list is made afresh.
export function forgetBranches() { shownKey = ''; }

function label(b) {
  const settings = `std ${b.standard} mul ${b.multiplier} rate ${b.rate}%`;
  return b.parent === 0 ? `${b.id} the world's own run: ${settings}`
    : `${b.id} from ${b.parent} at tick ${thousands(b.fromTick)}: ${settings}`;
}

function row(b, all) {
  const item = document.createElement('li');
  item.dataset.id = b.id;
  item.classList.toggle('current', b.id === all.current);
  item.classList.toggle('unsaved', b.unsaved);
  const overlay = document.createElement('input');
  overlay.type = 'checkbox';
  overlay.checked = all.overlay === b.id;
  overlay.disabled = b.id === all.current;
  overlay.title = b.id === all.current ? 'The world is on this branch' : 'Overlay its history on the charts';
  overlay.setAttribute('aria-label', `overlay branch ${b.id}`);
  const go = document.createElement('button');
  go.type = 'button';
  go.textContent = label(b);
  go.title = `Reaches tick ${thousands(b.frontierTick)}; the world ${b.id === all.current ? 'stands' : 'stood'} at ` +
    `tick ${thousands(b.standsAt)}; ${b.changeCount} live change${b.changeCount === 1 ? '' : 's'}` +
    (b.unsaved ? '; * kept in no file yet' : '');
  item.append(overlay, go);
  return item;
}

export function showBranches(feed) {
  const all = feed.branches;
  const key = JSON.stringify(all);
  if (key === shownKey) return;
  shownKey = key;
  list.replaceChildren(...all.branches.map(b => row(b, all)));
}

// What Apply would do now, in the steering's heading; and Undo's state.
export function showChangeHeading(feed, editing) {
  const t = feed.timeline, b = feed.branches;
  let heading = 'Replenish, from the next tick:';
  if (t.tick < t.frontierTick) {
    heading = b.full ? 'A new branch here: no room (every branch kept leads to this one)'
      : b.dropsNext ? `Replenish here, a new branch (branch ${b.dropsNext} goes to make room):`
      : 'Replenish here, a new branch:';
  }
  setText($('steer-heading'), heading);
  const undo = $('undo');
  undo.disabled = !editing && !b.canUndo;
  undo.title = editing ? 'Drops the steps not applied yet'
    : b.canUndo ? `Takes back the change of tick ${thousands(b.undoTick)}: back to branch ${b.undoTo} at that tick`
    : 'Nothing to undo';
}
