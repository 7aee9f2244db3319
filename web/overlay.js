// Another branch's history over the charts, on the axes the feed marked for
// both (feed/chart_marks.cpp takes the overlay in, as the desktop's charts
// draw it): its whole run's bands and turns at the world's buckets and past
// them, its recent stretch where it falls within the world's.
import { reader } from './shared.js';

let cached = { serial: -1, branch: 0, run: null, recent: null };

// The overlay as last published, read whole only when the feed says it changed.
function overlay() {
  const head = reader().read('overlay', ['recent', 'run']);
  if (head.serial !== cached.serial) {
    const whole = head.branch ? reader().read('overlay') : null;
    cached = { serial: head.serial, branch: head.branch, run: whole?.run ?? null, recent: whole?.recent ?? null };
  }
  return cached;
}

// What the charts were last given of it, for the key that says when to draw anew.
export const overlaySerial = () => overlay().serial;

// A chart's legend names the overlay's series only while a branch is overlaid:
// first, the index of the chart's first overlay series.
export function showOverlayLegend(u, first) {
  const shown = overlay().branch !== 0;
  u.root.querySelectorAll('.u-legend .u-series').forEach((row, i) => {
    if (i >= first) row.style.display = shown ? '' : 'none';
  });
}

// Series the overlay adds to a chart: a line a name, dashed, in the palette's overlay colour.
export const overlaySeries = (palette, names, extra = {}) => names.map(label => ({
  label, stroke: palette.overlay, width: 1, dash: [4, 3], spanGaps: true, points: { show: false }, ...extra,
}));

// The whole run's data with the overlay's: own is [ticks, ...series]; values(bucket)
// gives the overlay's `extra` values of a bucket, or nulls.
export function joinRun(own, extra, values) {
  const { run } = overlay();
  const nulls = length => Array.from({ length }, () => null);
  if (!run || run.count === 0) return [...own, ...Array.from({ length: extra }, () => nulls(own[0].length))];
  const bucketAt = t => {
    const i = Math.floor((t - run.fromTick) / run.width);
    return i >= 0 && i < run.count ? run.buckets[i] : null;
  };
  const last = own[0].length > 0 ? own[0][own[0].length - 1] : -Infinity;
  const more = [];
  for (let i = 0; i < run.count; ++i) if (run.fromTick + i * run.width > last) more.push(run.fromTick + i * run.width);
  const ticks = [...own[0], ...more];
  const series = own.slice(1).map(column => [...column, ...nulls(more.length)]);
  const added = Array.from({ length: extra }, (_, k) => ticks.map(t => {
    const bucket = bucketAt(t);
    return bucket ? values(bucket)[k] : null;
  }));
  return [ticks, ...series, ...added];
}

// The recent stretch's data with the overlay's samples of the same ticks.
export function joinRecent(own, value) {
  const { recent } = overlay();
  const byTick = new Map();
  if (recent) {
    for (let i = 0; i < recent.count; ++i) {
      const s = recent.samples[(recent.first + i) % recent.samples.length];
      byTick.set(s.tick, s);
    }
  }
  return [...own, own[0].map(t => (byTick.has(t) ? value(byTick.get(t)) : null))];
}

// The overlay's turns stacked as the world's: the five lines between them.
export function stackedTurns(bucket) {
  const s = bucket.first;
  if (!s.alive) return [null, null, null, null, null];
  const out = [];
  let sum = 0;
  for (let k = 0; k < 5; ++k) out.push(sum += s.turn[k]);
  return out;
}
