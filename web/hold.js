// The world held or let go, as the desktop panel's Pause and Resume, and the
// header's rate beside it.
import { $, current, state } from './shared.js';
import { refreshLinks } from './links.js';

export function hold(held) {
  if (state.held === held) return;
  current.program.module._WebHoldWorld(held ? 1 : 0);
  showHeld(held);
  refreshLinks();
}

// The feed holds the world too (a jump along the timeline ends held, a new world runs).
export function showHeld(held) {
  state.held = held;
  $('hold').textContent = held ? 'Resume' : 'Pause';
  showRate();
}

export function showRate() { $('rate').textContent = state.held ? 'paused' : `${state.rate} ticks/s`; }
