// The files the page gives: a world file of this tick (Save world), the
// screen as a PNG (Screenshot), the history as CSV (Export CSV), each written
// by the program into its file system and downloaded from there; and the
// world's dump, for tests.
import { body, current, module, say, state } from './shared.js';
import { native } from './picture.js';
import { panelSay } from './messages.js';

const text = pointer => module().UTF8ToString(pointer);

// A file the browser keeps, as any download.
export function download(blob, name) {
  const url = URL.createObjectURL(blob);
  const link = document.createElement('a');
  link.href = url;
  link.download = name;
  link.hidden = true;
  body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), 60000);
}

// The program's file, downloaded and gone from its file system.
function downloadFile(name, type) {
  const bytes = module().FS.readFile(name);
  module().FS.unlink(name);
  download(new Blob([bytes], { type }), name);
}

// The desktop's Save world, into the program's file system, and from there a download.
export function saveWorld() {
  if (!state.worldState()) return;
  const saved = module()._WebSaveWorld();
  const said = text(module()._WebSaid());
  if (!saved) { say(`The world was not saved: ${said}`); panelSay(`not saved: ${said}`, true); return; }
  downloadFile(said, 'application/octet-stream');
  say(`The world is saved as ${said}.`);
  panelSay(`saved ${said}`, false);
}

// The screen as the world stands, at the mode's own size through the palette: the lab's --png.
export function screenshot() {
  if (!state.worldState()) return;
  const name = text(module()._WebScreenshot());
  if (!name) return;
  native.toBlob(blob => download(blob, name), 'image/png');
  panelSay(`screenshot ${name}`, false);
}

// The desktop's Export CSV: the two files written by the feed, downloaded from the program's file system.
export function exportCsv() {
  const said = text(module()._WebExportCsv());
  if (said.startsWith('!')) { panelSay(`not written: ${said.slice(1)}`, true); return; }
  const names = said.split('\t');
  for (const name of names) downloadFile(name, 'text/csv');
  panelSay(`wrote ${names.join(' and ')}`, false);
}

state.dump = () => {
  if (!state.worldState()) return null;
  const path = text(current.program.module._WebWriteDump());
  return path ? current.program.module.FS.readFile(path, { encoding: 'utf8' }) : null;
};
