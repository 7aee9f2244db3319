// Turning and moving: RealPower, the turn probabilities the genes give, the
// strict running-sum test, the step table, the wrap at the edges, and the one
// draw that every move takes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "core/random.h"
#include "core/bug.h"
#include "core/real_power.h"
#include "population/movement.h"
#include "tests/support/draws.h"

namespace {

using Genes = std::int8_t[6];

Bug BugWith(const Genes& genes, std::int16_t x = 100, std::int16_t y = 100, std::int16_t direction = 0) {
  Bug bug{};
  bug.x = x;
  bug.y = y;
  bug.direction = direction;
  for (int k = 0; k < 6; ++k) bug.genes[k] = genes[k];
  bug.age = 321;
  bug.energy = 777;
  bug.generation = 9;
  return bug;
}

// One gene far above the rest makes its turn certain: the others weigh 2^-255
// of the total, and no draw of 2^-32 or more falls below that.
Bug CertainTurn(int turn, std::int16_t x, std::int16_t y, std::int16_t direction) {
  Genes genes = {-128, -128, -128, -128, -128, -128};
  genes[turn] = 127;
  return BugWith(genes, x, y, direction);
}

// Seeds so that the next draw is not 0, the one draw below a certain turn's
// tiny lower sums.
void SeedForCertainTurn() { SeedRandom(1); }

TEST(RealPower, MultipliesOrDividesOneStepAtATimeFromOne) {
  struct Case {
    double base;
    std::int16_t exponent;
    double expected;
  };
  const Case cases[] = {
      {2.0, 3, 8.0},           {2.0, -3, 0.125},          {2.0, 0, 1.0},
      {0.0, 0, 1.0},           {1.1, 0, 1.0},             {-5.0, 0, 1.0},
      {2.0, 127, std::ldexp(1.0, 127)}, {2.0, -128, std::ldexp(1.0, -128)},
      {1.1, 1, 1.1},           {1.1, 2, 1.1 * 1.1},       {1.1, 3, 1.1 * 1.1 * 1.1},
      {1.1, -1, 1.0 / 1.1},    {1.1, -2, 1.0 / 1.1 / 1.1}, {-2.0, 3, -8.0},
  };
  for (const Case& c : cases) EXPECT_EQ(RealPower(c.base, c.exponent), c.expected) << c.base << "^" << c.exponent;
}

TEST(TurnProbabilities, AreTheGeneWeightsOverTheirSum) {
  struct Case {
    Genes genes;
    double expected[6];
  };
  const Case cases[] = {
      {{0, 0, 0, 0, 0, 0}, {1 / 6.0, 1 / 6.0, 1 / 6.0, 1 / 6.0, 1 / 6.0, 1 / 6.0}},
      {{2, 2, 2, 2, 2, 2}, {1 / 6.0, 1 / 6.0, 1 / 6.0, 1 / 6.0, 1 / 6.0, 1 / 6.0}},
      {{127, 127, 127, 127, 127, 127}, {1 / 6.0, 1 / 6.0, 1 / 6.0, 1 / 6.0, 1 / 6.0, 1 / 6.0}},
      {{-128, -128, -128, -128, -128, -128}, {1 / 6.0, 1 / 6.0, 1 / 6.0, 1 / 6.0, 1 / 6.0, 1 / 6.0}},
      {{10, 0, 0, 0, 0, 0}, {1024 / 1029.0, 1 / 1029.0, 1 / 1029.0, 1 / 1029.0, 1 / 1029.0, 1 / 1029.0}},
      {{2, 0, 0, -2, 0, 0}, {16 / 33.0, 4 / 33.0, 4 / 33.0, 1 / 33.0, 4 / 33.0, 4 / 33.0}},
      {{-2, -1, 0, 1, 2, 0}, {0.25 / 8.75, 0.5 / 8.75, 1 / 8.75, 2 / 8.75, 4 / 8.75, 1 / 8.75}},
  };
  for (const Case& c : cases) {
    double p[6];
    TurnProbabilities(BugWith(c.genes), p);
    for (int k = 0; k < 6; ++k) EXPECT_DOUBLE_EQ(p[k], c.expected[k]) << "gene " << int(c.genes[0]) << ", turn " << k;
  }
}

// Where the turn is decided by exact thresholds, checked against many draws:
// weights scaled to whole numbers, the test compares output * total with
// running weight * 2^32 in integers.
TEST(MoveBug, TurnsFollowTheRunningSumsOfTheWeights) {
  struct Case {
    Genes genes;
    std::uint64_t weight[6];  // 2^(gene + 2), so that every weight is whole
  };
  const Case cases[] = {
      {{0, 0, 0, 0, 0, 0}, {4, 4, 4, 4, 4, 4}},
      {{-2, -2, -2, -2, -2, -2}, {1, 1, 1, 1, 1, 1}},
      {{10, 0, 0, 0, 0, 0}, {4096, 4, 4, 4, 4, 4}},
      {{2, 0, 0, -2, 0, 0}, {16, 4, 4, 1, 4, 4}},
      {{-2, -1, 0, 1, 2, 0}, {1, 2, 4, 8, 16, 4}},
      {{0, 0, 0, 0, 0, 12}, {4, 4, 4, 4, 4, 16384}},
  };
  for (const Case& c : cases) {
    std::uint64_t total = 0;
    for (std::uint64_t w : c.weight) total += w;
    int seen[6] = {};
    SeedRandom(2024);
    ReferenceRandom twin(2024);
    for (int i = 0; i < 6000; ++i) {
      const std::int16_t heading = static_cast<std::int16_t>(i % 6);
      Bug bug = BugWith(c.genes, 100, 100, heading);
      MoveBug(bug, 639, 349);
      const std::uint64_t output = twin.Output();
      int turn = 0;
      std::uint64_t running = c.weight[0];
      while (turn < 5 && output * total >= running << 32) running += c.weight[++turn];
      ASSERT_EQ(bug.direction, (heading + turn) % 6) << "gene " << int(c.genes[0]) << ", draw " << i;
      ++seen[turn];
    }
    // Equal genes make every turn about as likely as the others.
    if (c.weight[0] == c.weight[5] && c.weight[0] == c.weight[3]) {
      for (int k = 0; k < 6; ++k) EXPECT_NEAR(seen[k], 1000, 150) << k;
    }
  }
}

// Seed 127824 gives 0x80000000 as its 1949th output: a draw of exactly 0.5.
void SeedForADrawOfOneHalf() {
  SeedRandom(127824);
  for (int i = 0; i < 1948; ++i) RandomInt(1);
}

TEST(MoveBug, ADrawEqualToARunningSumTakesTheNextTurn) {
  SeedForADrawOfOneHalf();
  ASSERT_EQ(RandomReal(), 0.5);
  // Weights whose sum is a power of two make the running sums exact; in each
  // row the sum c[k] is exactly 0.5, so the draw of 0.5 fails "r < c[k]".
  struct Case {
    Genes genes;
    int turn;
  };
  const Case cases[] = {
      {{2, 0, 0, 0, -1, -1}, 1},   // c = 4/8, ...
      {{1, 1, 0, 0, 0, 0}, 2},     // c = 2/8, 4/8, ...
      {{1, 0, 0, 1, 0, 0}, 3},     // c = 2/8, 3/8, 4/8, ...
      {{0, 0, 0, 0, 1, 1}, 4},     // c = 1/8, 2/8, 3/8, 4/8, ...
      {{-1, -1, 0, 0, 0, 2}, 5},   // c[5] = 4/8: at or above c[5] is turn 5
      {{2, 0, 0, -2, 0, 0}, 1},    // 0.5 lies between 16/33 and 20/33
  };
  for (const Case& c : cases) {
    SeedForADrawOfOneHalf();
    Bug bug = BugWith(c.genes, 100, 100, 5);
    MoveBug(bug, 639, 349);
    EXPECT_EQ(bug.direction, (5 + c.turn) % 6) << "expected turn " << c.turn << " for gene 1 = " << int(c.genes[0]);
  }
}

TEST(MoveBug, TheLargestDrawTakesTheLastTurn) {
  // Seed 2799369 gives 0xffffffff as its 704th output, the largest draw.
  const Genes genes[] = {{0, 0, 0, 0, 0, 0}, {10, 0, 0, 0, 0, 0}, {2, 2, 2, 2, 2, -2}, {-1, 2, 0, 1, -2, 0}};
  for (const Genes& g : genes) {
    SeedRandom(2799369);
    for (int i = 0; i < 703; ++i) RandomInt(1);
    Bug bug = BugWith(g, 100, 100, 2);
    MoveBug(bug, 639, 349);
    EXPECT_EQ(bug.direction, (2 + 5) % 6) << int(g[0]);
  }
}

TEST(MoveBug, EveryHeadingAndTurnGivesTheHeadingsStep) {
  struct Step {
    int dx, dy;
  };
  const Step steps[6] = {{0, 2}, {2, 1}, {2, -1}, {0, -2}, {-2, -1}, {-2, 1}};
  for (std::int16_t heading = 0; heading < 6; ++heading)
    for (int turn = 0; turn < 6; ++turn) {
      SeedForCertainTurn();
      Bug bug = CertainTurn(turn, 100, 200, heading);
      MoveBug(bug, 639, 349);
      const int now = (heading + turn) % 6;
      EXPECT_EQ(bug.direction, now) << heading << "+" << turn;
      EXPECT_EQ(bug.x, 100 + steps[now].dx) << heading << "+" << turn;
      EXPECT_EQ(bug.y, 200 + steps[now].dy) << heading << "+" << turn;
    }
}

TEST(MoveBug, WrapsToTheOppositeSideDroppingTheOvershoot) {
  struct Case {
    std::int16_t x, y, heading;
    std::int16_t toX, toY;
  };
  const Case cases[] = {
      {638, 100, 1, 1, 101},    // 640 is past the right edge
      {637, 100, 1, 1, 101},    // 639 equals maxX and wraps too
      {636, 100, 1, 638, 101},  // 638 is the last column a body fits in
      {2, 100, 4, 638, 99},     // 0 wraps
      {1, 100, 4, 638, 99},     // -1 wraps to the same column
      {3, 100, 5, 1, 101},      // 1 stays
      {100, 348, 1, 102, 1},    // a row step of +1 from maxY-1 wraps
      {100, 347, 0, 100, 1},    // 349 equals maxY
      {100, 348, 0, 100, 1},    // 350
      {100, 346, 0, 100, 348},  // 348 stays
      {100, 1, 2, 102, 348},    // a row step of -1 from 1 wraps
      {100, 2, 3, 100, 348},    // 0
      {100, 1, 3, 100, 348},    // -1
      {100, 3, 3, 100, 1},      // 1 stays
      {638, 348, 1, 1, 1},      // a corner: both wrap
      {1, 1, 4, 638, 348},      // the opposite corner
  };
  for (const Case& c : cases) {
    SeedForCertainTurn();
    Bug bug = CertainTurn(0, c.x, c.y, c.heading);
    MoveBug(bug, 639, 349);
    EXPECT_EQ(bug.x, c.toX) << c.x << "," << c.y << " heading " << c.heading;
    EXPECT_EQ(bug.y, c.toY) << c.x << "," << c.y << " heading " << c.heading;
  }
}

TEST(MoveBug, WrapsAtTheEdgesOfTheScreenItIsGiven) {
  // 320x200: maxX 319, maxY 199.
  SeedForCertainTurn();
  Bug right = CertainTurn(0, 318, 198, 1);
  MoveBug(right, 319, 199);
  EXPECT_EQ(right.x, 1);
  EXPECT_EQ(right.y, 1);
  SeedForCertainTurn();
  Bug left = CertainTurn(0, 1, 1, 4);
  MoveBug(left, 319, 199);
  EXPECT_EQ(left.x, 318);
  EXPECT_EQ(left.y, 198);
}

TEST(MoveBug, KeepsTheBodyOnTheScreenAndTheHeadingInRange) {
  SeedRandom(77);
  ReferenceRandom placement(78);
  for (int i = 0; i < 20000; ++i) {
    Genes genes;
    for (std::int8_t& g : genes) g = static_cast<std::int8_t>(placement.Int(9) - 4);
    Bug bug = BugWith(genes, static_cast<std::int16_t>(placement.Int(638) + 1),
                      static_cast<std::int16_t>(placement.Int(348) + 1), static_cast<std::int16_t>(placement.Int(6)));
    const Bug before = bug;
    MoveBug(bug, 639, 349);
    ASSERT_TRUE(StandsOnVgaScreen(bug));
    // Headings 0 and 3 keep the column; every heading changes the row.
    if (bug.direction == 0 || bug.direction == 3) {
      ASSERT_EQ(bug.x, before.x);
    }
    ASSERT_NE(bug.y, before.y);
  }
}

TEST(MoveBug, TakesOneDrawAndChangesOnlyHeadingAndPosition) {
  const Genes genes[] = {{0, 0, 0, 0, 0, 0},       {2, -2, 1, -1, 0, 2},        {10, 0, 0, 0, 0, 0},
                         {127, 127, 127, 127, 127, 127}, {-128, -128, -128, -128, -128, -128},
                         {127, -128, 0, 5, -60, 90}};
  std::uint32_t seed = 300;
  for (const Genes& g : genes) {
    SeedRandom(++seed);
    Bug bug = BugWith(g, 50, 60, 4);
    const Bug before = bug;
    MoveBug(bug, 639, 349);
    EXPECT_TRUE(DrawsTaken(seed, 1)) << int(g[0]);
    Bug expected = before;
    expected.x = bug.x;
    expected.y = bug.y;
    expected.direction = bug.direction;
    EXPECT_TRUE(SameBug(expected, bug));
  }
}

}  // namespace
