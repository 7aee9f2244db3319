// One tick of the world: metabolism, ageing and the fission rule, the draws of
// a fission in their order, where daughters go, the limit of 100 bugs, the
// counters, the ends of the 16- and 8-bit fields, and ticks that end in extinction.
#include <gtest/gtest.h>

#include "core/globals.h"
#include "core/random.h"
#include "control/world.h"
#include "platform/video.h"
#include "core/bug.h"
#include "population/drawing.h"
#include "population/tick.h"
#include "tests/support/draws.h"
#include "tests/support/world.h"

namespace {

class Tick : public ::testing::Test {
 protected:
  static constexpr std::uint32_t kSeed = 12;

  void SetUp() override {
    EnterWorld(kVga, kSeed);
    // Standard 1 and multiplier 1: with two bugs or more the count is 0, so the
    // blank screen stays free of food and a tick takes one draw for the rate.
    replenishStandard = 1;
    replenishMultiplier = 1;
    replenishRate = 100;
    restartIfAllDie = false;
    newCreatureCount = 5;
    ResetCounters();
    population = 0;
  }

  Bug& Add(std::int16_t x, std::int16_t y, std::int16_t energy = 500, std::int16_t age = 0) {
    Bug bug = MakeBug(x, y, energy);
    bug.age = age;
    const std::int8_t genes[6] = {1, -1, 2, 0, -2, 0};
    for (int k = 0; k < 6; ++k) bug.genes[k] = genes[k];
    bugs[++population] = bug;
    return bugs[population];
  }

  // Bugs on a grid far enough apart that no square touches another.
  void AddGrid(int count, std::int16_t energy, std::int16_t age) {
    for (int i = 0; i < count; ++i)
      Add(static_cast<std::int16_t>(30 + 55 * (i % 11)), static_cast<std::int16_t>(20 + 32 * (i / 11)), energy, age);
  }

  void RunTick() { SimulationTick(bugs, population); }
};

// Whether `to` stands one step of some heading away from `from`.
bool OneStepAway(const Bug& from, const Bug& to) {
  const int steps[6][2] = {{0, 2}, {2, 1}, {2, -1}, {0, -2}, {-2, -1}, {-2, 1}};
  for (const auto& s : steps)
    if (to.x == from.x + s[0] && to.y == from.y + s[1]) return true;
  return false;
}

TEST_F(Tick, ABugSplitsWhenOldAndFedEnoughAfterThisTicksBurnAndAgeing) {
  struct Case {
    std::int16_t energy, age;  // before the tick; the blank screen feeds nothing
    bool splits;
    std::int16_t energyAfter, ageAfter;  // of the parent
  };
  const Case cases[] = {
      {1000, 799, false, 999, 800},  {1001, 799, true, 500, 0},   {1002, 799, true, 500, 0},
      {1003, 799, true, 501, 0},     {1500, 799, true, 749, 0},   {1001, 798, false, 1000, 799},
      {1001, 5000, true, 500, 0},    {1500, 32767, false, 1499, -32768},
      {1500, -32768, false, 1499, -32767},
  };
  for (const Case& c : cases) {
    SetUp();
    Add(100, 100, c.energy, c.age);
    Add(400, 200);
    RunTick();
    const Bug& parent = bugs[1];
    EXPECT_EQ(parent.energy, c.energyAfter) << c.energy << "/" << c.age;
    EXPECT_EQ(parent.age, c.ageAfter) << c.energy << "/" << c.age;
    EXPECT_EQ(population, c.splits ? 3 : 2) << c.energy << "/" << c.age;
    EXPECT_EQ(totalFissions, c.splits ? 1 : 0);
    if (c.splits) {
      EXPECT_EQ(bugs[3].energy, c.energyAfter);
      EXPECT_EQ(bugs[3].age, 0);
    }
  }
}

TEST_F(Tick, AFissionTakesSixDrawsInOrderAfterTheParentsMove) {
  // Over a few seeds both signs and several genes come up.
  for (std::uint32_t seed = 100; seed < 112; ++seed) {
    SetUp();
    Add(100, 100, 1200, 799).generation = 4;
    Add(400, 200);
    const Bug start = bugs[1];
    SeedRandom(seed);
    RunTick();

    ReferenceRandom twin(seed);
    twin.Skip(2);  // the rate, the parent's move
    const int daughterHeading = twin.Int(6);
    const int daughterSign = twin.Real() < 0.5 ? 1 : -1;
    const int daughterGene = twin.Int(6);
    const int parentHeading = twin.Int(6);
    const int parentSign = twin.Real() < 0.5 ? 1 : -1;
    const int parentGene = twin.Int(6);
    EXPECT_TRUE(DrawsTaken(seed, 1 + 1 + 6 + 1)) << seed;  // and the second bug's move

    ASSERT_EQ(population, 3);
    const Bug& parent = bugs[1];
    const Bug& daughter = bugs[3];
    Bug expected = start;
    expected.x = parent.x;
    expected.y = parent.y;
    expected.age = 0;
    expected.energy = 1199 / 2;
    expected.generation = 5;
    expected.direction = static_cast<std::int16_t>(daughterHeading);
    expected.genes[daughterGene] = static_cast<std::int8_t>(expected.genes[daughterGene] + daughterSign);
    EXPECT_TRUE(SameBug(expected, daughter)) << seed;
    expected = start;
    expected.x = parent.x;
    expected.y = parent.y;
    expected.age = 0;
    expected.energy = 1199 / 2;
    expected.generation = 5;
    expected.direction = static_cast<std::int16_t>(parentHeading);
    expected.genes[parentGene] = static_cast<std::int8_t>(expected.genes[parentGene] + parentSign);
    EXPECT_TRUE(SameBug(expected, parent)) << seed;
    EXPECT_TRUE(OneStepAway(start, parent)) << seed;
    EXPECT_EQ(currentGeneration, 5);
  }
}

TEST_F(Tick, DaughtersFollowTheLastBugAndWaitForTheNextTick) {
  Add(100, 100, 1200, 900);
  Add(200, 100);
  Add(300, 100, 1100, 800);
  Add(400, 100);
  const Bug third = bugs[3];
  RunTick();
  ASSERT_EQ(population, 6);
  EXPECT_EQ(totalFissions, 2);
  // Each daughter stands on its parent's square and was neither moved nor aged.
  EXPECT_EQ(bugs[5].x, bugs[1].x);
  EXPECT_EQ(bugs[5].y, bugs[1].y);
  EXPECT_EQ(bugs[6].x, bugs[3].x);
  EXPECT_EQ(bugs[6].y, bugs[3].y);
  EXPECT_EQ(bugs[5].energy, 599);
  EXPECT_EQ(bugs[6].energy, 549);
  EXPECT_EQ(bugs[5].age, 0);
  EXPECT_EQ(bugs[6].age, 0);
  EXPECT_TRUE(OneStepAway(third, bugs[3]));
  EXPECT_EQ(CountColour(bugColor), 4 * 9);  // no square of their own yet
  EXPECT_EQ(bugs[2].age, 1);
  EXPECT_EQ(bugs[4].age, 1);

  const Bug daughter = bugs[5];
  RunTick();
  EXPECT_EQ(population, 6);
  EXPECT_EQ(bugs[5].age, 1);
  EXPECT_EQ(bugs[5].energy, 598);
  EXPECT_TRUE(OneStepAway(daughter, bugs[5]));
}

TEST_F(Tick, NoBugSplitsOnceTheNewCountReachesOneHundred) {
  AddGrid(99, 1500, 799);
  SeedRandom(kSeed);
  RunTick();
  EXPECT_EQ(population, 100);
  EXPECT_EQ(totalFissions, 1);
  // The second bug qualified too; it keeps its age and energy for a later tick.
  EXPECT_EQ(bugs[1].age, 0);
  EXPECT_EQ(bugs[2].age, 800);
  EXPECT_EQ(bugs[2].energy, 1499);
  EXPECT_EQ(bugs[99].age, 800);
  EXPECT_TRUE(DrawsTaken(kSeed, 1 + 99 + 6));
}

TEST_F(Tick, ATickThatStartsWithOneHundredBugsHasNoFission) {
  AddGrid(100, 1500, 900);
  SeedRandom(kSeed);
  RunTick();
  EXPECT_EQ(population, 100);
  EXPECT_EQ(totalFissions, 0);
  for (int i = 1; i <= 100; ++i) EXPECT_EQ(bugs[i].age, 901) << i;
  EXPECT_TRUE(DrawsTaken(kSeed, 1 + 100));
}

TEST_F(Tick, CurrentGenerationIsRaisedByFissionsAndNeverLowered) {
  struct Case {
    std::int16_t parent, before, after;
  };
  const Case cases[] = {{7, 3, 8}, {9, 9, 10}, {9, 10, 10}, {2, 10, 10}, {32767, 5, 5}};
  for (const Case& c : cases) {
    SetUp();
    Add(100, 100, 1200, 800).generation = c.parent;
    Add(400, 200);
    currentGeneration = c.before;
    RunTick();
    ASSERT_EQ(population, 3);
    EXPECT_EQ(bugs[1].generation, static_cast<std::int16_t>(c.parent + 1)) << c.parent;
    EXPECT_EQ(bugs[3].generation, static_cast<std::int16_t>(c.parent + 1)) << c.parent;
    EXPECT_EQ(currentGeneration, c.after) << c.parent << " over " << c.before;
  }
}

TEST_F(Tick, AMutationWrapsAtTheEndsOfTheEightBitGene) {
  // 127 + 1 gives -128 and -128 - 1 gives 127. Seeds are chosen whose two
  // mutations both go the way that crosses the end.
  for (int end : {127, -128}) {
    const int sign = end == 127 ? 1 : -1;
    for (std::uint32_t seed = 1, found = 0; found < 3; ++seed) {
      ReferenceRandom twin(seed);
      twin.Skip(3);  // the rate, the move, the daughter's heading
      const bool daughterUp = twin.Real() < 0.5;
      const int daughterGene = twin.Int(6);
      twin.Skip(1);
      const bool parentUp = twin.Real() < 0.5;
      const int parentGene = twin.Int(6);
      if (daughterUp != (sign > 0) || parentUp != (sign > 0)) continue;
      ++found;

      SetUp();
      Bug& parent = Add(100, 100, 1200, 800);
      for (std::int8_t& g : parent.genes) g = static_cast<std::int8_t>(end);
      Add(400, 200);
      SeedRandom(seed);
      RunTick();
      ASSERT_EQ(population, 3);
      for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(bugs[3].genes[k], k == daughterGene ? -end - 1 : end) << seed << " gene " << k;
        EXPECT_EQ(bugs[1].genes[k], k == parentGene ? -end - 1 : end) << seed << " gene " << k;
      }
    }
  }
}

TEST_F(Tick, AStarvingBugIsPaintedInColourFourAndGoesAtTheNextSweep) {
  Add(100, 100, 0);
  Add(300, 100);
  Add(500, 100);
  RunTick();
  EXPECT_EQ(bugs[1].energy, -1);
  EXPECT_EQ(CountColour(4), 9);
  RunTick();
  EXPECT_EQ(population, 2);
  EXPECT_EQ(totalDied, 1);
  EXPECT_EQ(CountColour(4), 0);
  EXPECT_EQ(bugs[1].energy, 498);  // the bug that was in slot 2
}

TEST_F(Tick, ExtinctionWithARestartEndsTheTickWithoutADraw) {
  restartIfAllDie = true;
  replenishStandard = 100;  // would add many bacteria if asked
  replenishMultiplier = 49;
  Add(100, 100, -1);
  Add(300, 100, -3);
  DrawAllBugs(bugs, population);
  SeedRandom(kSeed);
  RunTick();
  EXPECT_EQ(population, 0);
  EXPECT_EQ(totalDied, 2);
  EXPECT_TRUE(DrawsTaken(kSeed, 0));
  EXPECT_EQ(EmptyPixelCount(), 640 * 350);
}

TEST_F(Tick, ExtinctionWithoutARestartGoesOnWithTheNewBugsInTheSameTick) {
  Add(100, 100, -1);
  Add(300, 100, -1);
  totalFissions = 4;
  SeedRandom(kSeed);
  RunTick();
  ASSERT_EQ(population, 5);
  ReferenceRandom twin(kSeed);
  for (int i = 1; i <= 5; ++i) {
    const Bug created = ExpectedCreatedBug(twin, maxX, maxY);
    for (int k = 0; k < 6; ++k) EXPECT_EQ(bugs[i].genes[k], created.genes[k]) << i;
    EXPECT_EQ(bugs[i].age, 1) << i;
    EXPECT_EQ(bugs[i].energy, 499) << i;
    EXPECT_EQ(GetPixel(bugs[i].x, bugs[i].y), bugColor) << i;
  }
  EXPECT_TRUE(DrawsTaken(kSeed, 5 * 9 + 1 + 5));
  EXPECT_EQ(totalDied, 0);
  EXPECT_EQ(totalFissions, 0);
}

TEST_F(Tick, TheReplenishCountSeesThePopulationAfterTheSweep) {
  // Standard 2 and multiplier 10: two bugs left give 10 bacteria, three 9.
  replenishStandard = 2;
  replenishMultiplier = 10;
  Add(5, 5);
  Add(630, 340, -1);
  Add(5, 340);
  RunTick();
  EXPECT_EQ(population, 2);
  EXPECT_EQ(CountColour(foodColor), 10);
}

}  // namespace
