// The panel's timeline and live changes: the slider goes back to any tick
// when let go and the jumps at once (the world restored from a snapshot and
// run on exactly, then held), and a run to a tick goes on headless; the
// replenishment changed from the next tick.
import { $, module, setText, thousands, worldShown } from './shared.js';
import { latestFeed } from './feed.js';
import { showChangeHeading } from './branches.js';

const timeline = $('t-slider');
let timelineDragging = false;
// The live change being made, until Apply; taken from the world while none is.
const edit = { editing: false, standard: 0, multiplier: 0, rate: 0 };

// focus: where the keys go after a control is used.
export function setUpTimeline(focus) {
  timeline.addEventListener('input', () => {
    timelineDragging = true;
    setText($('t-label'), 'tick ' + thousands(Number(timeline.value)));
  });
  timeline.addEventListener('change', () => {
    timelineDragging = false;
    const feed = latestFeed();
    if (worldShown() && feed && Number(timeline.value) !== feed.timeline.tick) module()._WebGoToTick(Number(timeline.value));
    focus();
  });
  $('run-to').addEventListener('submit', event => {
    event.preventDefault();
    const to = Number($('run-to-tick').value);
    if (worldShown() && $('run-to-tick').checkValidity() && $('run-to-tick').value !== '') module()._WebRunToTick(to);
    focus();
  });
  for (const jump of document.querySelectorAll('#timeline .jumps button')) {
    jump.addEventListener('click', () => {
      const feed = latestFeed();
      if (!worldShown() || !feed) return;
      module()._WebGoToTick(feed.timeline.tick + Number(jump.dataset.by));
      focus();
    });
  }
}

export function showTimeline(feed) {
  const t = feed.timeline;
  setText($('t-range'), `Timeline ${thousands(t.firstTick)}..${thousands(t.frontierTick)}`);
  timeline.title = `Back to any tick: restored from a snapshot (${t.snapshots} kept, every ` +
    `${thousands(t.snapshotEvery)} ticks) and run on exactly; then held`;
  const running = feed.controls.runningTo;
  setText($('running-to'), running > 0 ? `running to tick ${thousands(running)}…` : '');
  const target = $('run-to-tick');
  // Ahead of the world, until a tick is typed.
  if (document.activeElement !== target && (target.value === '' || Number(target.value) <= t.tick) && !target.dataset.typed)
    target.value = String((Math.floor(t.tick / 100000) + 1) * 100000);
  if (timelineDragging) return;
  timeline.min = t.firstTick;
  timeline.max = t.frontierTick;
  if (Number(timeline.value) !== t.tick) timeline.value = t.tick;
  setText($('t-label'), 'tick ' + thousands(t.tick));
}

// ------------------------------------------------------------ live changes

export function setUpSteer(focus) {
  for (const stepper of document.querySelectorAll('#steer .stepper')) {
    for (const by of [-10, -1, 1, 10]) {
      const b = document.createElement('button');
      b.type = 'button';
      b.textContent = by > 0 ? '+' + by : String(by);
      b.addEventListener('click', () => {
        const name = stepper.dataset.name;
        edit[name] = Math.min(Number(stepper.dataset.high), Math.max(Number(stepper.dataset.low), edit[name] + by));
        edit.editing = true;
        showSteer(latestFeed());
      });
      stepper.append(b);
    }
  }
  $('apply').addEventListener('click', () => {
    if (!worldShown()) return;
    module()._WebChangeReplenishment(edit.standard, edit.multiplier, edit.rate);
    edit.editing = false;
    focus();
  });
  $('run-to-tick').addEventListener('input', () => { $('run-to-tick').dataset.typed = '1'; });
  // Undo: the steps not applied yet, or else the last change, back to the branch it left.
  $('undo').addEventListener('click', () => {
    const feed = latestFeed();
    if (edit.editing) edit.editing = false;
    else if (worldShown() && feed && feed.branches.canUndo) module()._WebUndo();
    showSteer(latestFeed());
    focus();
  });
}

// A new screen: no change is being made.
export function forgetEdit() { edit.editing = false; }

export function showSteer(feed) {
  if (!feed) return;
  const r = feed.readout;
  if (!edit.editing) Object.assign(edit, { standard: r.standard, multiplier: r.multiplier, rate: r.rate });
  for (const stepper of document.querySelectorAll('#steer .stepper'))
    setText(stepper.querySelector('output'), String(edit[stepper.dataset.name]));
  $('apply').disabled = edit.standard === r.standard && edit.multiplier === r.multiplier && edit.rate === r.rate;
  showChangeHeading(feed, edit.editing);
}
