// The run's side of the control panel: the history that always holds the whole
// run, the readout of the world, and the line that repeats a run.
#include <gtest/gtest.h>

#include <cstdlib>

#include "core/globals.h"
#include "control/panel_feed.h"
#include "lab/lab_report.h"
#include "population/movement.h"
#include "population/tick.h"
#include "tests/support/world.h"

namespace {

TEST(PanelFeed, TheHistoryKeepsTheWholeRunInFixedStorageByDoublingItsInterval) {
  ClearHistory();
  // Sample i is taken at tick i (the interval starts at 1); its value is its tick.
  const int samples = 5 * kHistorySize + 3;
  for (int t = 0; t < samples; ++t) {
    if (t % history.ticksPerSample == 0) AddSample(static_cast<float>(t), static_cast<float>(-t));
  }
  // 5 * 512 ticks need an interval of 8 to fit 512 samples from tick 0 on.
  EXPECT_EQ(history.ticksPerSample, 8);
  ASSERT_GT(history.count, kHistorySize / 2);
  ASSERT_LE(history.count, kHistorySize);
  for (int i = 0; i < history.count; ++i) {
    EXPECT_EQ(history.population[i], static_cast<float>(i * history.ticksPerSample)) << i;
    EXPECT_EQ(history.food[i], -history.population[i]) << i;
  }
  // The last sample is the latest tick on the grid.
  EXPECT_EQ(history.population[history.count - 1], static_cast<float>((samples - 1) / 8 * 8));
}

TEST(PanelFeed, TicksAreCountedAndSampledFromTheWorldThatRuns) {
  const WorldParameters world = TestWorld(kVga, 3, 20);
  ASSERT_TRUE(StartWorld(world));
  StartPanelFeed(world, 0);
  ASSERT_EQ(history.count, 1);
  EXPECT_EQ(history.population[0], 20.0f);
  EXPECT_EQ(history.food[0], static_cast<float>(CountFood()));
  for (int t = 0; t < 1000; ++t) {
    SimulationTick(bugs, population, maxX, maxY);
    NoteTick();
  }
  EXPECT_EQ(WorldTick(), 1000);
  // 1001 samples at interval 1 overflowed once: every second tick, 0..1000.
  EXPECT_EQ(history.ticksPerSample, 2);
  EXPECT_EQ(history.count, 501);
  EXPECT_EQ(history.population[500], static_cast<float>(population));
  EXPECT_EQ(history.food[500], static_cast<float>(CountFood()));
}

TEST(PanelFeed, TheReadoutShowsTheWorldAndTheAnswersItWasStartedWith) {
  WorldParameters world = TestWorld(kVga, 11, 30);
  world.standard = 40;
  world.multiplier = 7;
  world.rate = 60;
  world.newCount = 9;
  ASSERT_TRUE(StartWorld(world));
  StartPanelFeed(world, 0);
  for (int t = 0; t < 300; ++t) {
    SimulationTick(bugs, population, maxX, maxY);
    NoteTick();
  }
  PanelReadout r;
  FillPanelReadout(r);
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
  double sum = 0.0, first = 0.0;
  for (int i = 1; i <= population; ++i) {
    double p[6];
    TurnProbabilities(bugs[i], p);
    first += p[0];
  }
  for (const double t : r.turn) sum += t;
  EXPECT_NEAR(sum, 1.0, 1e-9);
  EXPECT_NEAR(r.turn[0], first / population, 1e-12);
  EXPECT_EQ(r.populationHistory.count, history.count);
  EXPECT_EQ(r.populationHistory.values, history.population);
  EXPECT_EQ(r.ticksPerSample, history.ticksPerSample);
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
    ASSERT_TRUE(StartWorld(world));
    StartPanelFeed(world, 0);
    PanelReadout r;
    for (int t = 1; t <= 3000; ++t) {
      SimulationTick(bugs, population, maxX, maxY);
      NoteTick();
      FillPanelReadout(r);
      ASSERT_EQ(r.food, CountFood()) << "adapter " << c.adapter << " tick " << t;
      if (history.sinceSample == 0) {
        ASSERT_EQ(history.food[history.count - 1], static_cast<float>(CountFood()));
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
  StartPanelFeed(world, 0);
  EXPECT_EQ(history.food[0], static_cast<float>(CountFood()));
  PanelReadout r;
  for (int t = 1; t <= 300; ++t) {
    SimulationTick(bugs, population, maxX, maxY);
    NoteTick();
    FillPanelReadout(r);
    ASSERT_EQ(r.food, CountFood()) << "tick " << t;
  }
}

TEST(PanelFeed, TheRepeatLineGivesTheSeedAndTheAnswersAsTyped) {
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
