// Replenishment: how many bacteria a tick adds (the rate draw, the factor 1.1
// per bug, the hold at 32767), and where ReplenishBacteria puts them: three
// draws per attempt, the neighbour rule, and the limits of count and screen.
#include <gtest/gtest.h>

#include <functional>

#include "bacteria/replenish.h"
#include "core/globals.h"
#include "core/random.h"
#include "platform/video.h"
#include "core/bug.h"
#include "population/drawing.h"
#include "tests/support/draws.h"
#include "tests/support/world.h"

namespace {

TEST(ReplenishCount, GrowsByOnePointOneForEachBugBelowTheStandard) {
  struct Case {
    std::int16_t multiplier;
    int shortfall;  // standard - population
    std::int16_t count;
  };
  const Case cases[] = {
      {10, 0, 10},  {5, 1, 5},   {49, 1, 53},  {10, -1, 9},  {49, -1, 44},   {20, 10, 51},
      {20, -10, 7}, {1, -1, 0},  {49, -40, 1}, {49, -41, 0}, {1, 99, 12527},
      // Beyond 16 bits the count is held at the top.
      {49, 99, 32767}, {3, 98, 32767}, {3, 97, 31060}, {46, 69, 32767}, {46, 68, 30023},
  };
  for (const Case& c : cases) {
    replenishRate = 100;
    replenishMultiplier = c.multiplier;
    replenishStandard = static_cast<std::int16_t>(c.shortfall >= 0 ? 100 : 1);
    const auto bugsLeft = static_cast<std::uint8_t>(replenishStandard - c.shortfall);
    SeedRandom(3);
    EXPECT_EQ(ReplenishCount(bugsLeft), c.count) << c.multiplier << " x 1.1^" << c.shortfall;
    EXPECT_TRUE(DrawsTaken(3, 1));
  }
}

TEST(ReplenishCount, TheRateDrawIsMadeOnEveryCallAndDecidesWhetherAnyAreAdded) {
  replenishStandard = 40;
  replenishMultiplier = 10;
  for (std::int16_t rate : {1, 30, 100}) {
    replenishRate = rate;
    int replenished = 0;
    for (std::uint32_t seed = 1; seed <= 300; ++seed) {
      SeedRandom(seed);
      const std::int16_t count = ReplenishCount(40);
      ReferenceRandom twin(seed);
      EXPECT_EQ(count, twin.Int(100) < rate ? 10 : 0) << "rate " << rate << ", seed " << seed;
      EXPECT_TRUE(DrawsTaken(seed, 1));
      replenished += count > 0;
    }
    const int expectedNear = 3 * rate;
    EXPECT_NEAR(replenished, expectedNear, rate == 100 ? 0 : 30) << "rate " << rate;
  }
}

TEST(ReplenishCount, AMultiplierOfOneAboveTheStandardAddsNothing) {
  replenishRate = 100;
  replenishMultiplier = 1;
  replenishStandard = 1;
  for (int bugsLeft : {2, 50, 100})
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
      SeedRandom(seed);
      EXPECT_EQ(ReplenishCount(static_cast<std::uint8_t>(bugsLeft)), 0) << bugsLeft;
    }
}

// The first attempt, counted from 1, among the twin's (column, row, real)
// triples that satisfies `wanted`.
struct Attempt {
  long number;
  std::int16_t x, y;
  double real;
};
Attempt FirstAttempt(ReferenceRandom& twin, const std::function<bool(const Attempt&)>& wanted) {
  for (long n = 1;; ++n) {
    Attempt a{n, 0, 0, 0.0};
    a.x = static_cast<std::int16_t>(twin.Int(maxX + 1));
    a.y = static_cast<std::int16_t>(twin.Int(maxY + 1));
    a.real = twin.Real();
    if (wanted(a)) return a;
  }
}

// A screen full of something that is neither empty nor food, but for the holes.
void FillOccupied() {
  for (int y = 0; y <= maxY; ++y)
    for (int x = 0; x <= maxX; ++x) PutPixel(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), bugColor);
}

class Replenish : public ::testing::Test {
 protected:
  void SetUp() override {
    EnterWorld(kCga);  // 64000 pixels keep searches for one hole short
    ASSERT_NE(foodColor, bugColor);
  }
};

TEST_F(Replenish, ACountOfZeroOrLessDrawsNothingAndPlacesNothing) {
  PutPixel(10, 10, foodColor);
  for (std::int16_t count : {0, -1, -32768}) {
    SeedRandom(9);
    ReplenishBacteria(count);
    EXPECT_TRUE(DrawsTaken(9, 0)) << count;
    EXPECT_EQ(EmptyPixelCount(), 320 * 200 - 1) << count;
  }
}

TEST_F(Replenish, EveryAttemptTakesThreeDrawsAlsoOnOccupiedSpotsAndADiagonalNeighbourIsEnough) {
  // One hole whose only food lies diagonally next to it, on the screen's
  // edges too. The first attempt that hits the hole settles there, and it does
  // so on a real draw below 0.9, so the neighbour rule accepted it.
  struct Case {
    std::int16_t x, y, foodX, foodY;
  };
  const Case cases[] = {{100, 100, 101, 101}, {100, 100, 99, 99}, {0, 0, 1, 1}, {319, 199, 318, 198}, {0, 199, 1, 198}};
  for (const Case& c : cases) {
    std::uint32_t seed = 0;
    Attempt hit{};
    do {
      ReferenceRandom twin(++seed);
      hit = FirstAttempt(twin, [&](const Attempt& a) { return a.x == c.x && a.y == c.y; });
    } while (hit.real >= 0.9);
    SetUp();
    FillOccupied();
    PutPixel(c.x, c.y, 0);
    PutPixel(c.foodX, c.foodY, foodColor);
    SeedRandom(seed);
    ReplenishBacteria(1);
    EXPECT_EQ(GetPixel(c.x, c.y), foodColor) << c.x << "," << c.y;
    EXPECT_TRUE(DrawsTaken(seed, 3 * hit.number)) << c.x << "," << c.y;
    EXPECT_GT(hit.number, 1000) << "many occupied spots were drawn first";
  }
}

TEST_F(Replenish, WithNoFoodAroundAnEmptySpotIsTakenOnlyOnARealDrawOfPointNineOrMore) {
  // A blank screen without food: every spot is empty, and the first attempt
  // whose real draw reaches 0.9 settles. The seed has a few refused attempts first.
  EnterWorld(kVga);
  std::uint32_t seed = 0;
  Attempt settled{};
  do {
    ReferenceRandom twin(++seed);
    settled = FirstAttempt(twin, [](const Attempt& a) { return a.real >= 0.9; });
  } while (settled.number < 4);
  SeedRandom(seed);
  ReplenishBacteria(1);
  EXPECT_EQ(GetPixel(settled.x, settled.y), foodColor);
  EXPECT_EQ(CountColour(foodColor), 1);
  EXPECT_TRUE(DrawsTaken(seed, 3 * settled.number));
}

TEST_F(Replenish, ABacteriumPlacedEarlierInTheCallCountsAsFood) {
  // A 2x2 hole on an occupied screen without food. The first bacterium needs a
  // real draw of 0.9; the second then settles on the next hit of the hole
  // whatever its draw, because the first touches every other pixel of it.
  auto inHole = [](const Attempt& a) { return a.x >= 200 && a.x <= 201 && a.y >= 50 && a.y <= 51; };
  std::uint32_t seed = 0;
  Attempt first{}, second{};
  do {
    ReferenceRandom twin(++seed);
    first = FirstAttempt(twin, [&](const Attempt& a) { return inHole(a) && a.real >= 0.9; });
    second = FirstAttempt(twin, [&](const Attempt& a) { return inHole(a) && (a.x != first.x || a.y != first.y); });
    second.number += first.number;
  } while (second.real >= 0.9);
  FillOccupied();
  for (std::int16_t y : {50, 51})
    for (std::int16_t x : {200, 201}) PutPixel(x, y, 0);
  SeedRandom(seed);
  ReplenishBacteria(2);
  EXPECT_EQ(GetPixel(first.x, first.y), foodColor);
  EXPECT_EQ(GetPixel(second.x, second.y), foodColor);
  EXPECT_EQ(EmptyPixelCount(), 2);
  EXPECT_TRUE(DrawsTaken(seed, 3 * second.number));
}

TEST_F(Replenish, AFullScreenEndsTheCallAtOnce) {
  FillOccupied();
  SeedRandom(4);
  ReplenishBacteria(5);
  EXPECT_TRUE(DrawsTaken(4, 0));

  // One hole among food: the first bacterium fills it, and the rest of the
  // call is dropped without another draw.
  for (int y = 0; y <= maxY; ++y)
    for (int x = 0; x <= maxX; ++x) PutPixel(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), foodColor);
  PutPixel(17, 33, 0);
  ReferenceRandom twin(4);
  const Attempt hit = FirstAttempt(twin, [](const Attempt& a) { return a.x == 17 && a.y == 33; });
  SeedRandom(4);
  ReplenishBacteria(3);
  EXPECT_EQ(EmptyPixelCount(), 0);
  EXPECT_TRUE(DrawsTaken(4, 3 * hit.number));
}

TEST(ReplenishOnTwoColours, BacteriaGatherAroundTheBugsBodies) {
  // Food and bodies share one colour, so a spot next to a body touches "food".
  // A seed is chosen whose bacterium settles next to a body on a draw below 0.9.
  EnterWorld(kHercMono);
  ASSERT_EQ(foodColor, bugColor);
  BugTable table;
  for (int i = 0; i < 100; ++i)
    table[i + 1] = MakeBug(static_cast<std::int16_t>(20 + 60 * (i % 10)), static_cast<std::int16_t>(20 + 30 * (i / 10)));
  DrawAllBugs(table, 100);
  auto touchesBody = [](std::int16_t x, std::int16_t y) {
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        if (GetPixel(static_cast<std::int16_t>(x + dx), static_cast<std::int16_t>(y + dy)) == bugColor) return true;
    return false;
  };
  std::uint32_t seed = 0;
  Attempt settled{};
  do {
    ReferenceRandom twin(++seed);
    settled = FirstAttempt(twin, [&](const Attempt& a) {
      return GetPixel(a.x, a.y) == 0 && (a.real >= 0.9 || touchesBody(a.x, a.y));
    });
  } while (settled.real >= 0.9);
  SeedRandom(seed);
  ReplenishBacteria(1);
  EXPECT_EQ(GetPixel(settled.x, settled.y), foodColor);
  EXPECT_TRUE(touchesBody(settled.x, settled.y));
  EXPECT_EQ(CountColour(bugColor), 100 * 9 + 1);
  EXPECT_TRUE(DrawsTaken(seed, 3 * settled.number));
}

}  // namespace
