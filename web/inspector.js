// The panel's bug inspector, and the tip over the picture that says which
// bug a click would inspect.
import { $, module, reader, setText, worldShown } from './shared.js';
import { hovered } from './pointer.js';
import { redraw } from './picture.js';

let inspectedShown = '';
let stopped = () => {};

// stop: after Stop inspecting.
export function setUpInspector(stop) { stopped = stop; }
export function forgetInspected() { inspectedShown = ''; }

function bugLines(i) {
  const lines = [`Slot ${i.slot} since tick ${i.sinceTick}`];
  if (!i.alive) lines.push(`Died at tick ${i.diedAtTick}`);
  lines.push(`At ${i.x},${i.y} heading ${i.direction}`, `Age ${i.age} energy ${i.energy}`,
             `Generation ${i.generation}`, `Genes ${i.genes.join(' ')}`,
             `Turns ${i.turn.slice(0, 3).map(p => p.toFixed(2)).join(' ')}`,
             `      ${i.turn.slice(3).map(p => p.toFixed(2)).join(' ')}`);
  return lines;
}

function stopButton() {
  const stop = document.createElement('button');
  stop.type = 'button';
  stop.id = 'stop-inspecting';
  stop.textContent = 'Stop inspecting';
  stop.addEventListener('click', () => { if (worldShown()) module()._WebInspectNone(); stopped(); });
  return stop;
}

export function showInspected(feed) {
  const i = feed.inspected;
  const key = JSON.stringify(i);
  if (key === inspectedShown) return;
  inspectedShown = key;
  const box = $('inspector');
  box.replaceChildren();
  if (!i.active) {
    const hint = document.createElement('p');
    hint.className = 'hint';
    hint.textContent = 'Click a bug to inspect it';
    box.append(hint);
  } else {
    for (const line of bugLines(i)) {
      const p = document.createElement('p');
      p.textContent = line;
      box.append(p);
    }
    box.lastChild.title = 'Turn probabilities: ahead, 60 left, 120 left, back, 120 right, 60 right';
    box.append(stopButton());
  }
  redraw();  // the outline on the picture follows
}

// A bug under the pointer: who it is, and that a click inspects it.
export function showTip() {
  const tip = $('tip');
  const hover = hovered();
  const address = hover && worldShown() ? module()._WebBugAt(hover.pixel[0], hover.pixel[1]) : 0;
  if (!address) { tip.hidden = true; return; }
  const b = reader().at('FeedInspected', address);
  setText(tip, `Slot ${b.slot}: energy ${b.energy}, age ${b.age},\ngeneration ${b.generation}; a click inspects it`);
  const box = $('screen-box').getBoundingClientRect();
  tip.style.left = `${hover.client[0] - box.left + 14}px`;
  tip.style.top = `${hover.client[1] - box.top + 14}px`;
  tip.hidden = false;
}

export function hideTip() { $('tip').hidden = true; }
