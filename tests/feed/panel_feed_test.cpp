// The panel's feed: the history that always holds the whole run, the readout
// of the world, the timeline that takes the world back exactly, live changes,
// the inspected bug followed from tick to tick, and the line that repeats a run.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/globals.h"
#include "feed/panel_feed.h"
#include "lab/lab_report.h"
#include "population/movement.h"
#include "population/tick.h"
#include "tests/support/world.h"

namespace {

// A world started as the program starts one, its ticks run as the run driver runs them.
struct FeedWorld {
  WorldParameters world;
  SnapshotRun run;

  explicit FeedWorld(WorldParameters w) : world(w) {
    EXPECT_TRUE(StartWorld(world));
    run = {world.bugs, 0, 0};
    StartPanelFeed(world, run);
  }

  void Tick() {
    SimulationTick(bugs, population, maxX, maxY);
    ++run.tick;
    if (run.firstExtinctionTick == 0 && extinctions > 0) run.firstExtinctionTick = run.tick;
    NoteTick();
  }

  void Ticks(int n) {
    for (int i = 0; i < n; ++i) Tick();
  }
};

WorldParameters Lively(std::uint32_t seed = 3) {
  WorldParameters w = TestWorld(kVga, seed, 20);
  w.standard = 50;
  w.multiplier = 10;
  w.rate = 100;
  w.restart = false;
  w.newCount = 20;
  return w;
}

// What makes the world: its dump (counters, every bug, the food and page 0's hash).
std::string Dump(long long tick) {
  char* text = nullptr;
  std::size_t size = 0;
  std::FILE* out = open_memstream(&text, &size);
  WriteDump(out, tick);
  std::fclose(out);
  std::string dump(text, size);
  std::free(text);
  return dump;
}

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
  FeedWorld w(Lively());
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
  FeedWorld w(Lively(7));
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
  EXPECT_EQ(TakeFeedRequests(), FeedRequest::kNone);
  EXPECT_EQ(ReadFile(std::string(dir) + "/vantrel-seed7-tick30000-run.csv"), runRows);
  EXPECT_EQ(ReadFile(std::string(dir) + "/vantrel-seed7-tick30000-recent.csv"), recentRows);
  // The panel says where the files went, folder and all.
  char inside[4096];
  ASSERT_NE(getcwd(inside, sizeof inside), nullptr);
  const std::string folder = inside;
  EXPECT_EQ(std::string(Feed().said.text), "wrote " + folder + "/vantrel-seed7-tick30000-run.csv and " + folder +
                                               "/vantrel-seed7-tick30000-recent.csv");
  EXPECT_EQ(chdir(here), 0);
  std::system((std::string("rm -rf ") + dir).c_str());
}

TEST(PanelFeed, TheReadoutShowsTheWorldAndTheAnswersInForce) {
  WorldParameters world = TestWorld(kVga, 11, 30);
  world.standard = 40;
  world.multiplier = 7;
  world.rate = 60;
  world.newCount = 9;
  FeedWorld w(world);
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
    FeedWorld w(world);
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
  StartPanelFeed(world, run);
  EXPECT_EQ(Recent(0).food, CountFood());
  for (int t = 1; t <= 300; ++t) {
    SimulationTick(bugs, population, maxX, maxY);
    ++run.tick;
    NoteTick();
    RefreshFeed();
    ASSERT_EQ(Feed().readout.food, CountFood()) << "tick " << t;
  }
}

// ---------------------------------------------------------------- controls

TEST(PanelFeed, APausedWorldIsHeldAndEveryStepLetsExactlyOneTickThrough) {
  FeedWorld w(Lively());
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

// ---------------------------------------------------------------- timeline

// Back to any tick, and forward again, the world is the straight run's.
TEST(PanelFeed, TheTimelineTakesTheWorldBackAndForwardExactly) {
  std::vector<std::string> straight;
  const std::vector<long long> ticks = {0, 1, 2000, 4095, 4096, 12345, 29999, 40000};
  {
    FeedWorld w(Lively());
    std::size_t next = 0;
    for (long long t = 0; t <= 40000; ++t) {
      if (t > 0) w.Tick();
      if (next < ticks.size() && ticks[next] == t) straight.push_back(Dump(t)), ++next;
    }
  }
  FeedWorld w(Lively());
  w.Ticks(40000);
  for (const std::size_t i : {3, 0, 5, 2, 7, 1, 6, 4}) {
    FeedGoToTick(ticks[i]);
    TakeFeedRequests();
    ASSERT_EQ(WorldTick(), ticks[i]);
    ASSERT_EQ(w.run.tick, static_cast<std::uint64_t>(ticks[i]));
    ASSERT_EQ(Dump(ticks[i]), straight[i]) << "at tick " << ticks[i];
    EXPECT_TRUE(Feed().controls.paused);
  }
  // Played on from tick 12345 past where it was: the straight run, sampled as before.
  FeedGoToTick(12345);
  TakeFeedRequests();
  FeedPause(false);
  const int samples = Feed().recent.count;
  w.Ticks(40000 - 12345);
  EXPECT_EQ(Dump(40000), straight[7]);
  EXPECT_EQ(Feed().recent.count, samples);  // ticks already sampled are not sampled twice
  w.Ticks(kRecentEvery);
  EXPECT_EQ(Recent(Feed().recent.count - 1).tick, 40000 + kRecentEvery);
  // Beyond the frontier and before the start are not ticks of the run.
  FeedGoToTick(1 << 30);
  TakeFeedRequests();
  EXPECT_EQ(WorldTick(), 40000 + kRecentEvery);
}

// The snapshots' schedule: within the budget whatever the run's length, the
// interval doubling as the slots fill, each kept tick on the grid.
TEST(PanelFeed, TheSnapshotsKeepToTheirBudgetByDoublingTheirInterval) {
  WorldParameters world = Lively();
  world.adapter = kCga;  // a small screen fills its slots soonest
  FeedWorld w(world);
  const FeedTimeline& t = Feed().timeline;
  const std::int64_t first = t.snapshotEvery;
  EXPECT_EQ(t.snapshots, 1);
  w.Ticks(static_cast<int>(first * 3));
  EXPECT_EQ(t.snapshots, 4);
  const std::int64_t slots = std::min<std::int64_t>(256, t.bytesBudget / (t.bytesKept / t.snapshots));
  w.Ticks(static_cast<int>(first * (slots + 10)));
  RefreshFeed();
  EXPECT_EQ(t.snapshotEvery, 2 * first);
  EXPECT_LE(t.bytesKept, t.bytesBudget);
  EXPECT_LE(t.snapshots, slots);
  EXPECT_GT(t.snapshots, slots / 2);
  // A tick between two snapshots of the thinned grid is still reached exactly.
  const std::int64_t tick = 3 * first + 17;
  const std::string there = [&] {
    FeedGoToTick(tick);
    TakeFeedRequests();
    return Dump(tick);
  }();
  FeedWorld again(world);
  again.Ticks(static_cast<int>(tick));
  EXPECT_EQ(Dump(tick), there);
}

// ---------------------------------------------------------------- live changes

// A change applies from the next tick as the lab's branch of a saved world
// does; replayed from before it, the timeline makes it again on its tick.
TEST(PanelFeed, ALiveChangeBranchesTheWorldAndIsMadeAgainOnReplay) {
  std::string branched;
  {
    FeedWorld w(Lively());
    w.Ticks(5000);
    replenishRate = 40;  // the lab's --load --rate 40 of a world saved at tick 5000
    w.Ticks(3000);
    branched = Dump(8000);
  }
  FeedWorld w(Lively());
  w.Ticks(5000);
  FeedChangeReplenishment(50, 10, 40);
  TakeFeedRequests();
  RefreshFeed();
  EXPECT_EQ(Feed().readout.rate, 40);
  EXPECT_EQ(Feed().timeline.changeCount, 1);
  w.Ticks(3000);
  EXPECT_EQ(Dump(8000), branched);
  EXPECT_NE(RepeatLine(w.world).find("changed live at tick 5000"), std::string::npos) << RepeatLine(w.world);
  // Back before the change: the old rate; forward through it: the branch again.
  FeedGoToTick(4000);
  TakeFeedRequests();
  RefreshFeed();
  EXPECT_EQ(Feed().readout.rate, 100);
  FeedGoToTick(8000);
  TakeFeedRequests();
  EXPECT_EQ(Dump(8000), branched);
  // A change in the past starts a new branch there: what lay after it is forgotten.
  FeedGoToTick(6000);
  TakeFeedRequests();
  FeedChangeReplenishment(50, 10, 70);
  TakeFeedRequests();
  RefreshFeed();
  EXPECT_EQ(Feed().timeline.frontierTick, 6000);
  EXPECT_EQ(Feed().timeline.changeCount, 2);
  EXPECT_EQ(Recent(Feed().recent.count - 1).tick, 6000);
  EXPECT_EQ(Feed().run.fromTick + (Feed().run.count - 1) * Feed().run.width, 6000);
}

// A branch on a sample tick keeps that tick's sample, also where the recent
// stretch no longer reaches back to it: the recent chart, the export and the
// band rebuilt there hold it, and the samples go on from it every kRecentEvery.
TEST(PanelFeed, ABranchOnASampleTickKeepsItsSampleBeyondTheRecentStretch) {
  constexpr std::int64_t kBranch = 20100;  // inside a bucket of 400, long out of the recent stretch
  FeedWorld w(Lively());
  std::vector<FeedSample> before;  // the samples of ticks kBranch - 100 and kBranch
  for (std::int64_t t = 1; t <= 150000; ++t) {
    w.Tick();
    if (t == kBranch - kRecentEvery || t == kBranch) before.push_back(Recent(Feed().recent.count - 1));
  }
  ASSERT_EQ(Feed().run.width, 400);
  ASSERT_GT(Recent(0).tick, kBranch);
  ASSERT_GT(before[1].population, 0);
  FeedGoToTick(kBranch);
  TakeFeedRequests();
  FeedChangeReplenishment(50, 10, 70);
  TakeFeedRequests();
  ASSERT_EQ(Feed().recent.count, 1);
  EXPECT_EQ(Recent(0).tick, kBranch);
  EXPECT_EQ(Recent(0).population, before[1].population);
  EXPECT_EQ(Recent(0).food, before[1].food);
  w.Ticks(300);
  ASSERT_EQ(Feed().recent.count, 4);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Recent(i).tick, kBranch + i * kRecentEvery) << i;
  // The bucket of ticks 20,000 to 20,399 (the one before 20,400's): its first
  // sample, the branch's, and the new branch's next two.
  const FeedRun& r = Feed().run;
  ASSERT_EQ(r.fromTick + (r.count - 2) * r.width, 20000);
  const FeedBucket& b = r.buckets[r.count - 2];
  EXPECT_EQ(b.first.tick, 20000);
  int low = b.first.population, high = b.first.population, foodLow = b.first.food, foodHigh = b.first.food;
  for (int i = 0; i < 3; ++i) {
    low = std::min(low, Recent(i).population), high = std::max(high, Recent(i).population);
    foodLow = std::min(foodLow, Recent(i).food), foodHigh = std::max(foodHigh, Recent(i).food);
  }
  EXPECT_EQ(b.populationLow, low);
  EXPECT_EQ(b.populationHigh, high);
  EXPECT_EQ(b.foodLow, foodLow);
  EXPECT_EQ(b.foodHigh, foodHigh);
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
    FeedWorld w(Lively(seed));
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
  FeedWorld w(Lively());
  EXPECT_FALSE(FeedInspectAt(-50, -50));
  EXPECT_FALSE(Feed().inspected.active);
  ASSERT_TRUE(FeedInspectAt(bugs[1].x + 3, bugs[1].y));  // a few pixels off still finds it
  FeedGoToTick(0);
  TakeFeedRequests();
  EXPECT_FALSE(Feed().inspected.active);  // a jump along the timeline lets it go
}

TEST(PanelFeed, TheRepeatLineGivesTheSeedAndTheAnswersAsTyped) {
  FeedWorld w(Lively());
  WorldParameters world = TestWorld(kVga, 4294967295u, 10);
  world.standard = 50;
  world.multiplier = 10;
  world.rate = 100;
  world.restart = false;
  world.newCount = 20;
  EXPECT_EQ(RepeatLine(world), "seed 4294967295, answers 10 50 10 100 n 20");
  world.restart = true;
  EXPECT_EQ(RepeatLine(world), "seed 4294967295, answers 10 50 10 100 y");
}

}  // namespace
