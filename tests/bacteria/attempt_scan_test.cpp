// The empty-spot search over a block of draws: the vector path and the plain
// one, over the page and over the map of its empty squares, find the same
// first empty spot as the plain reading of an attempt.
#include <gtest/gtest.h>

#include <random>

#include "bacteria/attempt_scan.h"
#include "control/cpu.h"
#include "control/globals.h"
#include "control/random.h"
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

TEST(AttemptScan, BothPathsFindTheFirstEmptySpotOfTheRule) {
  for (const std::int16_t adapter : {kVga, kCga, kIbm8514, kHercMono}) {
    EnterWorld(adapter, 2);
    std::mt19937 pick(adapter);
    // A full screen with a few empty pixels, the corners among them.
    for (int y = 0; y <= maxY; ++y)
      for (int x = 0; x <= maxX; ++x) PutPixel(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), foodColor);
    PutPixel(0, 0, 0);
    PutPixel(maxX, maxY, 0);
    for (int i = 0; i < 40; ++i)
      PutPixel(static_cast<std::int16_t>(pick() % (maxX + 1)), static_cast<std::int16_t>(pick() % (maxY + 1)), 0);
    std::uint32_t draws[random_source::kBlockWords];
    for (int trial = 0; trial < 3000; ++trial) {
      for (std::uint32_t& d : draws) d = static_cast<std::uint32_t>(pick());
      if (trial % 7 == 0) draws[3 * (trial % 200)] = draws[3 * (trial % 200) + 1] = 0;  // the corner (0, 0)
      if (trial % 11 == 0) draws[3 * (trial % 200)] = draws[3 * (trial % 200) + 1] = 0xFFFFFFFFu;
      const int attempts = 1 + trial % (random_source::kBlockWords / 3);
      const int expected = FirstEmptyByTheRule(draws, attempts);
      for (const bool mapped : {false, true}) {
        if (mapped) MapEmptySquares();
        for (const bool plain : {true, false}) {
          ForcePlainPaths(plain);
          ASSERT_EQ(FirstEmptyAttempt(draws, attempts, maxX, maxY), expected)
              << "adapter " << adapter << ", trial " << trial << (plain ? ", plain" : ", vector")
              << (mapped ? ", mapped" : "");
        }
        ForgetEmptySquares();
      }
      ForcePlainPaths(false);
    }
  }
}

}  // namespace
