// The charts as pictures: each one drawn from the feed's records, with its
// title in the program's font and its data in the plot.
#include <gtest/gtest.h>

#include <vector>

#include "control/advance_run.h"
#include "core/globals.h"
#include "feed/chart_picture.h"
#include "feed/feed_run.h"
#include "feed/panel_feed.h"
#include "platform/font8x8.h"
#include "tests/support/world.h"

namespace {

std::uint32_t At(const std::vector<std::uint8_t>& rgb, int x, int y) {
  const std::uint8_t* p = &rgb[(static_cast<std::size_t>(y) * kChartWidth + x) * 3];
  return static_cast<std::uint32_t>(p[0] << 16 | p[1] << 8 | p[2]);
}

TEST(ChartPicture, EveryChartHasItsTitleAndItsDataInTheProgramsColours) {
  WorldParameters world = TestWorld(kVga, 3, 20);
  world.standard = 50;
  world.rate = 100;
  ASSERT_TRUE(StartWorld(world));
  SnapshotRun run{world.bugs, 0, 0};
  StartPanelFeed(run);
  for (int t = 0; t < 20000; ++t) {
    AdvanceRun(run);
    NoteTick(static_cast<std::int64_t>(run.tick));
  }
  RefreshFeed();
  const std::uint32_t data[kChartKinds] = {0x78C8FF, 0x78C8FF, 0xC878FF, 0xC878FF, 0x1b9e77};
  const char first[kChartKinds] = {'P', 'P', 'F', 'F', 'M'};
  std::vector<std::uint8_t> rgb(kChartWidth * kChartHeight * 3);
  for (int k = 0; k < kChartKinds; ++k) {
    DrawChartPicture(static_cast<ChartKind>(k), rgb.data());
    int inked = 0;
    for (int y = 28; y < kChartHeight - 28; ++y)
      for (int x = 64; x < kChartWidth - 16; ++x) inked += At(rgb, x, y) == data[k];
    EXPECT_GT(inked, 100) << ChartName(static_cast<ChartKind>(k));
    // The title's first letter, glyph for glyph, at the plot's left edge.
    for (int row = 0; row < 8; ++row)
      for (int col = 0; col < 8; ++col) {
        const bool ink = (kFont8x8[first[k] - 32][row] & (0x80 >> col)) != 0;
        EXPECT_EQ(At(rgb, 64 + col, 8 + row) == 0xFFFFFF, ink) << ChartName(static_cast<ChartKind>(k));
      }
  }
}

}  // namespace
