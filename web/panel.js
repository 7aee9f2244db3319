// The page's control panel, beside the canvas: the desktop panel's readouts,
// controls, timeline, live changes, bug inspector and charts, all read from
// the program's panel feed (web/feed.js) and worked through its actions.
// It reads the world only in the browser's turns, which come between ticks.
import { $, body, module, reader, state, worldShown } from './shared.js';
import { forgetFeed, latestFeed, pacing, readFeed } from './feed.js';
import { fitPicture, screen, unzoom, zoomBy } from './picture.js';
import { forgetHover, onPicked } from './pointer.js';
import { pace, setUpSpeed, showPace, showReadouts } from './readouts.js';
import { forgetEdit, setUpSteer, setUpTimeline, showSteer, showTimeline } from './timeline.js';
import { forgetBranches, setUpBranches, showBranches } from './branches.js';
import { forgetWorldForm, setUpWorldForm, showEnded, showWorldForm } from './world_form.js';
import { forgetInspected, hideTip, setUpInspector, showInspected, showTip } from './picked_bug.js';
import { chartData, forgetCharts, showCharts } from './charts.js';
import { showSaid } from './messages.js';
import { exportCsv } from './files.js';
import { stopFilm, toggleFilm } from './film.js';
import { closeHelp, toggleHelp } from './help.js';

// A world at full speed gets the browser's turns for its frames only: the
// panel, whose every change the browser must lay out and paint in them,
// then shows its readouts ten times a second (and its charts twice); a held
// or paced world, every frame.
const kReadoutsEveryMs = { running: 100, watched: 0 };
let lastReadoutMs = -Infinity;
let staleSerial = -1;  // the world before the screen opened: until the feed has a newer one, no readouts

const focus = () => screen.focus();

// The feed read and shown; force: at once, charts and all (after a click).
// The feed as last read, or null when no world is shown.
export function refresh(force = false) {
  if (!worldShown()) return null;
  const now = performance.now();
  const last = latestFeed();
  if (!force && last && now - lastReadoutMs < kReadoutsEveryMs[pacing(last)]) return last;
  lastReadoutMs = now;
  const feed = readFeed();
  const stale = feed.readout.worldSerial === staleSerial;
  body.classList.toggle('stale', stale);
  showPace(feed);
  showTimeline(feed);
  showSaid();
  showEnded(feed);
  if (!stale) {
    showReadouts(feed);
    showSteer(feed);
    showBranches(feed);
    showWorldForm(feed);
    showInspected(feed);
    showCharts(feed, now, force);
    showTip();
  }
  return feed;
}

// A panel button: its action on the world, then the panel at once.
function button(id, action) {
  $(id).addEventListener('click', () => {
    if (!worldShown()) return;
    action();
    refresh(true);
    focus();
  });
}

button('step', () => module()._WebStep());
button('watch', () => pace(reader().read('constants').watchTicksPerSecond));
button('full-speed', () => pace(0));
button('new-world', () => module()._WebNewWorld(1));
button('new-seed', () => module()._WebNewWorld(0));
button('export', exportCsv);
button('film', toggleFilm);
button('help-button', toggleHelp);
button('fit', fitPicture);
button('zoom-in', () => zoomBy(1, screen.width / 2, screen.height / 2));
button('zoom-out', () => zoomBy(-1, screen.width / 2, screen.height / 2));
setUpSpeed(focus);
setUpTimeline(focus);
setUpSteer(focus);
setUpBranches(focus);
setUpWorldForm(focus);
setUpInspector(() => { refresh(true); focus(); });
onPicked(() => refresh(true));

// A new screen: the world the feed holds until the run has started its own is stale.
export function panelOpened() {
  stopFilm();
  closeHelp();
  forgetFeed();
  forgetCharts();
  forgetInspected();
  forgetEdit();
  forgetBranches();
  forgetWorldForm();
  unzoom();
  forgetHover();
  hideTip();
  staleSerial = reader().read('readout', ['turn', 'spread']).worldSerial;
  body.classList.add('stale');
}

state.panel = () => latestFeed();
state.charts = chartData;
