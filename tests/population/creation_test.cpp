// Creating bugs: the ranges of the starting values, the nine draws in their
// order, and the initial population of the set-up.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <utility>

#include "bacteria/seeding.h"
#include "core/globals.h"
#include "core/random.h"
#include "platform/video.h"
#include "core/bug.h"
#include "population/creation.h"
#include "tests/support/draws.h"
#include "tests/support/world.h"

namespace {

TEST(CreateBug, StartingValuesLieInTheirRangesAndReachTheirEnds) {
  // Given a 640x350 screen, when many bugs are created, every value lies in its
  // range and both ends of every range occur.
  SeedRandom(17);
  int lowX = 1000, highX = 0, lowY = 1000, highY = 0, lowGene = 9, highGene = -9;
  bool direction[6] = {};
  for (int i = 0; i < 20000; ++i) {
    Bug bug;
    CreateBug(bug, 639, 349);
    ASSERT_TRUE(StandsOnVgaScreen(bug));
    direction[bug.direction] = true;
    for (std::int8_t gene : bug.genes) {
      ASSERT_GE(gene, -2);
      ASSERT_LE(gene, 2);
      lowGene = std::min<int>(lowGene, gene);
      highGene = std::max<int>(highGene, gene);
    }
    ASSERT_EQ(bug.age, 0);
    ASSERT_EQ(bug.energy, 500);
    ASSERT_EQ(bug.generation, 1);
    lowX = std::min<int>(lowX, bug.x);
    highX = std::max<int>(highX, bug.x);
    lowY = std::min<int>(lowY, bug.y);
    highY = std::max<int>(highY, bug.y);
  }
  EXPECT_EQ(lowX, 1);
  EXPECT_EQ(highX, 638);
  EXPECT_EQ(lowY, 1);
  EXPECT_EQ(highY, 348);
  EXPECT_EQ(lowGene, -2);
  EXPECT_EQ(highGene, 2);
  for (int d = 0; d < 6; ++d) EXPECT_TRUE(direction[d]) << d;
}

TEST(CreateBug, TakesNineDrawsInTheOrderColumnRowHeadingGenes) {
  for (std::uint32_t seed : {1u, 2u, 99u, 4294967295u}) {
    for (const auto& screen : {std::pair<std::int16_t, std::int16_t>{639, 349}, {319, 199}, {719, 347}}) {
      SeedRandom(seed);
      Bug bug;
      CreateBug(bug, screen.first, screen.second);
      ReferenceRandom twin(seed);
      EXPECT_TRUE(SameBug(ExpectedCreatedBug(twin, screen.first, screen.second), bug)) << seed;
      EXPECT_TRUE(DrawsTaken(seed, 9)) << seed;
    }
  }
}

TEST(CreateBug, OverwritesEveryFieldOfAUsedSlot) {
  Bug used;
  std::memset(&used, 0x5a, sizeof used);
  used.genes[0] = 127;
  used.genes[5] = -128;
  used.energy = -1;
  used.generation = 300;
  SeedRandom(5);
  CreateBug(used, 639, 349);

  Bug fresh{};
  SeedRandom(5);
  CreateBug(fresh, 639, 349);
  EXPECT_TRUE(SameBug(fresh, used));
}

// Fills every slot with a marker, then runs the set-up's creation for `count` bugs.
[[nodiscard]] ::testing::AssertionResult PopulateWithMarkedSlots(std::uint8_t count, Bug& marker) {
  if (::testing::AssertionResult entered = EnterWorld(kVga, 8); !entered) return entered;
  std::memset(&marker, 0, sizeof marker);
  marker.x = -7;
  marker.generation = -7;
  for (Bug& slot : bugs) slot = marker;
  population = count;
  CreateInitialPopulation(bugs, population, maxX, maxY);
  SeedBacteria(maxX, maxY);
  return ::testing::AssertionSuccess();
}

TEST(InitialPopulation, FillsExactlyTheSlotsOfTheInitialCountInOrder) {
  for (std::uint8_t count : {1, 100}) {
    Bug marker;
    ASSERT_TRUE(PopulateWithMarkedSlots(count, marker));
    ReferenceRandom twin(8);
    for (int i = 1; i <= count; ++i) EXPECT_TRUE(SameBug(ExpectedCreatedBug(twin, 639, 349), bugs[i])) << i;
    EXPECT_TRUE(SameBug(marker, bugs[0]));
    if (count < kMaxBugs) {
      EXPECT_TRUE(SameBug(marker, bugs[count + 1]));
    }
    EXPECT_EQ(population, count);
  }
}

TEST(InitialPopulation, TheBacteriaAreSeededWithTheDrawsAfterTheLastBug) {
  Bug marker;
  ASSERT_TRUE(PopulateWithMarkedSlots(3, marker));
  // The first seeding attempt on a blank screen always succeeds.
  ReferenceRandom twin(8);
  twin.Skip(27);
  const auto x = static_cast<std::int16_t>(twin.Int(640));
  const auto y = static_cast<std::int16_t>(twin.Int(350));
  EXPECT_EQ(GetPixel(x, y), foodColor);
  EXPECT_EQ(CountColour(foodColor), 639 * 349 / 10);
  EXPECT_EQ(CountColour(bugColor), 0);  // the bugs are not drawn yet
}

}  // namespace
