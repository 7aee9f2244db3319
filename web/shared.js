// What every part of the page shares: the page's elements, the state a test
// (or a curious user, from the developer tools) can read, the program that
// runs, and the status line.
import { feedReader } from './feed_reader.js';

export const $ = id => document.getElementById(id);
export const body = document.body;
export const setText = (element, text) => { if (element.textContent !== text) element.textContent = text; };
export const thousands = v => Math.round(v).toLocaleString('en-US');

// What a test (or a curious user, from the developer tools) can read.
export const state = window.vantrel = {
  phase: 'loading',   // loading, text, graphics, lab, ended
  exitCode: null,
  frames: 0,
  caption: '',
  rate: 0,
  lab: null,          // {dump, ticks, seconds} after a lab run
  runUp: null,        // {to, at} while a link's moment is run to headless
  moment: null,       // {ticks, seconds} the run to a link's moment took, once it is there
  held: false,        // the world is paused
  world: null,        // the world on the canvas: {from: 'address', 'dialog' or 'file'}
  nativeFrame: null,  // () => PNG data URL of the last frame at the mode's own size
  worldState: null,   // () => {seed, adapter, bugs, ..., tick, branched} of the world on the canvas, or null
  dump: null,         // () => the world's vantrel-lab --dump text, or null
  panel: null,        // () => the panel's feed as last read ({readout, controls, timeline, inspected, said})
  charts: null,       // () => the data each chart was given, {name: [x, series...]}
  marks: null,        // () => the marks each chart drew, {name: {x: [labels], y: [labels], xRange, yRange}}
  markAxis: null,     // (least, greatest, most, whole, room) => the program's marks of such an axis
  film: null,         // {name, bytes, width, height, frames} of the last film recorded
  filmSharpness: null, // () => {off, pixels}: the film canvas's pixels that are not the screen's, while recording
  view: null,         // () => the picture's zoom and origin
};

// The program that runs, {kind, module, live, worlds, ...} (web/program.js),
// and whether its screen is open.
export const current = { program: null, screenOpen: false };

// The running program's module, and the reader of its feed's records.
export const module = () => current.program.module;
export const reader = () => (current.program.reader ??= feedReader(current.program.module));

// A world on the screen, between two of its ticks: the panel and the links may read it and work it.
export const worldShown = () =>
  Boolean(current.program && current.program.live && state.phase === 'graphics' && !state.runUp && current.screenOpen);

export function say(text) { $('status').textContent = text; }
