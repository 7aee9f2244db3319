// The emulated screen on the canvas: the program's frames drawn as the
// desktop window draws them, fitted to the room the page has, or zoomed by
// whole factors and panned, with the inspected bug outlined.
import { $, current, state } from './shared.js';
import { latestFeed } from './feed.js';

// The picture goes through two steps, as in the desktop window and by its
// rule (the program lays it out): up by whole factors with nearest neighbour,
// then to the 4:3 size with linear filtering, so every emulated pixel keeps
// its width and a sharp edge at any size.
export const screen = $('screen');
export const native = document.createElement('canvas');
const nativeContext = native.getContext('2d');
const scaled = document.createElement('canvas');
const scaledContext = scaled.getContext('2d');
const screenContext = screen.getContext('2d');

// Fitted whole (zoom 0), or zoom whole device pixels per emulated pixel with emulated (0, 0) at (x, y).
export const view = { zoom: 0, x: 0, y: 0 };
const kMostZoom = 32;

export function fitScreen() {
  if (!current.screenOpen || !current.program) return;
  const box = $('screen-box').getBoundingClientRect();
  const room = Math.max(120, window.innerHeight - box.top - 8);
  const ratio = window.devicePixelRatio || 1;
  current.program.module._WebFitScreen(Math.floor(box.width * ratio), Math.floor(room * ratio));
}
window.addEventListener('resize', fitScreen);

export function drawScreen() {
  if (!drawZoomed(screenContext)) {
    scaledContext.imageSmoothingEnabled = false;
    scaledContext.drawImage(native, 0, 0, scaled.width, scaled.height);
    screenContext.imageSmoothingEnabled = true;
    screenContext.imageSmoothingQuality = 'low';  // linear
    screenContext.drawImage(scaled, 0, 0, screen.width, screen.height);
  }
  drawOutline(screenContext);
}

export function redraw() { if (current.screenOpen) drawScreen(); }

// The program's screen at the mode's own size.
export function sizeNative(width, height) {
  native.width = width;
  native.height = height;
}

// The canvas as the program lays it out, and the first step's size.
export function layScreen(width, height, prescaleX, prescaleY) {
  const ratio = window.devicePixelRatio || 1;
  screen.width = width;
  screen.height = height;
  screen.style.width = width / ratio + 'px';
  screen.style.height = height / ratio + 'px';
  scaled.width = native.width * prescaleX;
  scaled.height = native.height * prescaleY;
  drawScreen();
}

// What takes every frame shown (a film).
const presented = [];
export function afterPresent(then) { presented.push(then); }

// pixels: the frame in the program's memory, bytes R, G, B, A; taken as it lies.
export function present(pixels) {
  const frame = new Uint8ClampedArray(pixels.buffer, pixels.byteOffset, pixels.length);
  nativeContext.putImageData(new ImageData(frame, native.width, native.height), 0, 0);
  drawScreen();
  for (const then of presented) then();
  ++state.frames;
}

function keepInView() {
  const fit = (origin, size, room) => (size <= room ? Math.floor((room - size) / 2) : Math.min(0, Math.max(room - size, origin)));
  view.x = fit(view.x, native.width * view.zoom, screen.width);
  view.y = fit(view.y, native.height * view.zoom, screen.height);
}

// Where emulated (0, 0) is drawn on the canvas, and how large a pixel is.
function shown() {
  if (view.zoom > 0) return { x: view.x, y: view.y, w: view.zoom, h: view.zoom };
  return { x: 0, y: 0, w: screen.width / native.width, h: screen.height / native.height };
}

// The followed bug's centre on the canvas, or null when none is followed.
function followedPoint() {
  const i = latestFeed()?.inspected;
  if (!follow.on || !i || !i.active || !i.alive) return null;
  const s = shown();
  return [s.x + (i.x + 0.5) * s.w, s.y + (i.y + 0.5) * s.h];
}

// Whole factors around a point (around the followed bug while there is one,
// which so stays in view): the emulated pixel under it stays there; at the
// fitted picture's own scale or below, the picture fits again.
export function zoomBy(steps, px, py) {
  if (!native.width) return;
  const [cx, cy] = followedPoint() ?? [px, py];
  const fitted = Math.max(screen.width / native.width, screen.height / native.height);
  let next = view.zoom + (steps > 0 ? 1 : -1);
  if (view.zoom === 0) next = steps > 0 ? Math.floor(fitted) + 1 : 0;
  if (next <= fitted) next = 0;
  if (next === view.zoom) return;
  const s = shown();
  const ex = (cx - s.x) / s.w, ey = (cy - s.y) / s.h;
  view.zoom = Math.min(next, kMostZoom);
  if (view.zoom > 0) {
    view.x = Math.round(cx - ex * view.zoom);
    view.y = Math.round(cy - ey * view.zoom);
    keepInView();
  }
  redraw();
}

export function fitPicture() { view.zoom = 0; redraw(); }
// A new screen starts fitted.
export function unzoom() { view.zoom = 0; }

// Whether a zoomed picture follows the inspected bug: until a drag pans it
// elsewhere, or the inspector's Follow is turned off.
export const follow = { on: true };
let followChanged = () => {};
export function onFollowChanged(then) { followChanged = then; }
export function setFollow(on) {
  if (follow.on === on) return;
  follow.on = on;
  followChanged(on);
  redraw();
}

// The followed bug is kept inside the middle half of the zoomed view: as it
// nears an edge the view moves with it, as in the desktop window.
function followBug() {
  const i = latestFeed()?.inspected;
  if (!follow.on || !i || !i.active || !i.alive) return;
  const keep = (origin, at, room) => {
    const centre = origin + at * view.zoom + Math.floor(view.zoom / 2), margin = Math.floor(room / 4);
    if (centre < margin) return origin + margin - centre;
    if (centre > room - margin) return origin - (centre - (room - margin));
    return origin;
  };
  view.x = keep(view.x, i.x, screen.width);
  view.y = keep(view.y, i.y, screen.height);
}

// The zoomed picture, every emulated pixel a square block; false when fitted (drawScreen draws that).
function drawZoomed(context) {
  if (view.zoom === 0) return false;
  followBug();
  keepInView();
  context.fillStyle = '#000';
  context.fillRect(0, 0, screen.width, screen.height);
  context.imageSmoothingEnabled = false;
  context.drawImage(native, view.x, view.y, native.width * view.zoom, native.height * view.zoom);
  return true;
}

// The inspected bug's square outlined just outside it.
function drawOutline(context) {
  const i = latestFeed()?.inspected;
  if (!i || !i.active || !i.alive) return;
  const s = shown();
  const left = Math.floor(s.x + (i.x - 1) * s.w) - 2, top = Math.floor(s.y + (i.y - 1) * s.h) - 2;
  const right = Math.ceil(s.x + (i.x + 2) * s.w) + 1, bottom = Math.ceil(s.y + (i.y + 2) * s.h) + 1;
  context.lineWidth = 1;
  for (let ring = 0; ring < 2; ++ring) {
    context.strokeStyle = ring === 0 ? '#fff' : '#000';
    context.strokeRect(left - ring + 0.5, top - ring + 0.5, right - left + 2 * ring, bottom - top + 2 * ring);
  }
}

// The emulated pixel at a place on the canvas, in canvas pixels, or null.
export function pixelAt(cx, cy) {
  const s = shown();
  const ex = Math.floor((cx - s.x) / s.w), ey = Math.floor((cy - s.y) / s.h);
  return ex >= 0 && ey >= 0 && ex < native.width && ey < native.height ? [ex, ey] : null;
}

state.nativeFrame = () => native.toDataURL('image/png');
state.view = () => ({ ...view });
