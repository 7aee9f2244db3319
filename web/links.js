// The page's links to the world on the canvas: to this world (from its seed,
// as the dialog made it) and to this moment of it; or, for a world no link
// can carry, why not, with Save world offered instead.
import { $, module, state, worldShown } from './shared.js';
import { readReadout } from './feed.js';
import { refresh } from './panel.js';

// The world on the canvas as a link carries it: its seed, adapter, answers and
// tick, and whether it has left the straight run they make; null while none is shown.
state.worldState = () => {
  if (!worldShown()) return null;
  const r = readReadout();
  return { seed: r.seed, adapter: module().UTF8ToString(module()._WebAdapterName()), bugs: r.bugs,
           standard: r.standard, multiplier: r.multiplier, rate: r.rate, restart: r.restart, new: r.newCount,
           tick: r.tick, branched: r.branched };
};

// A link carries a world as the dialog made it, from its seed: the seed,
// the adapter, the pace and the answers, and for a moment the tick.
function linkTo(world, withTick, cap) {
  const address = new URLSearchParams({ seed: world.seed, adapter: world.adapter });
  // The pace is the slider's.
  if (cap > 0) address.set('tps', cap);
  for (const key of ['bugs', 'standard', 'multiplier', 'rate']) address.set(key, world[key]);
  if (world.restart) address.set('restart', 'yes');
  else address.set('new', world.new);
  if (withTick) address.set('tick', world.tick);
  return '?' + address;
}

// What a link cannot carry the page says instead, and offers the file: a
// world from a file (whose past the page does not know), and one that has
// left the straight run of its seed and answers where it stands (a live change
// in force), which its answers alone would not make again. Taken back along
// the timeline to before a change, the world is that run again, and linked.
function unlinkableReason(world) {
  if (!state.world) return null;
  if (state.world.from === 'file') return 'This world came from a file, so no link can carry it: Save world keeps it.';
  if (world && world.branched) return 'This world was changed while it ran, so no link can carry it: Save world keeps it.';
  return null;
}

// The links follow the world; world: its state, or null while none is shown,
// read in this very turn; feed: the panel's feed as last read.
export function showLinks(world, feed) {
  const reason = unlinkableReason(world);
  for (const id of ['share', 'moment']) $(id).hidden = !world || reason !== null;
  $('unlinkable').hidden = reason === null;
  $('unlinkable').textContent = reason || '';
  $('save').classList.toggle('offered', reason !== null);
  if (!world || reason) return;
  const cap = feed ? feed.controls.ticksPerSecondCap : 0;
  $('share').href = linkTo(world, false, cap);
  $('moment').href = linkTo(world, true, cap);
}

// A few times a second, and at a click: the timer runs only while the program waits between two ticks.
export function refreshLinks() {
  if (state.phase !== 'graphics') return;
  const world = state.worldState();
  showLinks(world, world ? refresh() : null);
}
setInterval(refreshLinks, 250);
for (const id of ['share', 'moment']) $(id).addEventListener('click', refreshLinks);
