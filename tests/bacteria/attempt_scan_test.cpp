// The empty-spot search over a block of draws: its kernel at every level, over
// the page, over the map of its empty squares and over the bands of its few
// empty spots, finds the same first empty spot as the plain reading of an attempt.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "bacteria/attempt_scan.h"
#include "core/globals.h"
#include "core/random.h"
#include "platform/video.h"
#include "tests/support/kernel_levels.h"
#include "tests/support/world.h"

namespace {

// The first attempt whose column and row draws land on an empty pixel, as
// RandomInt would scale them.
int FirstEmptyByTheRule(const std::uint32_t* draws, int attempts) {
  for (int k = 0; k < attempts; ++k) {
    const auto x = static_cast<std::int16_t>((draws[3 * k] * static_cast<std::uint64_t>(maxX + 1)) >> 32);
    const auto y = static_cast<std::int16_t>((draws[3 * k + 1] * static_cast<std::uint64_t>(maxY + 1)) >> 32);
    if (GetPixel(x, y) == 0) return k;
  }
  return attempts;
}

class AttemptScan : public AtKernelLevel {};

TEST_P(AttemptScan, FindsTheFirstEmptySpotOfTheRuleOverThePageItsMapAndItsBands) {
  for (const std::int16_t adapter : {kVga, kCga, kIbm8514, kHercMono}) {
    ASSERT_TRUE(EnterWorld(adapter, 2));
    std::mt19937 pick(adapter);
    // A full screen with a few empty pixels, the corners among them.
    for (int y = 0; y <= maxY; ++y)
      for (int x = 0; x <= maxX; ++x) PutPixel(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), foodColor);
    PutPixel(0, 0, 0);
    PutPixel(maxX, maxY, 0);
    for (int i = 0; i < 40; ++i)
      PutPixel(static_cast<std::int16_t>(pick() % (maxX + 1)), static_cast<std::int16_t>(pick() % (maxY + 1)), 0);
    std::uint32_t draws[random_source::kBlockWords + random_source::kOutputSlack] = {};
    for (int trial = 0; trial < 3000; ++trial) {
      for (std::uint32_t& d : draws) d = static_cast<std::uint32_t>(pick());
      if (trial % 7 == 0) draws[3 * (trial % 200)] = draws[3 * (trial % 200) + 1] = 0;  // the corner (0, 0)
      if (trial % 11 == 0) draws[3 * (trial % 200)] = draws[3 * (trial % 200) + 1] = 0xFFFFFFFFu;
      const int attempts = 1 + trial % (random_source::kBlockWords / 3);
      const int expected = FirstEmptyByTheRule(draws, attempts);
      for (const SpotMap map : {SpotMap::kNone, SpotMap::kEmptySquares, SpotMap::kFewSpotBands}) {
        if (map == SpotMap::kEmptySquares) MapEmptySquares();
        if (map == SpotMap::kFewSpotBands) {
          ASSERT_TRUE(MarkFewEmptySpots());
        }
        ASSERT_EQ(FirstEmptyAttempt(draws, attempts, map), expected)
            << "adapter " << adapter << ", trial " << trial << ", map " << static_cast<int>(map);
      }
    }
  }
}

// With only one, two or three empty spots (the corners among them), the
// attempts aimed at them (at the first and the last draw onto each), at their
// neighbours and at random find the rule's first, also after a spot was
// filled and told of: each band's ends are exact.
TEST_P(AttemptScan, FindsTheFirstOfVeryFewSpots) {
  for (const std::int16_t adapter : {kVga, kCga, kIbm8514}) {
    ASSERT_TRUE(EnterWorld(adapter, 2));
    std::mt19937 pick(adapter);
    const auto drawFor = [](int coordinate, int limit) {
      return static_cast<std::uint32_t>(((static_cast<std::uint64_t>(coordinate) << 32) + limit - 1) / limit);
    };
    for (int trial = 0; trial < 600; ++trial) {
      for (int y = 0; y <= maxY; ++y)
        for (int x = 0; x <= maxX; ++x) PutPixel(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), foodColor);
      std::int16_t spots[3][2];
      const int count = 1 + trial % 3;
      for (int j = 0; j < count; ++j) {
        const bool corner = (trial + j) % 5 == 0;
        spots[j][0] = corner ? maxX : static_cast<std::int16_t>(pick() % (maxX + 1));
        spots[j][1] = corner ? maxY : static_cast<std::int16_t>(pick() % (maxY + 1));
        PutPixel(spots[j][0], spots[j][1], 0);
      }
      ASSERT_TRUE(MarkFewEmptySpots());
      if (trial % 4 == 3) {
        PutPixel(spots[0][0], spots[0][1], foodColor);
        EmptySpotFilled(spots[0][0], spots[0][1]);
      }
      std::uint32_t draws[random_source::kBlockWords + random_source::kOutputSlack] = {};
      for (std::uint32_t& d : draws) d = static_cast<std::uint32_t>(pick());
      // Aimed at a spot, at the edges of its draws, or a column or row beside it.
      for (int k = 0; k < 40; ++k) {
        const auto& s = spots[pick() % static_cast<unsigned>(count)];
        const int dx = static_cast<int>(pick() % 3) - 1, dy = static_cast<int>(pick() % 3) - 1;
        const int x = std::clamp(s[0] + dx, 0, static_cast<int>(maxX)), y = std::clamp(s[1] + dy, 0, static_cast<int>(maxY));
        const int at = static_cast<int>(pick() % (random_source::kBlockWords / 3));
        // The first draw onto the coordinate, or the last (the one before the next's first).
        const auto onto = [&](int c, int limit) {
          return pick() % 2 == 0 ? drawFor(c, limit) : static_cast<std::uint32_t>(drawFor(c + 1, limit) - 1);
        };
        draws[3 * at] = onto(x, maxX + 1);
        draws[3 * at + 1] = onto(y, maxY + 1);
      }
      const int attempts = 1 + static_cast<int>(pick() % (random_source::kBlockWords / 3));
      ASSERT_EQ(FirstEmptyAttempt(draws, attempts, SpotMap::kFewSpotBands), FirstEmptyByTheRule(draws, attempts))
          << "adapter " << adapter << ", trial " << trial;
    }
  }
}

// The bands are marked only for a screen with few empty spots, and stay true
// as placement fills them one by one: a band is given up with its last spot.
TEST_P(AttemptScan, TheBandsFollowTheSpotsThatPlacementFills) {
  ASSERT_TRUE(EnterWorld(kVga, 3));
  for (int y = 0; y <= maxY; ++y)
    for (int x = 0; x <= maxX; ++x) PutPixel(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), foodColor);
  // Two spots in one band of columns and of rows, one far from them.
  const std::int16_t spots[][2] = {{100, 200}, {101, 201}, {maxX, maxY}};
  for (const auto& s : spots) PutPixel(s[0], s[1], 0);
  std::uint32_t draws[3 * 16 + random_source::kOutputSlack] = {};
  const auto drawFor = [](int coordinate, int limit) {
    return static_cast<std::uint32_t>(((static_cast<std::uint64_t>(coordinate) << 32) + limit - 1) / limit);
  };
  const auto aimAt = [&](int k, std::int16_t x, std::int16_t y) {
    draws[3 * k] = drawFor(x, maxX + 1);
    draws[3 * k + 1] = drawFor(y, maxY + 1);
  };
  ASSERT_TRUE(MarkFewEmptySpots());
  aimAt(0, 100, 200);
  aimAt(9, 101, 201);
  aimAt(12, maxX, maxY);
  constexpr SpotMap kBands = SpotMap::kFewSpotBands;
  EXPECT_EQ(FirstEmptyAttempt(draws, 16, kBands), 0);
  PutPixel(100, 200, foodColor);
  EmptySpotFilled(100, 200);
  EXPECT_EQ(FirstEmptyAttempt(draws, 16, kBands), 9) << "the band still holds a spot";
  PutPixel(101, 201, foodColor);
  EmptySpotFilled(101, 201);
  EXPECT_EQ(FirstEmptyAttempt(draws, 16, kBands), 12);
  // The bands are the caller's to go by: a search told of none reads the page,
  // spots emptied since the bands were marked included.
  PutPixel(100, 200, 0);
  EXPECT_EQ(FirstEmptyAttempt(draws, 16, SpotMap::kNone), 0);
  for (const auto& s : spots) PutPixel(s[0], s[1], 0);
  // One spot more than the bands are for.
  for (int i = 0; i < kFewEmptySpots; ++i) PutPixel(static_cast<std::int16_t>(i % 600), static_cast<std::int16_t>(10 + i / 600), 0);
  EXPECT_FALSE(MarkFewEmptySpots());
}

INSTANTIATE_AT_EVERY_KERNEL_LEVEL(AttemptScan);

}  // namespace
