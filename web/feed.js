// The panel's feed as last read: the feed brought up to date by the program,
// then its records read in place (web/feed_reader.js). Read only between two
// ticks, in the browser's turns.
import { module, reader } from './shared.js';

let feed = null;  // {readout, controls, timeline, inspected, said, branches}, or null before the first read of a screen

export const latestFeed = () => feed;
export function forgetFeed() { feed = null; }

export function readFeed() {
  const m = module(), records = reader();
  m._WebRefreshFeed();
  const said = records.read('said');
  said.ageMs = m._WebClockMilliseconds() - said.atMilliseconds;
  feed = {
    readout: records.read('readout'),
    controls: records.read('controls'),
    timeline: records.read('timeline'),
    inspected: records.read('inspected'),
    branches: records.read('branches'),
    said,
  };
  return feed;
}

// The readout alone, brought up to date, and whether the world where it
// stands has left the straight run of its seed and answers: what a link
// carries, read far more often than the panel, and in the same turn.
export function readReadout() {
  module()._WebRefreshFeed();
  const readout = reader().read('readout', ['turn', 'spread']);
  readout.branched = reader().read('timeline', ['changes']).branched;
  return readout;
}

// A world at full speed gets the browser's turns for its frames only, so the
// panel shows it less often than a held or paced one, which is watched.
export const pacing = feed =>
  (feed && !feed.controls.paused && feed.controls.ticksPerSecondCap === 0 ? 'running' : 'watched');
