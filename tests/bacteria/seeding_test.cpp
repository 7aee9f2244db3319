// Seeding: one bacterium for every ten of maxX * maxY on the blank screen, two
// draws per attempt, column first, a fresh pair when the spot is taken.
#include <gtest/gtest.h>

#include <vector>

#include "bacteria/seeding.h"
#include "core/globals.h"
#include "platform/video.h"
#include "tests/support/draws.h"
#include "tests/support/world.h"

namespace {

TEST(SeedBacteria, PutsATenthOfTheProductOfTheLargestColumnAndRow) {
  struct Case {
    std::int16_t driver;
    int width, height, count;
  };
  const Case cases[] = {{kVga, 640, 350, 22301}, {kCga, 320, 200, 6348}, {kHercMono, 720, 348, 24949}};
  for (const Case& c : cases) {
    ASSERT_TRUE(EnterWorld(c.driver, 21));
    ASSERT_EQ(maxX + 1, c.width);
    ASSERT_EQ(maxY + 1, c.height);
    SeedBacteria(maxX, maxY);
    EXPECT_EQ(CountColour(foodColor), c.count) << c.width << "x" << c.height;
    EXPECT_EQ(EmptyPixelCount(), c.width * c.height - c.count) << "every other pixel is 0";
  }
}

TEST(SeedBacteria, TakesTwoDrawsPerAttemptAndDrawsAgainWhenTheSpotIsTaken) {
  // The twin replays the rule: column, then row, and a taken spot costs a new pair.
  for (std::uint32_t seed : {21u, 22u}) {
    ASSERT_TRUE(EnterWorld(kCga, seed));
    SeedBacteria(maxX, maxY);
    ReferenceRandom twin(seed);
    std::vector<bool> taken(320 * 200, false);
    unsigned long long draws = 0;
    int placed = 0, retries = 0;
    while (placed < 6348) {
      const int x = twin.Int(320), y = twin.Int(200);
      draws += 2;
      if (taken[y * 320 + x]) {
        ++retries;
        continue;
      }
      taken[y * 320 + x] = true;
      ++placed;
    }
    EXPECT_GT(retries, 0) << "the retry path was exercised";
    EXPECT_TRUE(DrawsTaken(seed, draws)) << seed;
    int mismatches = 0;
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 320; ++x) {
        const bool food = GetPixel(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)) == foodColor;
        mismatches += food != taken[y * 320 + x];
      }
    EXPECT_EQ(mismatches, 0) << seed;
  }
}

}  // namespace
