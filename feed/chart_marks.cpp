// The rule for the charts' marks, and every chart's axes as the feed's
// history stands. A mark is a whole multiple k of a step m * 10^e (m 1, 2 or
// 5), so its label is printed from whole numbers: exact, and never equal to a
// neighbour's, whatever the magnitude.
#include "feed/chart_marks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "feed/panel_feed.h"

namespace {

struct Step {
  long long mantissa = 1;  // 1, 2 or 5
  int exponent = 0;        // of ten
  long long first = 0, last = 0;  // the marks' multiples of the step
};

double PowerOfTen(int exponent) { return std::pow(10.0, exponent); }

double StepSize(long long mantissa, int exponent) {
  return exponent >= 0 ? static_cast<double>(mantissa) * PowerOfTen(exponent)
                       : static_cast<double>(mantissa) / PowerOfTen(-exponent);
}

// A hair of slack, so that a bound that is a multiple of the step, but a
// rounding error off it, is taken as the mark it is.
constexpr double kSlack = 1e-9;

// k steps in units of 10^unit with `decimals` places: "13.95", "40", "-0.5".
std::string Printed(long long k, const Step& step, int unit, int decimals) {
  long long digits = k * step.mantissa;  // the value in units of 10^(unit - decimals)
  for (int e = step.exponent - unit + decimals; e > 0; --e) digits *= 10;
  std::string text = std::to_string(std::llabs(digits));
  if (decimals > 0) {
    if (static_cast<int>(text.size()) <= decimals) text.insert(0, decimals + 1 - text.size(), '0');
    text.insert(text.size() - decimals, ".");
  }
  return (digits < 0 ? "-" : "") + text;
}

struct Unit {
  int exponent;
  double from;  // the largest value marked from which this unit is offered
  const char* suffix;
};
constexpr Unit kUnits[] = {{0, 0.0, ""}, {3, 1e4, "k"}, {6, 1e6, "M"}, {9, 1e9, "G"}};

// Mark k in a unit: nought of any unit is 0.
std::string MarkText(long long k, const Step& step, const Unit& unit) {
  if (k == 0 && unit.exponent > 0) return "0";
  return Printed(k, step, unit.exponent, std::max(0, unit.exponent - step.exponent)) + unit.suffix;
}

// The labels in the unit whose longest label is the shortest (the larger on a
// tie), with no more than two decimals in a unit: 950, 12k, 1.25M, 13950000.
void Label(const Step& step, AxisMarks& axis) {
  const double largest = std::max(std::fabs(axis.low), std::fabs(axis.high));
  const Unit* chosen = &kUnits[0];
  std::size_t shortest = 0;
  for (const Unit& unit : kUnits) {
    if (unit.exponent > 0 && (largest < unit.from || unit.exponent - step.exponent > 2)) continue;
    std::size_t longest = 0;
    for (long long k = step.first; k <= step.last; ++k) longest = std::max(longest, MarkText(k, step, unit).size());
    if (shortest != 0 && longest > shortest) continue;
    shortest = longest;
    chosen = &unit;
  }
  for (long long k = step.first; k <= step.last; ++k)
    std::snprintf(axis.marks[k - step.first].label, kMarkLabelSize, "%s", MarkText(k, step, *chosen).c_str());
}

// Marks at every multiple of the step from its first to its last, labelled.
void Place(const Step& step, AxisMarks& axis) {
  axis.count = static_cast<std::int32_t>(step.last - step.first + 1);
  for (long long k = step.first; k <= step.last; ++k) {
    const auto kk = static_cast<double>(k);
    axis.marks[k - step.first].at =
        step.exponent >= 0 ? kk * StepSize(step.mantissa, step.exponent) : kk * step.mantissa / PowerOfTen(-step.exponent);
  }
  for (int i = axis.count; i < kMostMarks; ++i) axis.marks[i] = AxisMark{};
  axis.low = axis.marks[0].at;
  axis.high = axis.marks[axis.count - 1].at;
  Label(step, axis);
}

int LongestLabel(const AxisMarks& axis) {
  std::size_t longest = 0;
  for (int k = 0; k < axis.count; ++k) longest = std::max(longest, std::strlen(axis.marks[k].label));
  return static_cast<int>(longest);
}

// Whether the labels, each centred under its mark with half a character
// between them and the last one's half beyond it, fit across room
// characters: (count - 1) * (longest + 1/2) + longest / 2 <= room + 1/2.
// Three marks always do.
bool Fits(const AxisMarks& axis, int room) {
  const int longest = LongestLabel(axis);
  return room <= 0 || axis.count <= 3 || (axis.count - 1) * (2 * longest + 1) + longest <= 2 * room + 1;
}

// The live bugs' genes spread from the lowest to the highest of any gene.
void MarkGenes(const FeedReadout& r, AxisMarks& axis) {
  int low = r.spread[0].low, high = r.spread[0].high;
  for (const FeedGeneSpread& s : r.spread) low = std::min(low, s.low), high = std::max(high, s.high);
  MarkAxis(low, high, kValueMarks, true, axis);
}

const FeedSample& RecentSample(const FeedRecent& r, int i) { return r.samples[(r.first + i) % kRecentSize]; }

// The least and the greatest of what a chart shows: the world's own history
// and the overlaid branch's, on the one pair of axes.
struct Span {
  double low = 0, high = 0;
  bool any = false;
  void Take(double v) {
    low = any ? std::min(low, v) : v;
    high = any ? std::max(high, v) : v;
    any = true;
  }
};

// The ticks a whole run's charts span: from its first bucket's first tick to
// its newest sample, which lies in its last bucket.
void TakeRunTicks(const FeedRun& r, const FeedRecent& recent, Span& ticks) {
  if (r.count == 0) return;
  double to = static_cast<double>(r.fromTick + r.count * r.width);
  if (recent.count > 0)
    to = std::clamp(static_cast<double>(RecentSample(recent, recent.count - 1).tick),
                    static_cast<double>(r.buckets[r.count - 1].first.tick), to);
  ticks.Take(static_cast<double>(r.fromTick));
  ticks.Take(to);
}

// Every bucket's band of the population and the food.
void TakeRunValues(const FeedRun& r, Span& population, Span& food) {
  for (int i = 0; i < r.count; ++i) {
    population.Take(r.buckets[i].populationHigh);
    food.Take(r.buckets[i].foodLow);
    food.Take(r.buckets[i].foodHigh);
  }
}

// The whole run's charts, the world's and the overlaid branch's: a branch
// that grew larger, or has run longer, is drawn inside the axes too.
void MarkRunValues(const PanelFeed& f, FeedChartAxes& axes) {
  Span population, food;
  population.Take(0);
  TakeRunValues(f.run, population, food);
  TakeRunValues(f.overlay.run, population, food);
  if (!food.any) food.Take(0);
  MarkAxis(0, population.high, kValueMarks, true, axes.populationRun.values);
  MarkAxis(food.low, food.high, kValueMarks, true, axes.foodRun.values);
  MarkAxis(0, 1, kValueMarks, false, axes.turnsRun.values);
}

void MarkRunTicks(const PanelFeed& f, int room, FeedChartAxes& axes) {
  Span ticks;
  TakeRunTicks(f.run, f.recent, ticks);
  TakeRunTicks(f.overlay.run, f.overlay.recent, ticks);
  if (!ticks.any) ticks.Take(static_cast<double>(f.run.fromTick));
  for (ChartAxes* chart : {&axes.populationRun, &axes.foodRun, &axes.turnsRun})
    MarkAxis(ticks.low, ticks.high, kTickMarks, true, chart->ticks, room);
}

// The recent stretch's ticks: the world's samples, the oldest to the newest.
void RecentTicks(const FeedRecent& r, double& from, double& to) {
  from = r.count > 0 ? static_cast<double>(RecentSample(r, 0).tick) : 0;
  to = r.count > 0 ? static_cast<double>(RecentSample(r, r.count - 1).tick) : 0;
}

// Its values: the world's, and the overlaid branch's that fall among its ticks.
void MarkRecentValues(const PanelFeed& f, FeedChartAxes& axes) {
  double from = 0, to = 0;
  RecentTicks(f.recent, from, to);
  Span population, food;
  population.Take(0);
  for (const FeedRecent* recent : {&f.recent, &f.overlay.recent})
    for (int i = 0; i < recent->count; ++i) {
      const FeedSample& s = RecentSample(*recent, i);
      if (recent != &f.recent && (s.tick < from || s.tick > to)) continue;
      population.Take(s.population);
      food.Take(s.food);
    }
  if (!food.any) food.Take(0);
  MarkAxis(0, population.high, kValueMarks, true, axes.populationRecent.values);
  MarkAxis(food.low, food.high, kValueMarks, true, axes.foodRecent.values);
}

void MarkRecentTicks(const PanelFeed& f, int room, FeedChartAxes& axes) {
  double from = 0, to = 0;
  RecentTicks(f.recent, from, to);
  MarkAxis(from, to, kTickMarks, true, axes.populationRecent.ticks, room);
  MarkAxis(from, to, kTickMarks, true, axes.foodRecent.ticks, room);
}

FeedChartAxes axesNow;

}  // namespace

void MarkAxis(double least, double greatest, int most, bool whole, AxisMarks& axis, int room) {
  if (greatest < least) std::swap(least, greatest);
  if (whole) least = std::floor(least), greatest = std::ceil(greatest);
  if (!(greatest > least)) greatest = least + 1;
  most = std::clamp(most, 3, kMostMarks);
  int exponent = static_cast<int>(std::floor(std::log10((greatest - least) / most))) - 1;
  if (whole) exponent = std::max(exponent, 0);
  // The first step of 1, 2, 5 times a power of ten whose marks, rounded out
  // over least..greatest, are few enough, and whose labels fit.
  for (;; ++exponent) {
    for (const long long mantissa : {1LL, 2LL, 5LL}) {
      const double size = StepSize(mantissa, exponent);
      const auto first = static_cast<long long>(std::floor(least / size + kSlack));
      const auto last = static_cast<long long>(std::ceil(greatest / size - kSlack));
      if (last - first + 1 > most) continue;
      Place({mantissa, exponent, first, std::max(last, first + 2)}, axis);
      if (Fits(axis, room)) return;
    }
  }
}

// The values first: the widest of their labels sets every chart's room across,
// so that all the charts stand over one another, their ticks alike.
void MarkCharts() {
  const PanelFeed& f = Feed();
  MarkRunValues(f, axesNow);
  MarkRecentValues(f, axesNow);
  const int room = kTickRoom - LongestValueLabel();
  MarkRunTicks(f, room, axesNow);
  MarkRecentTicks(f, room, axesNow);
  MarkGenes(f.readout, axesNow.genesNow);
}

int LongestValueLabel() {
  int longest = 0;
  for (int k = 0; k < kChartKinds; ++k)
    longest = std::max(longest, LongestLabel(ChartMarksOf(static_cast<ChartKind>(k)).values));
  return longest;
}

const FeedChartAxes& ChartMarks() { return axesNow; }

const ChartAxes& ChartMarksOf(ChartKind kind) {
  switch (kind) {
    case ChartKind::kPopulationRun: return axesNow.populationRun;
    case ChartKind::kPopulationRecent: return axesNow.populationRecent;
    case ChartKind::kFoodRun: return axesNow.foodRun;
    case ChartKind::kFoodRecent: return axesNow.foodRecent;
    case ChartKind::kTurnsRun: return axesNow.turnsRun;
  }
  return axesNow.populationRun;
}
