// The panel's Help, in place of the rest of the panel while it is open: the
// rules in a few lines, the colours of this adapter and of the charts, and
// the keys, as the program gives them (feed/panel_palette.cpp) to the
// desktop's Help too.
import { $, body, module, reader } from './shared.js';
import { readPalette } from './marks.js';

const hex = rgb => '#' + rgb.toString(16).padStart(6, '0');

function paragraphs(lines) {
  return lines.map(line => {
    const p = document.createElement('p');
    p.textContent = line;
    return p;
  });
}

function swatch(colour, name) {
  const item = document.createElement('span');
  item.className = 'colour';
  const square = document.createElement('span');
  square.className = 'swatch';
  square.style.background = colour;
  item.append(square, name);
  return item;
}

function heading(text) {
  const h = document.createElement('h2');
  h.textContent = text;
  return h;
}

// The world's colours on its adapter, from the readout, and the charts' own.
function colours(palette) {
  const r = reader().read('readout', ['turn', 'spread']);
  const adapter = document.createElement('p');
  adapter.textContent = `This adapter (${module().UTF8ToString(module()._WebAdapterName())}): `;
  adapter.append(swatch(hex(r.foodColour), 'bacteria'), ' ',
                 swatch(hex(r.bugColour), r.foodColour === r.bugColour ? 'bugs (the same colour)' : 'bugs'));
  const charts = document.createElement('p');
  charts.append('In the charts: ', swatch(palette.population, 'population'), ' ', swatch(palette.food, 'food'), ' ',
                swatch(palette.overlay, 'overlay (another branch)'));
  const turns = document.createElement('p');
  turns.className = 'turns';
  palette.turnName.forEach((name, k) => turns.append(swatch(palette.turnColour[k], name)));
  return [adapter, charts, turns];
}

function fill() {
  const palette = readPalette();
  $('help').replaceChildren(heading('The world'), ...paragraphs(palette.rules), heading('Colours'),
                            ...colours(palette), heading('Keys and the pointer'), ...paragraphs(palette.keys),
                            ...paragraphs(['On a touch screen the two buttons under the picture stand for the keys.']));
}

export function toggleHelp() {
  const open = !body.classList.contains('help');
  if (open) fill();
  body.classList.toggle('help', open);
  $('help-button').textContent = open ? 'Close help' : 'Help';
}

// A new screen opens with the panel.
export function closeHelp() {
  body.classList.remove('help');
  $('help-button').textContent = 'Help';
}
