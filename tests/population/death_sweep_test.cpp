// The death sweep: who is removed, the order of the survivors, the erasing of
// the dead, the refill of an emptied table and the restart that leaves it empty.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/globals.h"
#include "core/random.h"
#include "control/world.h"
#include "platform/video.h"
#include "core/bug.h"
#include "population/death_sweep.h"
#include "population/drawing.h"
#include "population/movement.h"
#include "tests/support/draws.h"
#include "tests/support/world.h"

namespace {

// Builds a small table of bugs with chosen energies, runs RemoveDeadBugs on it and checks the
// survivors, the counters, the screen and the random draws used. The table, the population, the
// counters and the turn limits are globals, so the fixture enters a world and sets known values
// before each test. Fill then writes the bugs from slot 1. Tests that look at pixels draw the bugs
// before the sweep, and those that count draws seed the generator just before it.
class DeathSweep : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(EnterWorld(kVga, 40));
    restartIfAllDie = false;
    // The counters start at distinct values other than 0 and 1, so one left alone can be told from
    // one set back. The 7 is the number of bugs a refill creates.
    newCreatureCount = 7;
    totalDied = 3;
    totalFissions = 11;
    currentGeneration = 6;
  }
  // Bugs 1..n with these energies, told apart by their columns 10, 20, ...
  void Fill(const std::vector<int>& energies) {
    // Slot 0 is not used, so the first energy goes to slot 1. The third bug, for example, stands
    // at column 30 with age 2. Callers must keep the list within the table's size, which is not
    // checked here.
    population = static_cast<std::uint8_t>(energies.size());
    for (std::size_t i = 0; i < energies.size(); ++i) {
      bugs[i + 1] = MakeBug(static_cast<std::int16_t>(10 * (i + 1)), 50, static_cast<std::int16_t>(energies[i]));
      bugs[i + 1].age = static_cast<std::int16_t>(i);
    }
  }
};

// Slot numbers count from 1: energies {-1, -1, 5} leave survivor 3, which the sweep moves to slot
// 1. An energy of exactly 0 survives.
struct SweepCase {
  std::vector<int> energies;
  std::vector<int> survivors;  // original slot numbers
};

// Joins the fixture to the parameter interface, so each case runs as a test of its own with
// SetUp's values in place.
class DeathSweepCases : public DeathSweep, public ::testing::WithParamInterface<SweepCase> {};

TEST_P(DeathSweepCases, RemovesTheBugsBelowZeroAndKeepsTheOrderOfTheRest) {
  const SweepCase& c = GetParam();
  Fill(c.energies);
  // The sweep closes the gaps within the table itself, so the original bugs have to be copied
  // first.
  std::vector<Bug> before(bugs + 1, bugs + 1 + c.energies.size());
  SeedRandom(40);
  RemoveDeadBugs(bugs, population);
  ASSERT_EQ(population, c.survivors.size());
  for (std::size_t i = 0; i < c.survivors.size(); ++i)
    EXPECT_TRUE(SameBug(before[c.survivors[i] - 1], bugs[i + 1])) << "slot " << i + 1;
  // SetUp's 3 plus the dead: the first case has seven bugs and four survivors, which makes 6.
  EXPECT_EQ(totalDied, 3 + static_cast<int>(c.energies.size() - c.survivors.size()));
  EXPECT_EQ(totalFissions, 11);
  EXPECT_EQ(currentGeneration, 6);
  EXPECT_TRUE(DrawsTaken(40, 0));
}

// Each case keeps at least one survivor. An emptied table would be refilled, which takes random
// draws and resets the counters checked above.
INSTANTIATE_TEST_SUITE_P(Cases, DeathSweepCases,
                         ::testing::Values(SweepCase{{5, -1, 0, -3, -2, 7, 1}, {1, 3, 6, 7}},
                                           SweepCase{{-1, -1, 5}, {3}},
                                           SweepCase{{4, 9, -1}, {1, 2}},  // the last slot: nothing moves
                                           SweepCase{{-1, 2, -32768, 3, -1}, {2, 4}},
                                           SweepCase{{0}, {1}},
                                           SweepCase{{3, 2, 1, 0}, {1, 2, 3, 4}},
                                           // Past the first four, alone and in the last few.
                                           SweepCase{{1, 2, 3, 4, 5, 6, -1, 8, 9}, {1, 2, 3, 4, 5, 6, 8, 9}},
                                           SweepCase{{1, 2, 3, 4, 5, 6, 7, 8, -7}, {1, 2, 3, 4, 5, 6, 7, 8}},
                                           SweepCase{{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
                                           SweepCase{{1, 2, 3, 4, -1, 32767, -32768, 8}, {1, 2, 3, 4, 6, 8}}));

TEST_F(DeathSweep, ErasesTheDeadIncludingPixelsOfALiveBugUnderThem) {
  Fill({500, -1, 500});
  bugs[2].x = 11;  // shares columns 10..11 with bug 1
  bugs[3].x = 100;
  DrawAllBugs(bugs, population);
  // A bug covers 3 by 3 pixels around its position. Bug 1 fills columns 9 to 11 and bug 2 columns
  // 10 to 12, so bug 2 adds just one column of 3. Erasing bug 2 clears its full square, columns 10
  // and 11 of bug 1 included.
  ASSERT_EQ(CountColour(bugColor), 9 + 3 + 9);
  RemoveDeadBugs(bugs, population);
  EXPECT_EQ(population, 2);
  EXPECT_EQ(CountColour(bugColor), 3 + 9);  // bug 1 keeps only its left column
  EXPECT_EQ(GetPixel(9, 50), bugColor);
  EXPECT_EQ(GetPixel(10, 50), 0);
}

// The limits kept per slot follow their bugs down the table, still made for their genes.
TEST_F(DeathSweep, TheTurnLimitsMoveWithTheirBugs) {
  Fill({500, -1, 500, -1, 500});
  for (int slot = 1; slot <= population; ++slot) {
    // Gives each bug a different gene set. With equal genes, limits left behind in the wrong slot
    // would still match.
    bugs[slot].genes[slot % 6] = static_cast<std::int8_t>(slot);
    movement::MakeTurnLimits(bugs[slot], turnLimits[slot]);
  }
  // Slots 2 and 4 die, so bug 3 moves to slot 2 and bug 5 to slot 3. Copies are needed because the
  // sweep overwrites these entries.
  const TurnLimits third = turnLimits[3], fifth = turnLimits[5];
  RemoveDeadBugs(bugs, population);
  ASSERT_EQ(population, 3);
  for (int slot = 1; slot <= population; ++slot)
    EXPECT_EQ(turnLimits[slot].genes, movement::GeneKey(bugs[slot])) << "slot " << slot;
  EXPECT_EQ(std::memcmp(&turnLimits[2], &third, sizeof third), 0);
  EXPECT_EQ(std::memcmp(&turnLimits[3], &fifth, sizeof fifth), 0);
}

TEST_F(DeathSweep, AnEmptiedTableIsRefilledAndTheCountersStartAgain) {
  Fill({-1, -5, -1});
  DrawAllBugs(bugs, population);
  SeedRandom(41);
  RemoveDeadBugs(bugs, population);
  ASSERT_EQ(population, 7);
  // A second generator with the same seed predicts the new bugs. Seven bugs at nine draws each
  // make 63 draws, so the refill must draw nothing else.
  ReferenceRandom twin(41);
  for (int i = 1; i <= 7; ++i) EXPECT_TRUE(SameBug(ExpectedCreatedBug(twin, 639, 349), bugs[i])) << i;
  EXPECT_TRUE(DrawsTaken(41, 7 * 9));
  // The deaths were counted, then the counter was set back.
  EXPECT_EQ(totalDied, 0);
  EXPECT_EQ(totalFissions, 0);
  EXPECT_EQ(currentGeneration, 1);
  // The new bugs are not drawn, and the dead are gone from the screen.
  EXPECT_EQ(EmptyPixelCount(), 640 * 350);
}

TEST_F(DeathSweep, WithARestartAnEmptiedTableStaysEmpty) {
  // With this flag set the sweep leaves the refill out: no draws are taken, and the counters keep
  // their values, with the two deaths added to 3 to make 5.
  restartIfAllDie = true;
  Fill({-1, -2});
  DrawAllBugs(bugs, population);
  SeedRandom(42);
  RemoveDeadBugs(bugs, population);
  EXPECT_EQ(population, 0);
  EXPECT_TRUE(DrawsTaken(42, 0));
  EXPECT_EQ(totalDied, 5);
  EXPECT_EQ(totalFissions, 11);
  EXPECT_EQ(currentGeneration, 6);
  EXPECT_EQ(EmptyPixelCount(), 640 * 350);
}

}  // namespace

namespace {

TEST_F(DeathSweep, CountsAnExtinctionWheneverItFindsEveryBugDead) {
  struct Case {
    const char* name;
    bool restart;
    std::vector<int> energies;
    std::int64_t extinctions;
  };
  const Case cases[] = {
      {"all dead, refilled", false, {-1, -5, -1}, 1},
      {"all dead, restart", true, {-1, -2}, 1},
      {"one survivor", false, {-1, 0, -3}, 0},
      {"none dead", true, {4, 9}, 0},
      {"an empty table has no one to lose", true, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restartIfAllDie = c.restart;
    // SetUp runs once for the whole loop, so each row sets the flag, this count and the table
    // again. Starting from 40 shows that the sweep adds to the count: a row with an extinction
    // ends at 41.
    extinctions = 40;
    Fill(c.energies);
    RemoveDeadBugs(bugs, population);
    EXPECT_EQ(extinctions, 40 + c.extinctions);
  }
}

TEST(Extinctions, AStartedWorldHasNoneYet) {
  // A leftover count from an earlier world, which StartWorld has to clear.
  extinctions = 12;
  ASSERT_TRUE(StartWorld(TestWorld(kCga, 3, 5)));
  EXPECT_EQ(extinctions, 0);
}

}  // namespace
