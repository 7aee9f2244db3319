// The charts' marks: round values, labels that tell every mark apart, axes
// that end on a mark around the data, and every chart's axes as the feed's
// history stands, the overlaid branch's taken in (the desktop panel, the page
// and the chart PNGs draw these).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "control/advance_run.h"
#include "feed/chart_marks.h"
#include "core/globals.h"
#include "feed/feed_run.h"
#include "feed/panel_feed.h"
#include "tests/support/driven_world.h"
#include "tests/support/world.h"

namespace {

std::vector<std::string> Labels(const AxisMarks& axis) {
  std::vector<std::string> labels;
  for (int k = 0; k < axis.count; ++k) labels.emplace_back(axis.marks[k].label);
  return labels;
}

using Texts = std::vector<std::string>;

// The room the desktop's charts give their ticks beside value labels of three
// characters ("100", "0.5").
constexpr int kRoom = kTickRoom - 3;

// The table the page's test reads back from the page as well (tests/web/marks_test.js).
TEST(ChartMarks, RoundValuesWithTheDecimalsThatTellThemApart) {
  const struct {
    double least, greatest;
    int most;
    bool whole;
    Texts labels;
    double low, high;
    int room = 0;
  } cases[] = {
      // The turns' axis: 0.5 is no 0.
      {0, 1, kValueMarks, false, {"0.0", "0.5", "1.0"}, 0, 1},
      {0, 1, 6, false, {"0.0", "0.2", "0.4", "0.6", "0.8", "1.0"}, 0, 1},
      // A recent stretch past ten million ticks: no two marks alike.
      {13'900'100, 14'002'400, kTickMarks, true, {"13.90M", "13.95M", "14.00M", "14.05M"}, 13'900'000, 14'050'000,
       kRoom},
      {13'980'000, 13'982'300, kTickMarks, true, {"13980k", "13981k", "13982k", "13983k"}, 13'980'000, 13'983'000,
       kRoom},
      {4'500'000, 4'602'400, kTickMarks, true, {"4.50M", "4.55M", "4.60M", "4.65M"}, 4'500'000, 4'650'000, kRoom},
      // A range of width 100, low and high.
      {4'000, 4'100, kTickMarks, true, {"4000", "4020", "4040", "4060", "4080", "4100"}, 4'000, 4'100, kRoom},
      {4'000, 4'100, kValueMarks, true, {"4000", "4050", "4100"}, 4'000, 4'100},
      {13'900'000, 13'900'100, kTickMarks, true, {"13900000", "13900050", "13900100"}, 13'900'000, 13'900'100,
       kRoom},
      {0, 100, kValueMarks, true, {"0", "50", "100"}, 0, 100},
      // The population from 0, the food over its range, a whole run of ticks.
      {0, 37, kValueMarks, true, {"0", "10", "20", "30", "40"}, 0, 40},
      {44'150, 47'900, kValueMarks, true, {"44k", "45k", "46k", "47k", "48k"}, 44'000, 48'000},
      {0, 30'000, kTickMarks, true, {"0", "10k", "20k", "30k"}, 0, 30'000, kRoom},
      {0, 40'000, kTickMarks, true, {"0", "10k", "20k", "30k", "40k"}, 0, 40'000, kRoom},
      {0, 2'000'000, kTickMarks, true, {"0", "0.5M", "1.0M", "1.5M", "2.0M"}, 0, 2'000'000, kRoom},
      {0, 4'128'766, kTickMarks, true, {"0", "1M", "2M", "3M", "4M", "5M"}, 0, 5'000'000, kRoom},
      {0, 1'500'000, kTickMarks, true, {"0", "0.5M", "1.0M", "1.5M"}, 0, 1'500'000, kRoom},
      // A range of no width: three marks all the same.
      {224'000, 224'000, kValueMarks, true, {"224000", "224001", "224002"}, 224'000, 224'002},
      {0, 0, kValueMarks, true, {"0", "1", "2"}, 0, 2},
      {-3, 4, kValueMarks, true, {"-4", "-2", "0", "2", "4"}, -4, 4},
      {1e11, 1.2e11, kTickMarks, true, {"100G", "105G", "110G", "115G", "120G"}, 1e11, 1.2e11},
      // A short stretch just after a branch past ten million ticks: long
      // labels, fewer of them where the desktop's chart has room for no more.
      {13'980'000, 13'980'300, 4, true, {"13980.0k", "13980.1k", "13980.2k", "13980.3k"}, 13'980'000, 13'980'300},
      {13'980'000, 13'980'300, kTickMarks, true, {"13980.0k", "13980.2k", "13980.4k"}, 13'980'000, 13'980'400,
       kRoom},
      {12'000'000, 12'001'200, kTickMarks, true, {"12000k", "12001k", "12002k"}, 12'000'000, 12'002'000, kRoom},
      {13'900'100, 14'002'400, kTickMarks, true, {"13.90M", "13.95M", "14.00M", "14.05M"}, 13'900'000, 14'050'000,
       kRoom},
      {13'900'100, 14'002'400, kTickMarks, true, {"13.9M", "14.0M", "14.1M"}, 13'900'000, 14'100'000, kTickRoom - 6},
  };
  for (const auto& c : cases) {
    AxisMarks axis;
    MarkAxis(c.least, c.greatest, c.most, c.whole, axis, c.room);
    EXPECT_EQ(Labels(axis), c.labels) << c.least << ".." << c.greatest;
    EXPECT_EQ(axis.low, c.low) << c.least << ".." << c.greatest;
    EXPECT_EQ(axis.high, c.high) << c.least << ".." << c.greatest;
  }
}

// For ranges of every size and place: 3 to most marks, evenly spaced at a
// round step, the first at the axis's low end and the last at its high end,
// the data inside, and no two labels alike.
TEST(ChartMarks, EveryRangeGetsRoundDistinctMarksAroundIt) {
  std::mt19937_64 random(7);
  for (int i = 0; i < 20000; ++i) {
    const double scale = std::pow(10.0, static_cast<double>(random() % 13));
    const double least = std::floor(static_cast<double>(random() % 1000000) / 1000000 * scale);
    const double width = std::floor(static_cast<double>(random() % 1000000) / 1000000 * scale);
    const int most = 3 + static_cast<int>(random() % 4);
    const bool whole = random() % 2 == 0;
    const int room = random() % 2 == 0 ? 0 : 12 + static_cast<int>(random() % 16);
    AxisMarks axis;
    MarkAxis(least, least + width, most, whole, axis, room);
    SCOPED_TRACE(std::to_string(least) + ".." + std::to_string(least + width) + " most " + std::to_string(most));
    ASSERT_GE(axis.count, 3);
    ASSERT_LE(axis.count, most);
    EXPECT_LE(axis.low, least);
    EXPECT_GE(axis.high, least + width);
    EXPECT_EQ(axis.marks[0].at, axis.low);
    EXPECT_EQ(axis.marks[axis.count - 1].at, axis.high);
    const double step = axis.marks[1].at - axis.marks[0].at;
    const double mantissa = step / std::pow(10.0, std::floor(std::log10(step) + 1e-9));
    EXPECT_TRUE(std::fabs(mantissa - 1) < 1e-6 || std::fabs(mantissa - 2) < 1e-6 || std::fabs(mantissa - 5) < 1e-6)
        << "step " << step;
    if (whole) {
      EXPECT_GE(step, 1.0);
    }
    const Texts labels = Labels(axis);
    EXPECT_EQ(std::set<std::string>(labels.begin(), labels.end()).size(), labels.size());
    std::size_t longest = 0;
    for (const std::string& label : labels) longest = std::max(longest, label.size());
    EXPECT_LE(longest, 12u);
    // Across, as many as fit centred under their marks half a character apart, or three.
    if (room > 0 && axis.count > 3) {
      EXPECT_LE((axis.count - 1) * (longest + 0.5) + longest / 2.0, room + 0.5);
    }
  }
}

// A world on its way, its feed's charts marked as the panels draw them.
struct MarkedWorld {
  WorldParameters world = TestWorld(kVga, 3, 20);
  SnapshotRun run;

  explicit MarkedWorld(std::uint64_t fromTick) {
    world.standard = 50;
    world.multiplier = 10;
    world.rate = 100;
    world.restart = false;
    world.newCount = 20;
    EXPECT_TRUE(StartWorld(world));
    run = {world.bugs, fromTick, 0};
    StartPanelFeed(run);
  }

  void Ticks(int n) {
    for (int t = 0; t < n; ++t) {
      AdvanceRun(run);
      NoteTick(static_cast<std::int64_t>(run.tick));
    }
    RefreshFeed();
    MarkCharts();
  }
};

void ExpectDistinct(const AxisMarks& axis, const char* what) {
  const Texts labels = Labels(axis);
  EXPECT_EQ(std::set<std::string>(labels.begin(), labels.end()).size(), labels.size()) << what;
  EXPECT_GE(axis.count, 3) << what;
}

TEST(ChartMarks, TheFeedsChartsAreMarkedAroundTheirHistory) {
  MarkedWorld w(0);
  w.Ticks(30000);
  const FeedChartAxes& a = ChartMarks();
  EXPECT_EQ(Labels(a.turnsRun.values), (Texts{"0.0", "0.5", "1.0"}));
  EXPECT_EQ(a.populationRun.values.low, 0);
  EXPECT_EQ(Labels(a.populationRun.ticks), (Texts{"0", "10k", "20k", "30k"}));
  const FeedRecent& recent = Feed().recent;
  const FeedSample& newest = recent.samples[(recent.first + recent.count - 1) % kRecentSize];
  EXPECT_GE(a.populationRecent.values.high, 0);
  EXPECT_GE(a.foodRecent.ticks.high, static_cast<double>(newest.tick));
  for (const ChartAxes* chart : {&a.populationRun, &a.populationRecent, &a.foodRun, &a.foodRecent, &a.turnsRun}) {
    ExpectDistinct(chart->ticks, "ticks");
    ExpectDistinct(chart->values, "values");
  }
  // The genes' spread: its lowest and highest inside the axis.
  const FeedReadout& r = Feed().readout;
  for (const FeedGeneSpread& s : r.spread) {
    EXPECT_GE(s.low, a.genesNow.low);
    EXPECT_LE(s.high, a.genesNow.high);
  }
}

// The world loaded past ten million ticks: its recent stretch's ticks read apart.
TEST(ChartMarks, ARecentStretchPastTenMillionTicksReadsApart) {
  MarkedWorld w(13'980'000);
  w.Ticks(2300);
  EXPECT_EQ(Labels(ChartMarks().populationRecent.ticks), (Texts{"13980k", "13981k", "13982k", "13983k"}));
  EXPECT_EQ(Labels(ChartMarks().foodRecent.ticks), Labels(ChartMarks().populationRecent.ticks));
}

// Inside an axis, give or take nothing: low <= v <= high.
void ExpectInside(double v, const AxisMarks& axis, const char* what) {
  EXPECT_GE(v, axis.low) << what;
  EXPECT_LE(v, axis.high) << what;
}

// The world's whole run and recent stretch, or the overlaid branch's, inside every chart's axes.
void ExpectHistoryInside(const FeedRun& run, const FeedRecent& recent, double recentFrom, double recentTo,
                         const FeedChartAxes& a, const char* what) {
  for (int i = 0; i < run.count; ++i) {
    const FeedBucket& b = run.buckets[i];
    ExpectInside(static_cast<double>(run.fromTick + i * run.width), a.populationRun.ticks, what);
    ExpectInside(b.populationHigh, a.populationRun.values, what);
    ExpectInside(b.foodLow, a.foodRun.values, what);
    ExpectInside(b.foodHigh, a.foodRun.values, what);
  }
  for (int i = 0; i < recent.count; ++i) {
    const FeedSample& s = recent.samples[(recent.first + i) % kRecentSize];
    if (s.tick < recentFrom || s.tick > recentTo) continue;
    ExpectInside(s.population, a.populationRecent.values, what);
    ExpectInside(s.food, a.foodRecent.values, what);
  }
}

// With the branch left overlaid, every chart's axes take in both branches:
// the world back on its own run at tick 119,000, the overlay the branch that
// left it at tick 117,000 with standard 100 and multiplier 49, which ran on
// to tick 200,000 and grew some four times the food. Both panels draw these
// axes (the desktop as they are, the page through the layout's "axes"), so
// both draw the overlay inside the marks.
TEST(ChartMarks, TheOverlaidBranchIsTakenIntoEveryChartsAxes) {
  DrivenWorld w(Lively());
  w.Ticks(120000);
  FeedGoToTick(117000);
  w.Answer();
  FeedChangeReplenishment(100, 49, 100);
  w.Answer();
  FeedPause(false);
  w.Ticks(83000);
  FeedSwitchBranch(1);
  w.Answer();
  FeedPause(false);
  w.Ticks(2000);
  RefreshFeed();
  MarkCharts();
  const PanelFeed& f = Feed();
  ASSERT_EQ(f.overlay.branch, 2);
  const FeedChartAxes& a = ChartMarks();
  const FeedRecent& recent = f.recent;
  const auto recentFrom = static_cast<double>(recent.samples[recent.first].tick);
  const auto recentTo = static_cast<double>(recent.samples[(recent.first + recent.count - 1) % kRecentSize].tick);
  ExpectHistoryInside(f.run, f.recent, recentFrom, recentTo, a, "the world's own");
  ExpectHistoryInside(f.overlay.run, f.overlay.recent, recentFrom, recentTo, a, "the overlay's");
  for (const ChartAxes* chart : {&a.populationRun, &a.foodRun, &a.turnsRun}) {
    EXPECT_EQ(chart->ticks.low, 0);
    EXPECT_GE(chart->ticks.high, 200000) << "the overlay's whole run reaches tick 200,000";
    EXPECT_EQ(Labels(chart->ticks), Labels(a.populationRun.ticks)) << "the whole run's charts stand alike";
  }
  // The recent stretch's ticks stay the world's own; the overlay's food
  // among them, more than the world's own ever had there, is inside.
  AxisMarks own;
  MarkAxis(recentFrom, recentTo, kTickMarks, true, own, kTickRoom - LongestValueLabel());
  EXPECT_EQ(Labels(a.populationRecent.ticks), Labels(own));
  EXPECT_EQ(Labels(a.foodRecent.ticks), Labels(a.populationRecent.ticks));
  const AxisMarks widenedFood = a.foodRecent.values;

  // No overlay: the world's own history alone sets the axes again.
  FeedOverlayBranch(0);
  w.Answer();
  RefreshFeed();
  MarkCharts();
  EXPECT_LT(ChartMarks().populationRun.ticks.high, 200000);
  EXPECT_LT(ChartMarks().foodRecent.values.high, widenedFood.high);
  ExpectHistoryInside(f.run, f.recent, recentFrom, recentTo, ChartMarks(), "the world's own, alone");
}

}  // namespace
