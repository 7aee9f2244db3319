// The panel's feed: the history that always holds the whole run, the readout
// of the world, the controls, and the inspected bug followed from tick to tick.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/globals.h"
#include "feed/feed_run.h"
#include "feed/panel_feed.h"
#include "lab/lab_report.h"
#include "population/movement.h"
#include "population/tick.h"
#include "tests/support/driven_world.h"
#include "tests/support/world.h"

namespace {

std::string LabRow(long long tick) {
  char row[kCsvRowCapacity];
  return std::string(row, FormatCsvRow(tick, row));
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

const FeedSample& Recent(int i) {
  const FeedRecent& r = Feed().recent;
  return r.samples[(r.first + i) % kRecentSize];
}

// ---------------------------------------------------------------- history

TEST(PanelFeed, TheWholeRunFitsInFixedBucketsWhoseBandsHoldEverySample) {
  DrivenWorld w(Lively());
  std::vector<FeedSample> all;
  all.push_back(Recent(0));
  constexpr int kTicks = 150000;  // the recent ring wraps, the buckets double twice
  for (int t = 0; t < kTicks; ++t) {
    w.Tick();
    if (w.run.tick % kRecentEvery == 0) all.push_back(Recent(Feed().recent.count - 1));
  }
  const FeedRun& r = Feed().run;
  // 150,000 ticks at a sample a bucket would be 1,501 buckets of 100: twice doubled, 376 of 400.
  EXPECT_EQ(r.width, 400);
  EXPECT_EQ(r.count, kTicks / r.width + 1);
  EXPECT_EQ(r.fromTick, 0);
  for (int i = 0; i < r.count; ++i) {
    const FeedBucket& b = r.buckets[i];
    ASSERT_EQ(b.first.tick, i * r.width) << i;
    int low = 1 << 30, high = -1, foodLow = 1 << 30, foodHigh = -1;
    for (const FeedSample& s : all)
      if (s.tick >= i * r.width && s.tick < (i + 1) * r.width) {
        low = std::min(low, s.population), high = std::max(high, s.population);
        foodLow = std::min(foodLow, s.food), foodHigh = std::max(foodHigh, s.food);
      }
    EXPECT_EQ(b.populationLow, low) << i;
    EXPECT_EQ(b.populationHigh, high) << i;
    EXPECT_EQ(b.foodLow, foodLow) << i;
    EXPECT_EQ(b.foodHigh, foodHigh) << i;
  }
  // The recent stretch: the last samples, one every kRecentEvery ticks, oldest first.
  const int count = std::min(kRecentSize, kTicks / kRecentEvery + 1);
  ASSERT_EQ(Feed().recent.count, count);
  for (int i = 0; i < count; ++i) EXPECT_EQ(Recent(i).tick, kTicks - (count - 1 - i) * kRecentEvery);
  EXPECT_EQ(count, kRecentSize);
}

// Every sample is the lab's --csv row of its tick, and the export writes them so.
TEST(PanelFeed, TheSamplesAndTheExportAreTheLabsCsvRows) {
  char dir[] = "/tmp/vantrel-feed-XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  char here[4096];
  ASSERT_NE(getcwd(here, sizeof here), nullptr);
  ASSERT_EQ(chdir(dir), 0);  // the export writes where the program runs
  DrivenWorld w(Lively(7));
  std::string recentRows, runRows;
  std::vector<std::string> rows{LabRow(0)};
  for (int t = 0; t < 30000; ++t) {
    w.Tick();
    if (w.run.tick % kRecentEvery == 0) rows.push_back(LabRow(static_cast<long long>(w.run.tick)));
  }
  const std::string header = CsvHeader();
  const FeedRun& r = Feed().run;
  runRows = header;
  for (const std::string& row : rows) {
    const long long tick = std::atoll(row.c_str());
    if (tick % r.width == 0) runRows += row;
  }
  recentRows = header;
  for (std::size_t i = rows.size() - static_cast<std::size_t>(Feed().recent.count); i < rows.size(); ++i)
    recentRows += rows[i];
  FeedExportCsv();
  w.Answer();
  EXPECT_EQ(ReadFile(std::string(dir) + "/vantrel-seed7-tick30000-run.csv"), runRows);
  EXPECT_EQ(ReadFile(std::string(dir) + "/vantrel-seed7-tick30000-recent.csv"), recentRows);
  EXPECT_STREQ(Feed().said.text, "wrote vantrel-seed7-tick30000-run.csv and vantrel-seed7-tick30000-recent.csv");
  EXPECT_EQ(chdir(here), 0);
  std::system((std::string("rm -rf ") + dir).c_str());
}

TEST(PanelFeed, TheReadoutShowsTheWorldAndTheAnswersInForce) {
  WorldParameters world = TestWorld(kVga, 11, 30);
  world.standard = 40;
  world.multiplier = 7;
  world.rate = 60;
  world.newCount = 9;
  DrivenWorld w(world);
  // The first frame already shows the world at tick 0, not zeros.
  EXPECT_EQ(Feed().readout.population, 30);
  EXPECT_EQ(Feed().readout.food, CountFood());
  w.Ticks(300);
  RefreshFeed();
  const FeedReadout& r = Feed().readout;
  EXPECT_EQ(r.tick, 300);
  EXPECT_EQ(r.population, population);
  EXPECT_EQ(r.generation, currentGeneration);
  EXPECT_EQ(r.fissions, totalFissions);
  EXPECT_EQ(r.died, totalDied);
  EXPECT_EQ(r.extinctions, extinctions);
  EXPECT_EQ(r.food, CountFood());
  EXPECT_EQ(r.screenPixels, 640 * 350);
  EXPECT_EQ(r.seed, 11u);
  EXPECT_EQ(r.bugs, 30);
  EXPECT_EQ(r.standard, 40);
  EXPECT_EQ(r.multiplier, 7);
  EXPECT_EQ(r.rate, 60);
  EXPECT_FALSE(r.restart);
  EXPECT_EQ(r.newCount, 9);
  EXPECT_EQ(r.foodColour, PaletteColour(foodColor));
  double sum = 0.0, first = 0.0;
  for (int i = 1; i <= population; ++i) {
    double p[6];
    TurnProbabilities(bugs[i], p);
    first += p[0];
  }
  for (const double t : r.turn) sum += t;
  EXPECT_NEAR(sum, 1.0, 1e-9);
  EXPECT_NEAR(r.turn[0], first / population, 1e-12);
  // The genes' spread: extremes and median as the table holds them.
  for (int k = 0; k < 6; ++k) {
    std::vector<int> genes;
    for (int i = 1; i <= population; ++i) genes.push_back(bugs[i].genes[k]);
    std::sort(genes.begin(), genes.end());
    EXPECT_EQ(r.spread[k].low, genes.front()) << k;
    EXPECT_EQ(r.spread[k].high, genes.back()) << k;
    EXPECT_EQ(r.spread[k].median, genes[(genes.size() - 1) / 2]) << k;
  }
}

// The food the panel shows and samples is counted from the bugs' squares
// rather than the whole page; it must be the page's own count at every tick,
// on every kind of screen, with bugs starving, dying, overlapping and refilled.
TEST(PanelFeed, TheFoodShownIsThePagesCountAtEveryTick) {
  struct Case {
    std::int16_t adapter;
    std::uint32_t seed;
    int bugs;
    std::int16_t rate;  // 1: a starving world
    bool diesOut;       // and is refilled within the run
  };
  const Case cases[] = {{kVga, 3, 20, 100, false}, {kVga, 5, 100, 1, false}, {kCga, 2, 100, 1, true},
                        {kHercMono, 9, 40, 1, false}, {kIbm8514, 2, 90, 50, false}};
  for (const Case& c : cases) {
    WorldParameters world = TestWorld(c.adapter, c.seed, c.bugs);
    world.rate = c.rate;
    world.standard = world.multiplier = c.rate == 1 ? 1 : 10;
    world.restart = false;
    DrivenWorld w(world);
    for (int t = 1; t <= 3000; ++t) {
      w.Tick();
      RefreshFeed();
      ASSERT_EQ(Feed().readout.food, CountFood()) << "adapter " << c.adapter << " tick " << t;
      if (t % kRecentEvery == 0) {
        ASSERT_EQ(Recent(Feed().recent.count - 1).food, CountFood());
      }
    }
    EXPECT_EQ(extinctions > 0, c.diesOut) << "adapter " << c.adapter;
  }
}

// A world from a file may hold a bug's colour away from every bug; its food
// is then counted over the whole page, and is still right.
TEST(PanelFeed, PaintAwayFromTheBugsIsCountedOverTheWholePage) {
  const WorldParameters world = TestWorld(kVga, 3, 20);
  ASSERT_TRUE(StartWorld(world));
  const auto farFromBugs = [](int x) {
    for (int b = 1; b <= population; ++b)
      if (std::abs(bugs[b].x - x) <= 3 && std::abs(bugs[b].y - 5) <= 3) return false;
    return true;
  };
  std::int16_t x = 1;
  while (!farFromBugs(x) || !farFromBugs(x + 1)) ++x;
  PutPixel(x, 5, bugColor);
  PutPixel(static_cast<std::int16_t>(x + 1), 5, 4);
  SnapshotRun run{world.bugs, 0, 0};
  StartPanelFeed(run);
  EXPECT_EQ(Recent(0).food, CountFood());
  for (int t = 1; t <= 300; ++t) {
    AdvanceRun(run);
    NoteTick(static_cast<std::int64_t>(run.tick));
    RefreshFeed();
    ASSERT_EQ(Feed().readout.food, CountFood()) << "tick " << t;
  }
}

// ---------------------------------------------------------------- controls

TEST(PanelFeed, APausedWorldIsHeldAndEveryStepLetsExactlyOneTickThrough) {
  DrivenWorld w(Lively());
  EXPECT_FALSE(WorldHeld());
  FeedStep();  // not paused: no step is kept for later
  FeedPause(true);
  EXPECT_TRUE(WorldHeld());
  EXPECT_TRUE(WorldHeld());
  // Steps asked faster than the world answers are each one tick.
  for (int i = 0; i < 25; ++i) FeedStep();
  int through = 0;
  while (!WorldHeld()) ++through;
  EXPECT_EQ(through, 25);
  EXPECT_TRUE(WorldHeld());
  FeedPause(false);
  EXPECT_FALSE(WorldHeld());
  EXPECT_EQ(Feed().controls.stepsAsked, 0);
}

// ---------------------------------------------------------------- the inspected bug

// The bug's record from one tick to the next: a step along its heading
// (wrapped at the edges), a year older, or split: young again, a generation on.
bool FollowsFrom(const Bug& before, const Bug& after) {
  const bool split = after.generation == before.generation + 1 && after.age == 0;
  if (!split && (after.generation != before.generation || after.age != before.age + 1)) return false;
  int genesChanged = 0;
  for (int k = 0; k < 6; ++k) genesChanged += before.genes[k] != after.genes[k];
  if (genesChanged > (split ? 1 : 0)) return false;
  const int dx = std::abs(after.x - before.x), dy = std::abs(after.y - before.y);
  const bool stepped = (dx == 0 && dy == 2) || (dx == 2 && dy == 1);
  const bool wrapped = dx > 2 || dy > 2;
  return stepped || wrapped;
}

TEST(PanelFeed, TheInspectedBugIsFollowedThroughSplitsSweepsAndItsDeath) {
  int splits = 0, shifts = 0, deaths = 0;
  for (std::uint32_t seed = 1; seed <= 40 && (splits == 0 || shifts == 0 || deaths == 0); ++seed) {
    DrivenWorld w(Lively(seed));
    w.Ticks(static_cast<int>(seed % 4) * 1000);
    int slot = population;  // the last slot: every death before it moves it down
    ASSERT_TRUE(FeedInspectAt(bugs[slot].x, bugs[slot].y + 1));
    ASSERT_EQ(Feed().inspected.slot, slot);
    for (int t = 0; t < 20000 && Feed().inspected.alive; ++t) {
      const Bug before = bugs[slot];
      const bool dies = before.energy < 0;
      w.Tick();
      RefreshFeed();
      const FeedInspected& i = Feed().inspected;
      if (dies) {
        ASSERT_FALSE(i.alive);
        EXPECT_EQ(i.diedAtTick, static_cast<std::int64_t>(w.run.tick));
        ++deaths;
        break;
      }
      ASSERT_TRUE(i.alive);
      ASSERT_TRUE(FollowsFrom(before, i.bug)) << "seed " << seed << " tick " << w.run.tick << " slot " << i.slot;
      EXPECT_EQ(i.bug.x, bugs[i.slot].x);
      splits += i.bug.age == 0;
      shifts += i.slot < slot;
      slot = i.slot;
    }
  }
  EXPECT_GT(splits, 0);
  EXPECT_GT(shifts, 0);
  EXPECT_GT(deaths, 0);
}

TEST(PanelFeed, AClickOffEveryBugInspectsNone) {
  DrivenWorld w(Lively());
  EXPECT_FALSE(FeedInspectAt(-50, -50));
  EXPECT_FALSE(Feed().inspected.active);
  ASSERT_TRUE(FeedInspectAt(bugs[1].x + 3, bugs[1].y));  // a few pixels off still finds it
  FeedGoToTick(0);
  w.Answer();
  EXPECT_FALSE(Feed().inspected.active);  // a jump along the timeline lets it go
}

}  // namespace
