// What the page's charts take from the program, as the desktop panel and the
// chart PNGs do: the marks of every axis (feed/chart_marks.cpp) and the names
// and colours of the turns, the genes and the charts (feed/panel_palette.cpp),
// so that the two panels draw the same.
import { module, reader, state } from './shared.js';

let axes = null;  // every chart's axes (FeedChartAxes) as last read

// The palette, read once a program: its colours as CSS colours.
const css = rgb => '#' + rgb.toString(16).padStart(6, '0');
export function readPalette() {
  const p = reader().read('palette');
  return { ...p, turnColour: p.turnColour.map(css), population: css(p.population), food: css(p.food),
           axis: css(p.axis), grid: css(p.grid), text: css(p.text), even: css(p.even),
           overlay: css(p.overlay) };
}

// The axes worked out afresh from the feed as it stands (after readFeed).
export function readMarks() {
  module()._WebMarkCharts();
  axes = reader().read('axes');
}

// axis: a chart's and one of its axes ('ticks' or 'values'), or the genes' ('genesNow').
const axisOf = (chart, which) => (which ? axes?.[chart]?.[which] : axes?.[chart]);

// uPlot's scale, splits and labels for one axis: exactly the feed's ends, marks and labels.
export const markedRange = (chart, which) => () => {
  const a = axisOf(chart, which);
  return a ? [a.low, a.high] : [0, 1];
};
export const markedSplits = (chart, which) => () => (axisOf(chart, which)?.marks ?? []).map(m => m.at);
export const markedLabels = (chart, which) => (u, splits) => {
  const marks = axisOf(chart, which)?.marks ?? [];
  return splits.map(at => marks.find(m => m.at === at)?.label ?? '');
};

// What a test reads: the marks of one axis by the program's rule, every
// chart's axes as the charts were last given them (those the desktop draws),
// and what each chart drew ({name: {x: [labels], y: [labels], xRange,
// yRange}}), as uPlot last laid them out.
state.markAxis = (least, greatest, most, whole, room = 0) =>
  reader().at('AxisMarks', module()._WebMarkAxis(least, greatest, most, whole ? 1 : 0, room));
state.chartAxes = () => axes;
export function drawnMarks(charts) {
  const drawn = {};
  for (const [name, u] of Object.entries(charts)) {
    drawn[name] = { x: [...(u.axes[0]._values ?? [])], y: [...(u.axes[1]._values ?? [])],
                    xRange: [u.scales.x.min, u.scales.x.max], yRange: [u.scales.y.min, u.scales.y.max] };
  }
  return drawn;
}
