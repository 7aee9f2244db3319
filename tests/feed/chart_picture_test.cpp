// The charts as pictures: each one drawn from the feed's records, with its
// title in the program's font and its data in the plot, and the overlaid
// branch over it as the panels draw it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "control/advance_run.h"
#include "core/globals.h"
#include "feed/chart_picture.h"
#include "feed/feed_run.h"
#include "feed/panel_feed.h"
#include "feed/panel_palette.h"
#include "platform/font8x8.h"
#include "tests/support/driven_world.h"
#include "tests/support/world.h"

namespace {

std::uint32_t At(const std::vector<std::uint8_t>& rgb, int x, int y) {
  const std::uint8_t* p = &rgb[(static_cast<std::size_t>(y) * kChartWidth + x) * 3];
  return static_cast<std::uint32_t>(p[0] << 16 | p[1] << 8 | p[2]);
}

// Whether text stands at (x, y) in the 8x8 font, glyph for glyph, in colour.
bool TextAt(const std::vector<std::uint8_t>& rgb, int x, int y, const char* text, std::uint32_t colour) {
  for (; *text != '\0'; ++text, x += 8)
    for (int row = 0; row < 8; ++row)
      for (int col = 0; col < 8; ++col) {
        const bool ink = (kFont8x8[*text - 32][row] & (0x80 >> col)) != 0;
        if ((At(rgb, x + col, y + row) == colour) != ink) return false;
      }
  return true;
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
    // The feed's marks, each label beside its mark: the value marks span the
    // plot from its bottom to its top, the tick marks from its left to its right.
    const ChartAxes& marks = ChartMarksOf(static_cast<ChartKind>(k));
    const int top = 28, bottom = kChartHeight - 28, left = 64, right = kChartWidth - 16;
    ASSERT_GE(marks.values.count, 3);
    for (int i = 0; i < marks.values.count; ++i) {
      const char* label = marks.values.marks[i].label;
      const int y = bottom - static_cast<int>(std::lround(1.0 * (bottom - top) * i / (marks.values.count - 1)));
      EXPECT_TRUE(TextAt(rgb, left - 8 - 8 * static_cast<int>(std::strlen(label)), y - 4, label, 0xA0A0A0))
          << ChartName(static_cast<ChartKind>(k)) << ": value mark " << label;
    }
    for (int i = 0; i < marks.ticks.count; ++i) {
      const char* label = marks.ticks.marks[i].label;
      const int w = 8 * static_cast<int>(std::strlen(label));
      const int at = left + static_cast<int>(std::lround(1.0 * (right - left) * i / (marks.ticks.count - 1)));
      const int x = std::clamp(at - w / 2, 0, kChartWidth - w);
      EXPECT_TRUE(TextAt(rgb, x, bottom + 8, label, 0xA0A0A0))
          << ChartName(static_cast<ChartKind>(k)) << ": tick mark " << label;
    }
  }
  EXPECT_STREQ(ChartMarksOf(ChartKind::kTurnsRun).values.marks[1].label, "0.5");
}

int Inked(const std::vector<std::uint8_t>& rgb, std::uint32_t colour) {
  int inked = 0;
  for (int y = 28; y < kChartHeight - 28; ++y)
    for (int x = 64; x < kChartWidth - 16; ++x) inked += At(rgb, x, y) == colour;
  return inked;
}

// The branch left, overlaid, is drawn over every chart in the palette's
// overlay colour, inside the plot; with no overlay, nothing is.
TEST(ChartPicture, TheOverlaidBranchIsDrawnOverEveryChart) {
  DrivenWorld w(Lively());
  w.Ticks(12000);
  FeedGoToTick(6000);
  w.Answer();
  FeedChangeReplenishment(50, 10, 40);
  w.Answer();
  FeedPause(false);
  w.Ticks(3000);
  RefreshFeed();
  ASSERT_EQ(Feed().overlay.branch, 1);
  std::vector<std::uint8_t> rgb(kChartWidth * kChartHeight * 3);
  for (int k = 0; k < kChartKinds; ++k) {
    DrawChartPicture(static_cast<ChartKind>(k), rgb.data());
    EXPECT_GT(Inked(rgb, Palette().overlay), 100) << ChartName(static_cast<ChartKind>(k));
  }
  FeedOverlayBranch(0);
  w.Answer();
  RefreshFeed();
  for (int k = 0; k < kChartKinds; ++k) {
    DrawChartPicture(static_cast<ChartKind>(k), rgb.data());
    EXPECT_EQ(Inked(rgb, Palette().overlay), 0) << ChartName(static_cast<ChartKind>(k));
  }
}

}  // namespace
