// The fast forms of the world's rules against their plain reading
// (tests/support/reference_world.h): whole seeded worlds, tick by tick, on the
// plain and the vector paths, and the turn, the feeding and the erasing on
// many random cases.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "bacteria/replenish.h"
#include "core/cpu.h"
#include "core/globals.h"
#include "core/random.h"
#include "control/world.h"
#include "platform/framebuffer.h"
#include "platform/video.h"
#include "population/bug_step.h"
#include "population/derived_state.h"
#include "population/drawing.h"
#include "population/movement.h"
#include "population/tick.h"
#include "tests/support/reference_world.h"
#include "tests/support/vector_codes.h"
#include "tests/support/world.h"

namespace {

// Everything a tick can change.
struct WorldState {
  std::vector<std::uint8_t> page;
  std::vector<Bug> table;
  std::int64_t fissions, died;
  std::int16_t generation;
  std::int64_t extinct;
  std::int32_t empty;
  RandomState random;
};

WorldState Capture() {
  WorldState s;
  const std::uint8_t* page = PagePixels(0);
  s.page.assign(page, page + (maxX + 1) * (maxY + 1));
  s.table.assign(bugs + 1, bugs + 1 + population);
  s.fissions = totalFissions;
  s.died = totalDied;
  s.generation = currentGeneration;
  s.extinct = extinctions;
  s.empty = EmptyPixelCount();
  s.random = SaveRandomState();
  return s;
}

bool SameBug(const Bug& a, const Bug& b) {
  return a.x == b.x && a.y == b.y && a.direction == b.direction && std::memcmp(a.genes, b.genes, 6) == 0 &&
         a.age == b.age && a.energy == b.energy && a.generation == b.generation;
}

::testing::AssertionResult Same(const WorldState& fast, const WorldState& plain) {
  if (fast.page != plain.page) return ::testing::AssertionFailure() << "the pages differ";
  if (fast.table.size() != plain.table.size()) return ::testing::AssertionFailure() << "the populations differ";
  for (std::size_t i = 0; i < fast.table.size(); ++i)
    if (!SameBug(fast.table[i], plain.table[i])) return ::testing::AssertionFailure() << "bug " << i + 1 << " differs";
  if (fast.fissions != plain.fissions || fast.died != plain.died || fast.generation != plain.generation ||
      fast.extinct != plain.extinct)
    return ::testing::AssertionFailure() << "the counters differ";
  if (fast.empty != plain.empty) return ::testing::AssertionFailure() << "the empty counts differ";
  if (fast.random.position != plain.random.position ||
      std::memcmp(fast.random.words, plain.random.words, sizeof fast.random.words) != 0)
    return ::testing::AssertionFailure() << "the generators stand at different draws";
  return ::testing::AssertionSuccess();
}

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

class FastWorld : public ::testing::TestWithParam<VectorCode> {
 protected:
  void SetUp() override { ForceVectorCode(GetParam()); }
  void TearDown() override { ForcePlainPaths(false); }
};

TEST_P(FastWorld, EveryTickGivesTheWorldOfThePlainRules) {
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
      const WorldState fast = Capture();
      ASSERT_TRUE(StartWorld(world));
      for (int t = 0; t < ticks && population > 0; ++t) reference::SimulationTick(bugs, population, maxX, maxY);
      ASSERT_TRUE(Same(fast, Capture())) << "after " << ticks << " ticks";
    }
  }
}

std::string PathName(const ::testing::TestParamInfo<VectorCode>& path) { return VectorCodeName(path.param); }
INSTANTIATE_TEST_SUITE_P(EveryVectorCode, FastWorld, ::testing::ValuesIn(kEveryVectorCode), PathName);

// Genes anywhere in their 8-bit range, extremes included; each bug moves
// many times in the table and once more as a record of its own.
TEST(FastForms, MoveBugTurnsAsThePlainReadingForAnyGenes) {
  EnterWorld(kVga, 4);
  std::mt19937 pick(99);
  std::uniform_int_distribution<int> gene(-128, 127), narrow(-6, 6), heading(0, 5);
  for (int trial = 0; trial < 3000; ++trial) {
    Bug bug = MakeBug(static_cast<std::int16_t>(1 + trial % 638), static_cast<std::int16_t>(1 + trial % 348));
    for (std::int8_t& g : bug.genes) g = static_cast<std::int8_t>(trial % 3 == 0 ? gene(pick) : narrow(pick));
    bug.direction = static_cast<std::int16_t>(heading(pick));
    const int slot = 1 + trial % kMaxBugs;
    bugs[slot] = bug;
    Bug plain = bug;
    for (int step = 0; step < 20; ++step) {
      const RandomState before = SaveRandomState();
      reference::MoveBug(plain, maxX, maxY);
      const RandomState after = SaveRandomState();
      LoadRandomState(before);
      MoveBug(bugs[slot], maxX, maxY);
      ASSERT_EQ(SaveRandomState().position, after.position);
      ASSERT_TRUE(SameBug(bugs[slot], plain)) << "trial " << trial << ", step " << step;
    }
    // A record outside the table turns by the same rule.
    Bug loose = bug, plainLoose = bug;
    const RandomState before = SaveRandomState();
    reference::MoveBug(plainLoose, maxX, maxY);
    const std::uint32_t after = SaveRandomState().position;
    LoadRandomState(before);
    MoveBug(loose, maxX, maxY);
    ASSERT_EQ(SaveRandomState().position, after);
    ASSERT_TRUE(SameBug(loose, plainLoose)) << "trial " << trial;
  }
}

// Every shortfall a world can have, and some far beyond: the kept factors
// give the very counts of the factor worked out anew.
TEST(FastForms, ReplenishCountGivesThePlainReadingsCount) {
  EnterWorld(kVga, 4);
  const std::int16_t rate = replenishRate, standardWas = replenishStandard, multiplierWas = replenishMultiplier;
  replenishRate = 100;
  for (const std::int16_t standard : {-300, -140, -1, 0, 1, 27, 50, 100, 128, 140, 300})
    for (const std::int16_t multiplier : {1, 10, 49, 32767}) {
      replenishStandard = standard;
      replenishMultiplier = multiplier;
      for (int live = 1; live <= 100; ++live) {
        const RandomState before = SaveRandomState();
        const std::int16_t plain = reference::ReplenishCount(static_cast<std::uint8_t>(live));
        ASSERT_TRUE(LoadRandomState(before));
        ASSERT_EQ(ReplenishCount(static_cast<std::uint8_t>(live)), plain)
            << "standard " << standard << ", multiplier " << multiplier << ", " << live << " bugs";
      }
    }
  replenishRate = rate;
  replenishStandard = standardWas;
  replenishMultiplier = multiplierWas;
}

// Screens from empty to all but full, food scattered or in clumps, other
// colours among it, the edges included: every way of placing (attempt by
// attempt on a roomy screen, the scan on a crowded one, with and without its
// map) places the bacteria of the plain reading, draw for draw.
TEST(FastForms, ReplenishBacteriaPlacesAsThePlainReadingOnEveryScreen) {
  struct Screen {
    int emptyPerMille;  // the share of pixels left empty
    int emptyLeft;      // or, when above 0, exactly this many empty pixels
  };
  const Screen screens[] = {{1000, 0}, {900, 0}, {600, 0}, {260, 0}, {240, 0}, {100, 0}, {10, 0},
                            {0, 300}, {0, 40}, {0, 17}, {0, 16}, {0, 5}, {0, 1}};
  const std::int16_t counts[] = {1, 3, 60, 2000, 32767};
  for (const std::int16_t adapter : {kCga, kVga, kHercMono, kIbm8514}) {
    EnterWorld(adapter, 12);
    std::mt19937 pick(static_cast<std::uint32_t>(adapter));
    const int pixels = (maxX + 1) * (maxY + 1);
    std::vector<std::uint8_t> page(static_cast<std::size_t>(pixels)), blank(page.size(), 0);
    for (const Screen& screen : screens)
      for (const std::int16_t count : counts) {
        // Filling a large screen by the plain reading takes long: the larger
        // counts are tried on the smallest screen, the nearly full screens on the two smallest.
        if ((count > 60 && adapter != kCga) || (screen.emptyLeft > 0 && adapter != kCga && adapter != kVga)) continue;
        SCOPED_TRACE(::testing::Message() << "adapter " << adapter << ", " << screen.emptyPerMille << " per mille, "
                                          << screen.emptyLeft << " left, count " << count);
        const std::uint8_t colours[] = {static_cast<std::uint8_t>(foodColor), static_cast<std::uint8_t>(bugColor), 4};
        for (std::uint8_t& p : page)
          p = static_cast<int>(pick() % 1000) < screen.emptyPerMille ? 0 : colours[pick() % 3];
        if (screen.emptyLeft > 0) {
          std::fill(page.begin(), page.end(), static_cast<std::uint8_t>(bugColor));
          page[0] = page[page.size() - 1] = 0;  // two corners
          for (int i = 2; i < screen.emptyLeft; ++i) page[pick() % page.size()] = 0;
        }
        for (int i = 0; i < 16; ++i) page[pick() % page.size()] = static_cast<std::uint8_t>(foodColor);
        RestorePages(page.data(), blank.data());
        SeedRandom(pick());
        for (int skip = static_cast<int>(pick() % 624); skip > 0; --skip) RandomWord();
        const RandomState start = SaveRandomState();
        reference::ReplenishBacteria(count, maxX, maxY);
        const WorldState plain = Capture();
        for (const VectorCode code : kEveryVectorCode) {
          ForceVectorCode(code);
          RestorePages(page.data(), blank.data());
          ASSERT_TRUE(LoadRandomState(start));
          ReplenishBacteria(count, maxX, maxY);
          ASSERT_TRUE(Same(Capture(), plain)) << VectorCodeName(code);
        }
        ForcePlainPaths(false);
      }
  }
}

// A square of random colours under a bug of any energy, fed and erased both
// ways from the same page.
TEST(FastForms, FeedingAndErasingPaintAsThePlainReading) {
  for (const std::int16_t adapter : {kVga, kHercMono}) {
    EnterWorld(adapter, 8);
    std::mt19937 pick(adapter);
    const std::int16_t colours[] = {0, 0, foodColor, foodColor, bugColor, 4, 7, 15};
    const std::int16_t energies[] = {-41, -40, -1, 0, 1, 39, 500, 1460, 1480, 1500, 1501, 2000, 32767};
    for (int trial = 0; trial < 4000; ++trial) {
      const auto x = static_cast<std::int16_t>(1 + pick() % (maxX - 1)), y = static_cast<std::int16_t>(1 + pick() % (maxY - 1));
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
          PutPixel(static_cast<std::int16_t>(x + dx), static_cast<std::int16_t>(y + dy), colours[pick() % 8]);
      Bug plain = MakeBug(x, y, energies[pick() % 13]);
      bugs[1] = plain;
      std::int16_t before[9];
      for (int k = 0; k < 9; ++k) before[k] = GetPixel(static_cast<std::int16_t>(x - 1 + k % 3), static_cast<std::int16_t>(y - 1 + k / 3));
      reference::FeedAndDrawBug(plain);
      std::int16_t painted[9];
      for (int k = 0; k < 9; ++k) {
        painted[k] = GetPixel(static_cast<std::int16_t>(x - 1 + k % 3), static_cast<std::int16_t>(y - 1 + k / 3));
        PutPixel(static_cast<std::int16_t>(x - 1 + k % 3), static_cast<std::int16_t>(y - 1 + k / 3), before[k]);
      }
      FeedAndDrawBug(bugs[1]);
      for (int k = 0; k < 9; ++k)
        ASSERT_EQ(GetPixel(static_cast<std::int16_t>(x - 1 + k % 3), static_cast<std::int16_t>(y - 1 + k / 3)), painted[k])
            << "trial " << trial << ", pixel " << k;
      ASSERT_EQ(bugs[1].energy, plain.energy) << "trial " << trial;
      EraseBug(bugs[1]);
      for (int k = 0; k < 9; ++k)
        ASSERT_EQ(GetPixel(static_cast<std::int16_t>(x - 1 + k % 3), static_cast<std::int16_t>(y - 1 + k / 3)), 0);
      if (trial % 500 == 0) {
        ASSERT_EQ(EmptyPixelCount(), CountColour(0)) << "trial " << trial;
      }
    }
  }
}

// The vector step reads both squares before it writes: a bug of any energy
// and genes, near the edges (so that it wraps) and anywhere else, on pages of
// random colours, steps as the plain step does.
TEST(FastForms, VectorStepGivesThePlainStep) {
  for (const std::int16_t adapter : {kVga, kHercMono}) {
    EnterWorld(adapter, 3);
    std::mt19937 pick(adapter + 17u);
    const std::int16_t colours[] = {0, 0, foodColor, foodColor, bugColor, 4, 7, 15};
    const std::int16_t energies[] = {-1, 0, 1, 39, 500, 1460, 1499, 1500, 1501, 32767};
    const std::size_t cells = static_cast<std::size_t>(surface::width) * static_cast<std::size_t>(surface::height);
    // Whole pages copied and compared as bytes: a page is large, and there are many trials.
    std::vector<surface::Pixel> before(cells), pages[2] = {before, before};
    for (int trial = 0; trial < 2000; ++trial) {
      if (trial % 500 == 0)
        for (std::size_t i = 0; i < cells; ++i) surface::activePixels[i] = surface::Pixel(colours[pick() % 8]);
      const auto near = [&](int last) { return static_cast<std::int16_t>(pick() % 2 ? 1 + pick() % 3 : last - 3 + pick() % 3); };
      const auto x = static_cast<std::int16_t>(trial % 3 ? 1 + pick() % (maxX - 1) : near(maxX));
      const auto y = static_cast<std::int16_t>(trial % 3 ? 1 + pick() % (maxY - 1) : near(maxY));
      Bug start = MakeBug(x, y, energies[pick() % 10]);
      for (std::int8_t& g : start.genes) g = static_cast<std::int8_t>(static_cast<int>(pick() % 9) - 4);
      start.direction = static_cast<std::int16_t>(pick() % 6);
      std::memcpy(before.data(), surface::activePixels, cells);
      const RandomState random = SaveRandomState();
      SteppedBug stepped[2];
      Bug after[2];
      for (const bool vector : {false, true}) {
        std::memcpy(surface::activePixels, before.data(), cells);
        ASSERT_TRUE(LoadRandomState(random));
        Bug bug = start;
        TurnLimits limits{};
        std::uint32_t position = SaveRandomState().position;
        const drawing::SquareScreen screen = drawing::CurrentScreen();
        stepped[vector] = vector ? StepBug<true>(bug, limits, position, screen, PageStepsOf(screen), maxX, maxY)
                                 : StepBug<false>(bug, limits, position, screen, PageStepsOf(screen), maxX, maxY);
        after[vector] = bug;
        std::memcpy(pages[vector].data(), surface::activePixels, cells);
      }
      ASSERT_TRUE(SameBug(after[1], after[0])) << "trial " << trial;
      ASSERT_EQ(stepped[1].emptyChange, stepped[0].emptyChange) << "trial " << trial;
      ASSERT_EQ(stepped[1].energy, stepped[0].energy) << "trial " << trial;
      ASSERT_EQ(stepped[1].age, stepped[0].age) << "trial " << trial;
      ASSERT_EQ(std::memcmp(pages[1].data(), pages[0].data(), cells), 0) << "trial " << trial;
    }
  }
}

}  // namespace

namespace {

// What a loaded world needs: the kept counts and limits made anew from the
// table and the pages, whatever they held before.
TEST(FastForms, RebuildDerivedStateMakesTheKeptStateAnewFromTableAndPages) {
  ASSERT_TRUE(StartWorld(TestWorld(kVga, 6, 40)));
  for (int t = 0; t < 200; ++t) SimulationTick(bugs, population, maxX, maxY);
  *surface::activeEmpty = 12345;
  for (TurnLimits& limits : turnLimits) limits = TurnLimits{};
  RebuildDerivedState();
  EXPECT_EQ(EmptyPixelCount(), CountColour(0));
  for (int slot = 1; slot <= population; ++slot) {
    double p[6];
    TurnProbabilities(bugs[slot], p);
    double c = 0.0;
    for (int k = 0; k < 5; ++k) {
      c = c + p[k];
      EXPECT_EQ(turnLimits[slot].below[k], RealDrawsBelow(c)) << "slot " << slot << ", turn " << k;
    }
    EXPECT_NE(turnLimits[slot].genes, 0u);
  }
}

}  // namespace
