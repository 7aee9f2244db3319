// The pointer on the picture, as in the desktop window: the wheel zooms
// around it, a drag pans, two fingers zoom, a click inspects the bug under
// it, and a mouse over a bug shows who it is (web/picked_bug.js).
import { module, worldShown } from './shared.js';
import { pixelAt, redraw, screen, setFollow, view, zoomBy } from './picture.js';

const kDragDistance = 4;
const pointers = new Map();  // the pointers down on the picture: id -> {x, y, downX, downY}
let dragged = false, pinch = 0, hover = null, hoverClient = null;
let picked = () => {};

// The emulated pixel under the mouse and where the mouse is on the page, or null.
export const hovered = () => (hover ? { pixel: hover, client: hoverClient } : null);
export function forgetHover() { hover = null; }

// After a click has inspected a bug, or none.
export function onPicked(then) { picked = then; }

// A pointer event's place on the canvas, in canvas pixels.
function canvasPoint(event) {
  const box = screen.getBoundingClientRect();
  return [(event.clientX - box.left) * screen.width / box.width, (event.clientY - box.top) * screen.height / box.height];
}

function spreadOf() {
  const [a, b] = [...pointers.values()];
  return Math.hypot(a.x - b.x, a.y - b.y);
}

screen.addEventListener('wheel', event => {
  if (!worldShown()) return;
  event.preventDefault();
  if (event.deltaY !== 0) zoomBy(event.deltaY < 0 ? 1 : -1, ...canvasPoint(event));
}, { passive: false });

screen.addEventListener('pointerdown', event => {
  if (event.button !== 0) return;
  screen.setPointerCapture(event.pointerId);
  const [x, y] = canvasPoint(event);
  pointers.set(event.pointerId, { x, y, downX: x, downY: y });
  if (pointers.size === 1) dragged = false;
  if (pointers.size === 2) { dragged = true; pinch = spreadOf(); }
});

// Two fingers apart or together: a zoom step for every quarter more or less.
function pinchTo() {
  const now = spreadOf();
  if (now > pinch * 1.25 || now < pinch / 1.25) {
    const [a, b] = [...pointers.values()];
    zoomBy(now > pinch ? 1 : -1, (a.x + b.x) / 2, (a.y + b.y) / 2);
    pinch = now;
  }
}

screen.addEventListener('pointermove', event => {
  const [x, y] = canvasPoint(event);
  if (event.pointerType === 'mouse') {
    hover = pixelAt(x, y);
    hoverClient = [event.clientX, event.clientY];
  }
  const p = pointers.get(event.pointerId);
  if (!p) return;
  const ratio = window.devicePixelRatio || 1;
  if (Math.abs(x - p.downX) + Math.abs(y - p.downY) > kDragDistance * ratio) dragged = true;
  if (pointers.size === 2) {
    pinchTo();
  } else if (dragged && view.zoom > 0) {
    setFollow(false);
    view.x += Math.round(x - p.x);
    view.y += Math.round(y - p.y);
    redraw();
  }
  p.x = x;
  p.y = y;
});

function pointerUp(event) {
  const p = pointers.get(event.pointerId);
  if (!p) return;
  pointers.delete(event.pointerId);
  if (event.type !== 'pointerup' || dragged || !worldShown()) return;
  const at = pixelAt(p.x, p.y);
  // A bug picked is followed, whatever a drag let go before.
  if (at && module()._WebInspectAt(at[0], at[1])) setFollow(true);
  else module()._WebInspectNone();
  picked();
}
screen.addEventListener('pointerup', pointerUp);
screen.addEventListener('pointercancel', pointerUp);
screen.addEventListener('pointerleave', event => { if (event.pointerType === 'mouse') hover = null; });
