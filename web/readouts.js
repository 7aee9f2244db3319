// The panel's readouts of the world as it stands, and its pace: the speed
// slider, the watch pace and full speed, and Step while the world is held.
import { $, module, setText, thousands } from './shared.js';

const hex = rgb => '#' + rgb.toString(16).padStart(6, '0');

export function showReadouts(feed) {
  const r = feed.readout;
  setText($('r-tick'), thousands(r.tick));
  setText($('r-rate'), thousands(r.ticksPerSecond));
  setText($('r-population'), thousands(r.population));
  setText($('r-generation'), thousands(r.generation));
  setText($('r-fissions'), thousands(r.fissions));
  setText($('r-died'), thousands(r.died));
  setText($('r-extinctions'), thousands(r.extinctions));
  const share = r.screenPixels > 0 ? (100 * r.food / r.screenPixels).toFixed(1) : '0.0';
  setText($('r-food'), `${thousands(r.food)} (${share}%)`);
  const rate = r.restart ? `Rate ${r.rate}%  restart if all die` : `Rate ${r.rate}%  then ${r.newCount} new bugs`;
  setText($('r-answers'), `Seed ${r.seed}  bugs ${r.bugs}\nStandard ${r.standard}  multiplier ${r.multiplier}\n${rate}`);
  $('r-food-colour').style.background = hex(r.foodColour);
  $('r-bug-colour').style.background = hex(r.bugColour);
  setText($('r-bugs-label'), r.foodColour === r.bugColour ? 'bugs (one colour)' : 'bugs');
  setText($('r-statistics'), r.statisticsShown ? 'Statistics: a key turns it' : '');
}

// ------------------------------------------------------------ the pace

const kTopExponent = 6, kUnlimited = 6.3;
const capFor = exponent =>
  exponent > kTopExponent + 0.05 ? 0 : Math.min(1000000, Math.max(1, Math.round(10 ** exponent)));
const paceLabel = cap => (cap <= 0 ? 'full speed' : `at most ${cap} ticks/s`);
const speed = $('speed');
let speedDragging = false;

// At most cap ticks a second; 0: full speed.
export function pace(cap) {
  module()._WebPace(cap);
  setText($('speed-label'), paceLabel(cap));
  speed.value = cap <= 0 ? kUnlimited : Math.log10(cap);
}

// focus: where the keys go once the slider is let go.
export function setUpSpeed(focus) {
  speed.addEventListener('input', () => {
    speedDragging = true;
    const cap = capFor(Number(speed.value));
    module()._WebPace(cap);
    setText($('speed-label'), paceLabel(cap));
  });
  speed.addEventListener('change', () => { speedDragging = false; focus(); });
}

export function showPace(feed) {
  const c = feed.controls;
  $('step').disabled = !c.paused;
  if (speedDragging) return;
  setText($('speed-label'), paceLabel(c.ticksPerSecondCap));
  const value = c.ticksPerSecondCap <= 0 ? kUnlimited : Math.log10(c.ticksPerSecondCap);
  if (Math.abs(Number(speed.value) - value) > 0.005) speed.value = value;
}
