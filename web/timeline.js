// The panel's timeline and live changes: the slider goes back to any tick
// when let go and the jumps at once (the world restored from a snapshot and
// run on exactly, then held); the replenishment changed from the next tick.
import { $, module, setText, thousands, worldShown } from './shared.js';
import { latestFeed } from './feed.js';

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
  $('undo').addEventListener('click', () => { edit.editing = false; showSteer(latestFeed()); focus(); });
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
}
