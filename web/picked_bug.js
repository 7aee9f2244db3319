// The panel's bug inspector, its genes and turns named as the charts name
// them (the desktop's lines, column for column), whether a zoomed picture
// follows the bug, and the tip over the picture that says which bug a click
// would inspect.
import { $, module, reader, setText, thousands, worldShown } from './shared.js';
import { hovered } from './pointer.js';
import { follow, onFollowChanged, redraw, setFollow } from './picture.js';
import { readPalette } from './marks.js';

let inspectedShown = '';
let stopped = () => {};
let palette = null;

// stop: after Stop inspecting.
export function setUpInspector(stop) { stopped = stop; }
export function forgetInspected() { inspectedShown = ''; }

const cell = (text, width) => text.padEnd(width);

// "Genes g1 4    g2 -3   g3 0" and the turns beside their mirror images, as the desktop sets them.
function bugLines(i) {
  palette ??= readPalette();
  const gene = k => cell(`${palette.geneName[k]} ${i.genes[k]}`, 8);
  const turn = (k, width) => cell(palette.turnName[k], width) + i.turn[k].toFixed(2);
  const lines = [`Slot ${i.slot}`, `Picked at tick ${thousands(i.sinceTick)}`];
  if (!i.alive) lines.push(`Died at tick ${thousands(i.diedAtTick)}`);
  lines.push(`At ${i.x},${i.y} heading ${i.direction}`, `Age ${i.age} energy ${i.energy}`,
             `Generation ${i.generation}`, `Genes ${gene(0)}${gene(1)}${gene(2)}`.trimEnd(),
             `      ${gene(3)}${gene(4)}${gene(5)}`.trimEnd(), 'Turns, the chance of each:',
             ...[[0, 3], [1, 5], [2, 4]].map(([l, r]) => `${cell(turn(l, 9), 14)}${turn(r, 10)}`));
  return lines;
}

function followBox() {
  const label = document.createElement('label');
  label.className = 'follow';
  label.title = 'Keeps the bug in view when the picture is zoomed; a drag lets it go';
  label.innerHTML = '<input type="checkbox" id="follow"> Follow';
  const box = label.firstChild;
  box.checked = follow.on;
  box.addEventListener('change', () => { setFollow(box.checked); stopped(); });
  return label;
}
onFollowChanged(on => { const box = $('follow'); if (box) box.checked = on; });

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
      if (line.startsWith('Genes')) p.title = 'Gene k weights turn k - 1 by 2 to its power: g1 ahead, g4 back';
      box.append(p);
    }
    box.append(followBox(), stopButton());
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
