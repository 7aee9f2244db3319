// Record film: the emulated screen as the canvas shows it, recorded by the
// browser (MediaRecorder) as a WebM film and downloaded when it stops. The
// film has a canvas of its own, the screen at 4:3 with every emulated pixel
// drawn by nearest neighbour, a sharp block some three pixels across; the
// desktop's film is the same world's page, through ffmpeg.
import { $, current, state } from './shared.js';
import { afterPresent, native } from './picture.js';
import { download } from './files.js';
import { panelSay } from './messages.js';

const kFilmRate = 25;
let film = null;  // {recorder, chunks, canvas, context, name, frames, done}

// The film's size: whole rows at least three times the screen's (each
// emulated pixel then at least two columns wide at 4:3), its width 4:3.
function filmSize() {
  const rows = Math.max(2, Math.ceil(1.5 * native.width / native.height));
  const height = native.height * rows;
  return [2 * Math.round(height * 2 / 3), height];
}

function filmType() {
  for (const type of ['video/webm;codecs=vp9', 'video/webm;codecs=vp8', 'video/webm'])
    if (window.MediaRecorder?.isTypeSupported(type)) return type;
  return null;
}

// After every frame the screen shows: the same frame into the film.
function filmFrame() {
  if (!film) return;
  film.context.imageSmoothingEnabled = false;
  film.context.drawImage(native, 0, 0, film.canvas.width, film.canvas.height);
  ++film.frames;
}
afterPresent(filmFrame);

function start() {
  const type = filmType();
  const world = state.worldState?.();
  if (!type || !world) {
    panelSay(type ? 'no film: no world is shown' : 'no film: this browser records no WebM', true);
    return;
  }
  const canvas = document.createElement('canvas');
  [canvas.width, canvas.height] = filmSize();
  const recorder = new MediaRecorder(canvas.captureStream(kFilmRate), { mimeType: type, videoBitsPerSecond: 25e6 });
  film = { recorder, chunks: [], canvas, context: canvas.getContext('2d'), frames: 0,
           name: `vantrel-seed${world.seed}-tick${world.tick}.webm` };
  const made = film;
  recorder.ondataavailable = event => { if (event.data.size > 0) made.chunks.push(event.data); };
  recorder.onstop = () => finish(made, type);
  filmFrame();
  recorder.start(1000);
  $('film').textContent = 'Stop film';
  panelSay(`recording the film ${film.name} (${canvas.width}x${canvas.height})`, false);
}

function finish(made, type) {
  const blob = new Blob(made.chunks, { type: type.split(';')[0] });
  download(blob, made.name);
  state.film = { name: made.name, bytes: blob.size, width: made.canvas.width, height: made.canvas.height,
                 frames: made.frames };
  panelSay(`film ${made.name}: ${(blob.size / 1e6).toFixed(1)} MB`, false);
}

// Stops the film being recorded, if one is; it downloads once the browser has it whole.
export function stopFilm() {
  if (!film) return;
  const { recorder } = film;
  film = null;
  $('film').textContent = 'Record film';
  if (recorder.state !== 'inactive') recorder.stop();
}

// A test's look at the film's own canvas, before the browser encodes it: how
// many of its pixels are no pixel of the screen around the place they are
// drawn from (a blend of two would be none; at a block's edge either side may
// be taken, as the browser rounds).
state.filmSharpness = () => {
  if (!film) return null;
  const { width, height } = film.canvas;
  const shot = film.context.getImageData(0, 0, width, height).data;
  const screen = native.getContext('2d').getImageData(0, 0, native.width, native.height).data;
  const colourAt = (x, y) => {
    const at = 4 * (Math.min(native.height - 1, Math.max(0, y)) * native.width + Math.min(native.width - 1, Math.max(0, x)));
    return (screen[at] << 16) | (screen[at + 1] << 8) | screen[at + 2];
  };
  let off = 0;
  for (let y = 0; y < height; ++y) {
    const sy = Math.floor((y + 0.5) * native.height / height);
    for (let x = 0; x < width; ++x) {
      const sx = Math.floor((x + 0.5) * native.width / width), a = 4 * (y * width + x);
      const colour = (shot[a] << 16) | (shot[a + 1] << 8) | shot[a + 2];
      const around = [colourAt(sx, sy), colourAt(sx - 1, sy), colourAt(sx + 1, sy), colourAt(sx, sy - 1), colourAt(sx, sy + 1)];
      if (!around.includes(colour)) ++off;
    }
  }
  return { off, pixels: width * height };
};

export function toggleFilm() {
  if (film) stopFilm();
  else if (current.program) start();
}
