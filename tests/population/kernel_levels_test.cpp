// The world at every kernel level against the rules as they read
// (SimulationTickAsRead and the routines it calls): whole seeded worlds tick
// by tick, the bug step kernels on random squares, and the turn by kept limits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

#include "control/world.h"
#include "core/globals.h"
#include "core/kernels.h"
#include "core/random.h"
#include "platform/page_view.h"
#include "platform/video.h"
#include "population/movement.h"
#include "population/tick.h"
#include "tests/support/kernel_levels.h"
#include "tests/support/world.h"
#include "tests/support/world_state.h"

namespace {

struct WorldCase {
  const char* name;
  std::int16_t adapter;
  std::uint32_t seed;
  int bugCount, standard, multiplier, rate;
  bool restart;
  int newCount, ticks;
};

// Lively, crowded, starving and dying out, nearly full, two-colour.
const WorldCase kWorlds[] = {
    {"Lively", kVga, 3, 20, 50, 10, 100, false, 20, 1500},
    {"Crowded", kVga, 5, 100, 100, 49, 100, false, 100, 300},
    {"DyingOut", kCga, 22, 2, 1, 1, 1, false, 2, 3000},
    {"Restart", kVga, 1, 20, 1, 1, 1, true, 20, 9000},
    {"NearlyFull", kVga, 1, 1, 100, 49, 100, false, 1, 40},
    {"HeavyCga", kCga, 9, 10, 50, 10, 100, false, 10, 300},
    {"TwoColour", kHercMono, 11, 20, 30, 5, 50, false, 20, 1500},
    {"Large", kIbm8514, 7, 50, 60, 20, 100, false, 50, 300},
};

class WorldAtLevel : public AtKernelLevel {};

TEST_P(WorldAtLevel, EveryTickGivesTheWorldOfTheRulesAsRead) {
  for (const WorldCase& c : kWorlds) {
    SCOPED_TRACE(c.name);
    WorldParameters world = TestWorld(c.adapter, c.seed, c.bugCount);
    world.standard = static_cast<std::int16_t>(c.standard);
    world.multiplier = static_cast<std::int16_t>(c.multiplier);
    world.rate = static_cast<std::int16_t>(c.rate);
    world.restart = c.restart;
    world.newCount = static_cast<std::int16_t>(c.newCount);
    // Compared at a few points along the way, so a difference is found near where it starts.
    for (const int ticks : {c.ticks / 10, c.ticks}) {
      ASSERT_TRUE(StartWorld(world));
      for (int t = 0; t < ticks && population > 0; ++t) SimulationTick(bugs, population, maxX, maxY);
      const WorldState fast = CaptureWorld();
      // Through fissions, deaths and refills every slot keeps the limits of its genes.
      for (int slot = 1; slot <= population; ++slot)
        ASSERT_EQ(turnLimits[slot].genes, movement::GeneKey(bugs[slot])) << "slot " << slot << " after " << ticks;
      ASSERT_TRUE(StartWorld(world));
      for (int t = 0; t < ticks && population > 0; ++t) SimulationTickAsRead(bugs, population, maxX, maxY);
      ASSERT_TRUE(SameWorld(fast, CaptureWorld())) << "after " << ticks << " ticks";
    }
  }
}

INSTANTIATE_AT_EVERY_KERNEL_LEVEL(WorldAtLevel);

// Ticks run a stretch at a time in one call are the ticks one by one, and a
// stretch ends at the tick of an extinction or of an empty world, so that a
// caller sees both at their tick: worlds that die out and refill, and one
// that stops, in stretches of 1, 7 and 300 ticks.
class TicksAtLevel : public AtKernelLevel {};

TEST_P(TicksAtLevel, AStretchIsItsTicksOneByOneAndEndsAtAnExtinction) {
  struct StretchCase {
    const char* name;
    std::uint32_t seed;
    bool restart;
  };
  for (const StretchCase& c : {StretchCase{"Refills", 22, false}, StretchCase{"Stops", 22, true}}) {
    SCOPED_TRACE(c.name);
    WorldParameters world = TestWorld(kVga, c.seed, 2);
    world.standard = world.multiplier = world.rate = 1;
    world.restart = c.restart;
    world.newCount = 2;
    constexpr int kTicks = 40000;
    ASSERT_TRUE(StartWorld(world));
    std::vector<int> extinctionTicks;
    int t = 0;
    for (; t < kTicks && population > 0; ++t) {
      const std::int64_t before = extinctions;
      SimulationTick(bugs, population, maxX, maxY);
      if (extinctions != before) extinctionTicks.push_back(t + 1);
    }
    ASSERT_FALSE(extinctionTicks.empty()) << "the world never died out";
    const WorldState oneByOne = CaptureWorld();
    for (const int stretch : {1, 7, 300}) {
      SCOPED_TRACE(stretch);
      ASSERT_TRUE(StartWorld(world));
      std::vector<int> seen;
      int at = 0;
      while (at < t && population > 0) {
        const std::int64_t before = extinctions;
        const std::int64_t run = SimulationTicks(bugs, population, maxX, maxY, std::min(stretch, t - at));
        ASSERT_GE(run, 1);
        at += static_cast<int>(run);
        if (extinctions != before) seen.push_back(at);
      }
      EXPECT_EQ(at, t);
      EXPECT_EQ(seen, extinctionTicks);
      ASSERT_TRUE(SameWorld(CaptureWorld(), oneByOne));
    }
  }
}

INSTANTIATE_AT_EVERY_KERNEL_LEVEL(TicksAtLevel);

// The bug step kernel reads both squares of a bug before it writes them: bugs
// of any energy, age and genes, near the edges (so that they wrap) and
// anywhere else, over and beside each other, on pages of random colours, step
// as the rules read, fissions included.
class BugStepAtLevel : public AtKernelLevel {};

TEST_P(BugStepAtLevel, StepsEveryBugAsTheRulesRead) {
  for (const std::int16_t adapter : {kVga, kHercMono, kCga}) {
    ASSERT_TRUE(EnterWorld(adapter, 3));
    std::mt19937 pick(adapter + 17u);
    const std::int16_t colours[] = {0, 0, foodColor, foodColor, bugColor, 4, 7, 15};
    const std::int16_t energies[] = {-1, 0, 1, 39, 500, 999, 1001, 1460, 1499, 1500, 1501, 32767};
    const std::int16_t ages[] = {0, 798, 799, 800, 32767};
    const std::size_t cells = static_cast<std::size_t>(maxX + 1) * static_cast<std::size_t>(maxY + 1);
    const PageView page = ActivePage();
    auto* pixels = reinterpret_cast<std::uint8_t*>(page.cells);
    std::vector<std::uint8_t> before(cells), after(cells);
    for (int trial = 0; trial < 1500; ++trial) {
      if (trial % 300 == 0)
        for (std::size_t i = 0; i < cells; ++i) pixels[i] = static_cast<std::uint8_t>(colours[pick() % 8]);
      RecountEmptyPixels();
      const auto near = [&](int last) { return static_cast<std::int16_t>(pick() % 2 ? 1 + pick() % 3 : last - 3 + pick() % 3); };
      population = static_cast<std::uint8_t>(1 + pick() % 6);
      for (int k = 1; k <= population; ++k) {
        // Some bugs stand where the one before them stands, or a step away.
        const bool beside = k > 1 && pick() % 3 == 0;
        const auto x = static_cast<std::int16_t>(beside ? std::clamp<int>(bugs[k - 1].x + static_cast<int>(pick() % 5) - 2, 1, maxX - 1)
                                                        : trial % 3 ? 1 + pick() % (maxX - 1) : near(maxX));
        const auto y = static_cast<std::int16_t>(beside ? std::clamp<int>(bugs[k - 1].y + static_cast<int>(pick() % 5) - 2, 1, maxY - 1)
                                                        : trial % 3 ? 1 + pick() % (maxY - 1) : near(maxY));
        Bug bug = MakeBug(x, y, energies[pick() % 12]);
        bug.age = ages[pick() % 5];
        for (std::int8_t& g : bug.genes) g = static_cast<std::int8_t>(static_cast<int>(pick() % 9) - 4);
        bug.direction = static_cast<std::int16_t>(pick() % 6);
        bugs[k] = bug;
      }
      const int count = population;
      std::memcpy(before.data(), pixels, cells);
      const std::vector<Bug> table(bugs + 1, bugs + 1 + count);
      for (int i = 0; i < 1 + static_cast<int>(pick() % 700); ++i) RandomWord();
      const RandomState random = SaveRandomState();
      const std::int64_t fissions = totalFissions;

      std::uint8_t plainCount = static_cast<std::uint8_t>(count);
      StepBugsAsRead(bugs, count, plainCount, maxX, maxY);
      const WorldState plain = [&] {
        population = plainCount;
        return CaptureWorld();
      }();

      std::memcpy(pixels, before.data(), cells);
      RecountEmptyPixels();
      std::copy(table.begin(), table.end(), bugs + 1);
      RebuildTurnLimits(bugs, static_cast<std::uint8_t>(count));  // genes written by hand
      ASSERT_TRUE(LoadRandomState(random));
      totalFissions = fissions;
      std::uint8_t fastCount = static_cast<std::uint8_t>(count);
      kernels.stepBugs(bugs, count, fastCount);
      population = fastCount;
      ASSERT_TRUE(SameWorld(CaptureWorld(), plain)) << "trial " << trial << ", " << count << " bugs";
    }
  }
}

INSTANTIATE_AT_EVERY_KERNEL_LEVEL(BugStepAtLevel);

// Genes anywhere in their 8-bit range, extremes included: the turn by the
// limits made for a slot's genes is MoveBug's.
TEST(MoveSlotBug, TurnsAndStepsAsMoveBugForAnyGenes) {
  ASSERT_TRUE(EnterWorld(kVga, 4));
  std::mt19937 pick(99);
  TurnLimits limits{};
  for (int trial = 0; trial < 3000; ++trial) {
    Bug bug = MakeBug(static_cast<std::int16_t>(1 + trial % 638), static_cast<std::int16_t>(1 + trial % 348));
    for (std::int8_t& g : bug.genes)
      g = static_cast<std::int8_t>(trial % 3 == 0 ? static_cast<int>(pick() % 256) - 128 : static_cast<int>(pick() % 13) - 6);
    bug.direction = static_cast<std::int16_t>(pick() % 6);
    movement::MakeTurnLimits(bug, limits);
    Bug plain = bug;
    for (int step = 0; step < 20; ++step) {
      const RandomState before = SaveRandomState();
      MoveBug(plain, maxX, maxY);
      const RandomState after = SaveRandomState();
      LoadRandomState(before);
      DrawCursor draws = TakeDraws();
      MoveSlotBug(bug, limits, draws, maxX, maxY);
      ReturnDraws(draws);
      ASSERT_EQ(SaveRandomState().position, after.position);
      ASSERT_TRUE(SameBug(bug, plain)) << "trial " << trial << ", step " << step;
    }
  }
}

// The limits kept for a slot give the rule's turn for every draw, the draws
// on either side of each running sum and the two ends of their range included.
TEST(TurnLimits, GiveTheTurnOfTheRunningSumsForDrawsAtTheirEdges) {
  std::mt19937 pick(7);
  for (int trial = 0; trial < 4000; ++trial) {
    Bug bug = MakeBug(100, 100);
    for (std::int8_t& g : bug.genes)
      g = static_cast<std::int8_t>(trial % 2 ? static_cast<int>(pick() % 256) - 128 : static_cast<int>(pick() % 9) - 4);
    TurnLimits limits{};
    movement::MakeTurnLimits(bug, limits);
    double c[6];
    TurnProbabilities(bug, c);
    for (int k = 1; k < 6; ++k) c[k] = c[k - 1] + c[k];
    std::vector<std::uint32_t> draws = {0u, 0xFFFFFFFFu, static_cast<std::uint32_t>(pick())};
    for (int k = 5; k < 8; ++k) ASSERT_EQ(limits.atMost[k], 0xFFFFFFFFu) << "lane " << k << " lies under a draw";
    for (int k = 0; k < 5; ++k) {
      const std::uint32_t atMost = limits.atMost[k];
      draws.push_back(atMost);
      if (atMost < 0xFFFFFFFFu) draws.push_back(atMost + 1);
    }
    for (const std::uint32_t w : draws) {
      const double r = static_cast<double>(w) * 0x1p-32;
      int turn = 5;
      for (int k = 4; k >= 0; --k)
        if (r < c[k]) turn = k;
      ASSERT_EQ(TurnOf(limits, w), turn) << "trial " << trial << ", draw " << w;
    }
  }
}

}  // namespace
