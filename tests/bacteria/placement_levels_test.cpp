// Replenishment's fast forms against the rules as they read: the count for
// every shortfall, and the placement at every kernel level on screens of every
// fill, draw for draw.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "bacteria/replenish.h"
#include "core/globals.h"
#include "core/random.h"
#include "platform/video.h"
#include "tests/support/kernel_levels.h"
#include "tests/support/world.h"
#include "tests/support/world_state.h"

namespace {

// Every shortfall a world can have, and some far beyond: the kept factors
// give the very counts of the factor worked out anew.
TEST(ReplenishCount, GivesTheCountOfTheRuleAsRead) {
  EnterWorld(kVga, 4);
  replenishRate = 100;
  for (const std::int16_t standard : {-300, -140, -1, 0, 1, 27, 50, 100, 128, 140, 300})
    for (const std::int16_t multiplier : {1, 10, 49, 32767}) {
      replenishStandard = standard;
      replenishMultiplier = multiplier;
      for (int live = 1; live <= 100; ++live) {
        const RandomState before = SaveRandomState();
        const std::int16_t plain = ReplenishCountAsRead(static_cast<std::uint8_t>(live));
        ASSERT_TRUE(LoadRandomState(before));
        ASSERT_EQ(ReplenishCount(static_cast<std::uint8_t>(live)), plain)
            << "standard " << standard << ", multiplier " << multiplier << ", " << live << " bugs";
      }
    }
}

// Screens from empty to all but full, food scattered or in clumps, other
// colours among it, the edges included: every way of placing (attempt by
// attempt on a roomy screen, the search on a crowded one, with and without its
// map or bands) places the bacteria of the rule as read, draw for draw.
class PlacementAtLevel : public AtKernelLevel {};

TEST_P(PlacementAtLevel, PlacesAsTheRuleReadsOnEveryScreen) {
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
        // Filling a large screen by the rule as read takes long: the larger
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
        ReplenishBacteriaAsRead(count);
        const WorldState plain = CaptureWorld();
        RestorePages(page.data(), blank.data());
        ASSERT_TRUE(LoadRandomState(start));
        ReplenishBacteria(count);
        ASSERT_TRUE(SameWorld(CaptureWorld(), plain));
      }
  }
}

INSTANTIATE_AT_EVERY_KERNEL_LEVEL(PlacementAtLevel);

}  // namespace
