// The web edition's page: the program started as the address asks (the
// dialog, a world of the answers, a link's moment, or a lab run), the
// header's controls (hold, save, screenshot), and the panel at the display's
// rate. The parts: the address (address.js), the console (console.js), the
// keys (keys.js), the picture (picture.js, pointer.js), the program and what
// it calls (program.js, hooks.js), the panel and its feed (panel.js, feed.js,
// feed_reader.js, readouts.js, timeline.js, picked_bug.js, charts.js, marks.js,
// messages.js, help.js), the files (files.js, world_files.js, film.js) and the
// links (links.js).
import { $, body, say, state } from './shared.js';
import { addressArguments, labMode, momentTick, params, startsWorld } from './address.js';
import { screen } from './picture.js';
import { adopt, load } from './program.js';
import { refresh } from './panel.js';
import { hold, showHeld } from './hold.js';
import { saveWorld, screenshot } from './files.js';
import './world_files.js';

// The panel at the display's rate, and no more often: the browser draws frames
// only in the turns the program hands it between ticks.
function panelFrame() {
  requestAnimationFrame(panelFrame);
  const feed = refresh();
  if (feed && feed.controls.paused !== state.held) showHeld(feed.controls.paused);
}
requestAnimationFrame(panelFrame);

// A click leaves the keys with the world.
function control(id, action) {
  $(id).addEventListener('click', () => { action(); screen.focus(); });
}
control('hold', () => hold(!state.held));
control('save', saveWorld);
control('screenshot', screenshot);

const kind = labMode ? 'lab' : startsWorld ? 'answers' : 'dialog';
load(kind).then(session => {
  adopt(session);
  say(kind === 'lab' ? `Running ${params.get('ticks')} ticks…` : startsWorld ? 'Starting the world…' : '');
  if (momentTick !== null) hold(true);
  if (momentTick > 0) {
    state.runUp = { to: momentTick, at: 0 };
    body.classList.add('running');
  }
  // One frame first, so that the page says what it is doing as the program starts.
  requestAnimationFrame(() => setTimeout(() => {
    session.started = performance.now();
    session.module.callMain(addressArguments);
  }, 0));
}, error => say('The program could not be loaded: ' + error));
