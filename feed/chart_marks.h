// The marks on the charts' axes, by one rule for every axis of every chart
// (the desktop panel, the page and the chart PNGs): from three marks to an
// axis's most, at round values (1, 2 or 5 times a power of ten), each labelled
// with just the decimals that tell it from its neighbours, the axis ending at
// the data's range rounded out to a mark. The feed works out every chart's
// marks from its records, and each frontend draws them as they are.
#pragma once

#include <cstdint>

constexpr int kMostMarks = 6;
constexpr int kMarkLabelSize = 16;

struct AxisMark {
  double at = 0.0;                   // the value marked
  char label[kMarkLabelSize] = {};   // as printed: "0.5", "40k", "13.95M"
};

// An axis from low to high, marks[0] at low and marks[count - 1] at high.
struct AxisMarks {
  double low = 0.0, high = 1.0;
  AxisMark marks[kMostMarks];
  std::int32_t count = 0;  // 3..the axis's most
};

// The marks of an axis over the data's range least..greatest, at most `most`
// of them (3..kMostMarks); whole: the values are whole numbers (ticks,
// counts), so no mark falls between two; room: the characters an axis across
// has for its labels, each centred under its mark with half a character
// between them (more marks than fit become fewer, down to three), or 0 for an axis up. A
// range of no width is widened to three marks.
void MarkAxis(double least, double greatest, int most, bool whole, AxisMarks& axis, int room = 0);

// The panels' charts: the whole run and the recent stretch of the population
// and the food, the mean turns over the whole run, and the genes' spread now.
enum class ChartKind { kPopulationRun, kPopulationRecent, kFoodRun, kFoodRecent, kTurnsRun };
constexpr int kChartKinds = 5;

// The most marks across (ticks) and up (values), and the room across in
// characters, less the value labels', which makes long tick labels fewer:
// what the narrowest panel, the desktop's, has for its charts (28 characters
// of its 8x8 font, and half a label's overhang beyond the last mark).
constexpr int kTickMarks = 6, kValueMarks = 5;
constexpr int kTickRoom = 27;

struct ChartAxes {
  AxisMarks ticks;   // across
  AxisMarks values;  // up
};

struct FeedChartAxes {
  ChartAxes populationRun, populationRecent, foodRun, foodRecent, turnsRun;
  AxisMarks genesNow;  // the spread of the genes' values across the live bugs
};

// Works out every chart's axes from the feed's records as they stand (after
// RefreshFeed): the population from 0 up, the food over its own range, the
// turns 0..1, the ticks over the history each chart shows; the overlaid
// branch's history (FeedOverlay) taken in too, the whole run's as far as it
// reaches and the recent stretch's within the world's own ticks, so that
// every panel draws both on the one pair of axes.
void MarkCharts();
// The axes as MarkCharts last worked them out.
const FeedChartAxes& ChartMarks();
const ChartAxes& ChartMarksOf(ChartKind kind);
// The longest value label of all the charts, in characters: the room the
// desktop gives them before every chart's plot, so that the plots align.
int LongestValueLabel();
