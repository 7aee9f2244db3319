// Feeding, drawing and erasing: energy from the food under a body, the cap,
// the starving colour chosen pixel by pixel, the first drawing of the whole
// table, and squares that overlap.
#include <gtest/gtest.h>

#include "core/globals.h"
#include "platform/video.h"
#include "core/bug.h"
#include "population/drawing.h"
#include "tests/support/world.h"

namespace {

constexpr std::int16_t kStarving = 4;

// The footprint in visiting order: row by row from the top, left to right.
constexpr int kVisit[9][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {0, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}};

void PutAt(const Bug& bug, int visit, std::int16_t colour) {
  PutPixel(static_cast<std::int16_t>(bug.x + kVisit[visit][0]), static_cast<std::int16_t>(bug.y + kVisit[visit][1]),
           colour);
}
std::int16_t ColourAt(const Bug& bug, int visit) {
  return GetPixel(static_cast<std::int16_t>(bug.x + kVisit[visit][0]),
                  static_cast<std::int16_t>(bug.y + kVisit[visit][1]));
}

class Drawing : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(EnterWorld(kVga));
    ASSERT_NE(foodColor, bugColor);
  }
  // Food on the ring around a square at (x, y), which nothing here may touch.
  void RingOfFood(std::int16_t x, std::int16_t y) {
    for (int dy = -2; dy <= 2; ++dy)
      for (int dx = -2; dx <= 2; ++dx)
        if (dx < -1 || dx > 1 || dy < -1 || dy > 1)
          PutPixel(static_cast<std::int16_t>(x + dx), static_cast<std::int16_t>(y + dy), foodColor);
  }
};

TEST_F(Drawing, EachBacteriumUnderTheBodyIsWorthForty) {
  for (int food = 0; food <= 9; ++food) {
    ASSERT_TRUE(EnterWorld(kVga));
    Bug bug = MakeBug(50, 50, 500);
    RingOfFood(bug.x, bug.y);
    for (int v = 0; v < food; ++v) PutAt(bug, (v * 4) % 9, foodColor);  // scattered over the square
    FeedAndDrawBug(bug);
    EXPECT_EQ(bug.energy, 500 + 40 * food) << food;
    for (int v = 0; v < 9; ++v) EXPECT_EQ(ColourAt(bug, v), bugColor) << food << " visit " << v;
    EXPECT_EQ(CountColour(foodColor), 16) << "the ring around the body is untouched";
    EXPECT_EQ(CountColour(bugColor), 9);
  }
}

TEST_F(Drawing, EnergyIsHeldAtFifteenHundred) {
  struct Case {
    std::int16_t energy;
    int food;
    std::int16_t expected;
  };
  const Case cases[] = {{1480, 2, 1500}, {1480, 1, 1500}, {1500, 1, 1500}, {1500, 9, 1500}, {1461, 1, 1500},
                        {1459, 1, 1499}, {1499, 0, 1499}, {1200, 9, 1500}, {1140, 9, 1500}, {1139, 9, 1499}};
  for (const Case& c : cases) {
    ASSERT_TRUE(EnterWorld(kVga));
    Bug bug = MakeBug(50, 50, c.energy);
    for (int v = 0; v < c.food; ++v) PutAt(bug, v, foodColor);
    FeedAndDrawBug(bug);
    EXPECT_EQ(bug.energy, c.expected) << c.energy << " + " << c.food << " bacteria";
  }
}

TEST_F(Drawing, AStarvingBugIsPaintedInColourFourUntilItFindsFood) {
  // Energy 0 and the only bacterium at visit v: visits before it in colour 4,
  // from it on in the bug's colour. v = 9 stands for no food at all.
  for (int food = 0; food <= 9; ++food) {
    ASSERT_TRUE(EnterWorld(kVga));
    Bug bug = MakeBug(80, 90, 0);
    if (food < 9) PutAt(bug, food, foodColor);
    FeedAndDrawBug(bug);
    EXPECT_EQ(bug.energy, food < 9 ? 40 : 0) << food;
    for (int v = 0; v < 9; ++v) EXPECT_EQ(ColourAt(bug, v), v < food ? kStarving : bugColor) << food << " visit " << v;
  }
}

TEST_F(Drawing, OnlyEnergyOfExactlyZeroPaintsColourFour) {
  for (std::int16_t energy : {-1, -40, 1}) {
    ASSERT_TRUE(EnterWorld(kVga));
    Bug bug = MakeBug(80, 90, energy);
    FeedAndDrawBug(bug);
    EXPECT_EQ(bug.energy, energy);
    for (int v = 0; v < 9; ++v) EXPECT_EQ(ColourAt(bug, v), bugColor) << energy;
  }
}

TEST_F(Drawing, DrawAllBugsWithACountOfZeroDoesNothing) {
  BugTable table;
  table[1] = MakeBug(20, 20);
  PutAt(table[1], 4, foodColor);
  DrawAllBugs(table, 0);
  EXPECT_EQ(table[1].energy, 500);
  EXPECT_EQ(CountColour(foodColor), 1);
  EXPECT_EQ(EmptyPixelCount(), 640 * 350 - 1);
}

TEST_F(Drawing, DrawAllBugsPaintsAndFeedsSlotsOneToTheCountOnly) {
  BugTable table;
  table[0] = MakeBug(10, 10);
  table[1] = MakeBug(20, 20);
  table[2] = MakeBug(40, 40);
  table[3] = MakeBug(60, 60);
  for (int i = 0; i <= 3; ++i) {
    PutAt(table[i], 0, foodColor);
    PutAt(table[i], 8, foodColor);
  }
  DrawAllBugs(table, 2);
  EXPECT_EQ(table[1].energy, 580);
  EXPECT_EQ(table[2].energy, 580);
  EXPECT_EQ(table[0].energy, 500);
  EXPECT_EQ(table[3].energy, 500);
  EXPECT_EQ(CountColour(bugColor), 18);
  EXPECT_EQ(CountColour(foodColor), 4);
}

TEST_F(Drawing, OverlappingSquaresInDrawAllBugsShareNoBacterium) {
  // Columns 10..12 and 11..13 overlap; the bacterium at (12, 20) lies in both.
  BugTable table;
  table[1] = MakeBug(11, 20);
  table[2] = MakeBug(12, 20);
  PutPixel(12, 20, foodColor);
  DrawAllBugs(table, 2);
  EXPECT_EQ(table[1].energy, 540);
  EXPECT_EQ(table[2].energy, 500);
  EXPECT_EQ(CountColour(bugColor), 12);
}

TEST(DrawingOnTwoColours, AnotherBugsPixelsCountAsFood) {
  // On a two-colour screen food and bodies share one index.
  ASSERT_TRUE(EnterWorld(kHercMono));
  ASSERT_EQ(foodColor, bugColor);
  BugTable table;
  table[1] = MakeBug(10, 10);
  table[2] = MakeBug(12, 10);  // overlaps column 11 of the first
  table[3] = MakeBug(30, 10);
  PutPixel(30, 11, foodColor);
  DrawAllBugs(table, 3);
  EXPECT_EQ(table[1].energy, 500);
  EXPECT_EQ(table[2].energy, 500 + 3 * 40);
  EXPECT_EQ(table[3].energy, 540);
  EXPECT_EQ(CountColour(bugColor), 15 + 9);

  Bug walker = MakeBug(28, 10, 0);  // its right column is the third bug's left one
  FeedAndDrawBug(walker);
  EXPECT_EQ(walker.energy, 3 * 40);
  // Starving until visit 3 found the first of those pixels.
  EXPECT_EQ(GetPixel(27, 9), kStarving);
  EXPECT_EQ(GetPixel(28, 9), kStarving);
  EXPECT_EQ(GetPixel(29, 9), bugColor);
  EXPECT_EQ(GetPixel(27, 10), bugColor);
}

TEST_F(Drawing, EraseClearsTheWholeSquareAndLeavesAGapInAnOverlappingBug) {
  BugTable table;
  table[1] = MakeBug(30, 30);  // columns 29..31, rows 29..31
  table[2] = MakeBug(32, 31);  // columns 31..33, rows 30..32: two pixels shared
  DrawAllBugs(table, 2);
  PutPixel(28, 30, foodColor);  // next to the square, not under it
  ASSERT_EQ(CountColour(bugColor), 16);
  EraseBug(table[1]);
  for (int v = 0; v < 9; ++v) EXPECT_EQ(ColourAt(table[1], v), 0) << v;
  EXPECT_EQ(CountColour(bugColor), 7);
  EXPECT_EQ(GetPixel(32, 31), bugColor);
  EXPECT_EQ(GetPixel(28, 30), foodColor);
  EXPECT_EQ(EmptyPixelCount(), 640 * 350 - 8);
  EXPECT_EQ(table[1].energy, 500);
}

}  // namespace
