// The graphics surface: modes, pages, pixels, text and palettes as the world
// relies on them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/globals.h"
#include "platform/testing.h"
#include "platform/video.h"

namespace {

// Drives the drawing surface through its free functions and reads the outcome back as pixels,
// counts and palette values. Enter starts a mode and turns a failure into an assertion result that
// carries the error text. Tests that need a mode call it first, because the mode, the pages and
// their pixels are shared state which InitGraph sets up afresh. Pixel writes, reads and
// ClearDevice work on the active page, which is chosen separately from the page shown.
[[nodiscard]] ::testing::AssertionResult Enter(std::int16_t driver, std::int16_t mode) {
  InitGraph(driver, mode, "");
  if (GraphResult() != 0) return ::testing::AssertionFailure() << GraphErrorText();
  return ::testing::AssertionSuccess();
}

TEST(Surface, InitGraphClearsBothPagesAndShowsPageZero) {
  ASSERT_TRUE(Enter(kVga, 1));
  // Each page gets its own mark and page 1 is left active, so a restart that blanked just one page
  // would be caught.
  PutPixel(5, 5, 7);
  SetActivePage(1);
  PutPixel(6, 6, 9);
  ASSERT_TRUE(Enter(kVga, 1));  // entering again starts from blank pages
  for (int page = 0; page < 2; ++page) {
    SetActivePage(static_cast<std::int16_t>(page));
    EXPECT_EQ(GetPixel(5, 5), 0);
    EXPECT_EQ(GetPixel(6, 6), 0);
    EXPECT_EQ(EmptyPixelCount(), 640 * 350);
  }
  EXPECT_EQ(VisualPage(), 0);
}

TEST(Surface, PixelsOutsideTheScreenReadZeroAndIgnoreWrites) {
  ASSERT_TRUE(Enter(kVga, 1));
  // The points lie one step beyond each edge, then at the extremes of the 16-bit type. With rows
  // of 640 stored one after another, (640, 0) would land on (0, 1) if only the offset were
  // checked.
  const std::int16_t outside[][2] = {{-1, 0}, {0, -1}, {640, 0}, {0, 350}, {-32768, 5}, {32767, 32767}};
  for (const auto& p : outside) {
    PutPixel(p[0], p[1], 5);
    EXPECT_EQ(GetPixel(p[0], p[1]), 0) << p[0] << "," << p[1];
  }
  // The count over the whole page catches a write that was moved to some other pixel instead of
  // being dropped.
  EXPECT_EQ(EmptyPixelCount(), 640 * 350);
  PutPixel(639, 349, 5);
  EXPECT_EQ(GetPixel(639, 349), 5);
}

TEST(Surface, ReadsBackIndicesAboveTheLargestColour) {
  ASSERT_TRUE(Enter(kHercMono, 0));
  ASSERT_EQ(GetMaxColor(), 1);
  // The page keeps the index as written, 4, even though the mode's largest colour is 1. The limit
  // is applied when the palette is looked up.
  PutPixel(10, 10, 4);
  EXPECT_EQ(GetPixel(10, 10), 4);
  EXPECT_EQ(PaletteColour(4), PaletteColour(1));  // shown in the largest colour
}

TEST(Surface, PagesKeepTheirPixelsApart) {
  ASSERT_TRUE(Enter(kEga, 1));
  PutPixel(1, 1, 3);
  SetActivePage(1);
  EXPECT_EQ(GetPixel(1, 1), 0);
  PutPixel(1, 1, 9);
  // Clearing while page 1 is active must leave the 3 on page 0 alone.
  ClearDevice();
  SetActivePage(0);
  EXPECT_EQ(GetPixel(1, 1), 3);
  SetVisualPage(1);
  EXPECT_EQ(VisualPage(), 1);
  // Pixels are stored row by row, so (1, 1) is at 1 * 640 + 1 = 641.
  EXPECT_EQ(PagePixels(0)[1 * 640 + 1], 3);
}

TEST(Surface, EmptyPixelCountFollowsEveryWrite) {
  ASSERT_TRUE(Enter(kCga, 3));
  const std::int32_t all = 320 * 200;
  // Only a change between zero and nonzero moves the count. The three writes occupy two pixels,
  // giving 64000 - 2 = 63998, and writing 0 over one of them gives 63999.
  PutPixel(0, 0, 2);
  PutPixel(0, 0, 3);  // occupied to occupied
  PutPixel(1, 0, 2);
  EXPECT_EQ(EmptyPixelCount(), all - 2);
  PutPixel(0, 0, 0);
  EXPECT_EQ(EmptyPixelCount(), all - 1);
  ClearDevice();
  EXPECT_EQ(EmptyPixelCount(), all);
}

TEST(Surface, AModeTheDriverLacksFails) {
  // The pairs mix known drivers given a mode number they do not have, such as kEgaMono with 0
  // where 3 works, with driver numbers that offer no mode.
  const std::int16_t bad[][2] = {{kVga, 3}, {kEgaMono, 0}, {kHercMono, 1}, {kCga, 5}, {kNoAdapter, 0}, {42, 0}};
  for (const auto& m : bad) {
    InitGraph(m[0], m[1], "");
    EXPECT_NE(GraphResult(), 0) << m[0] << "/" << m[1];
    EXPECT_FALSE(GraphErrorText().empty());
  }
}

TEST(Surface, CloseGraphThenInitGraphWorksAgain) {
  ASSERT_TRUE(Enter(kVga, 1));
  CloseGraph();
  // With no mode entered, a read still has to answer 0.
  EXPECT_EQ(GetPixel(0, 0), 0);
  ASSERT_TRUE(Enter(kCga, 3));
  EXPECT_EQ(GetMaxX(), 319);
  EXPECT_EQ(GetMaxY(), 199);
}

// The limits are the last valid values, not sizes: maxX 639 and maxY 349 mean 640 by 350 pixels,
// and maxColor 15 means sixteen colours.
struct ModeCase {
  std::int16_t driver, mode, maxX, maxY, maxColor;
};

TEST(Surface, ModeGeometryAndColours) {
  // A mode number has meaning only together with its driver: mode 1 is 640 by 350 on kEga but 1024
  // by 768 on kIbm8514.
  const ModeCase cases[] = {
      {kCga, 3, 319, 199, 3},     {kCga, 4, 639, 199, 1},      {kMcga, 5, 639, 479, 1},
      {kEga, 1, 639, 349, 15},    {kEga64, 1, 639, 349, 3},    {kEgaMono, 3, 639, 349, 1},
      {kIbm8514, 1, 1023, 767, 255}, {kHercMono, 0, 719, 347, 1}, {kAtt400, 5, 639, 399, 1},
      {kVga, 1, 639, 349, 15},    {kVga, 2, 639, 479, 15},     {kPc3270, 0, 719, 349, 1},
  };
  for (const ModeCase& c : cases) {
    ASSERT_TRUE(Enter(c.driver, c.mode));
    EXPECT_EQ(GetMaxX(), c.maxX) << c.driver << "/" << c.mode;
    EXPECT_EQ(GetMaxY(), c.maxY) << c.driver << "/" << c.mode;
    EXPECT_EQ(GetMaxColor(), c.maxColor) << c.driver << "/" << c.mode;
  }
}

TEST(Surface, SixteenColourModesUseThePcOrder) {
  ASSERT_TRUE(Enter(kVga, 1));
  // Values are 0xRRGGBB. Among the low indices 1 adds blue, 2 green and 4 red, so 3 is cyan and 5
  // is magenta. An index past the end, such as 200, takes the last colour.
  EXPECT_EQ(PaletteColour(0), 0x000000u);
  EXPECT_EQ(PaletteColour(1), 0x0000AAu);  // blue
  EXPECT_EQ(PaletteColour(2), 0x00AA00u);  // green
  EXPECT_EQ(PaletteColour(3), 0x00AAAAu);  // cyan
  EXPECT_EQ(PaletteColour(4), 0xAA0000u);  // red
  EXPECT_EQ(PaletteColour(5), 0xAA00AAu);  // magenta
  EXPECT_EQ(PaletteColour(15), 0xFFFFFFu);
  EXPECT_EQ(PaletteColour(200), PaletteColour(15));
}

// The text's ink, read back as rows of '#' and '.', for a box of the page.
std::string Ink(int x0, int y0, int w, int h) {
  // Each row ends in a newline, so two boxes compare equal only if their rows match in shape as
  // well as in ink.
  std::string s;
  for (int y = y0; y < y0 + h; ++y) {
    for (int x = x0; x < x0 + w; ++x)
      s += GetPixel(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)) ? '#' : '.';
    s += '\n';
  }
  return s;
}

TEST(Surface, TextIsDrawnInTheLargestColourAtItsCell) {
  ASSERT_TRUE(Enter(kVga, 1));
  OutTextXY(100, 50, "H");
  int inked = 0;
  // The scan reaches at least ten pixels beyond the 8 by 8 cell on each side, so ink that strays
  // outside the cell is found.
  for (int y = 40; y < 70; ++y)
    for (int x = 90; x < 120; ++x) {
      const std::int16_t c = GetPixel(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y));
      if (c == 0) continue;
      ++inked;
      EXPECT_EQ(c, 15);
      EXPECT_TRUE(x >= 100 && x < 108 && y >= 50 && y < 58) << x << "," << y;
    }
  EXPECT_GT(inked, 8);
}

TEST(Surface, TextIsClippedAtTheEdges) {
  ASSERT_TRUE(Enter(kVga, 1));
  OutTextXY(0, 0, "M");
  const std::string lowerHalf = Ink(0, 4, 8, 4);
  const auto inkOf = [](const std::string& s) { return static_cast<std::int32_t>(std::count(s.begin(), s.end(), '#')); };
  // Without some ink here, the comparisons below would also pass on a blank screen.
  ASSERT_GT(inkOf(lowerHalf), 0);

  // The first M and the top half of the second lie off the screen.
  ClearDevice();
  // The second M starts at column 0 and row -4, so its rows 4 to 7 land on screen rows 0 to 3. The
  // equal total then shows that no clipped ink wrapped to another place.
  OutTextXY(-8, -4, "MM");
  EXPECT_EQ(Ink(0, 0, 8, 4), lowerHalf);
  EXPECT_EQ(640 * 350 - EmptyPixelCount(), inkOf(lowerHalf));

  // Off the right and bottom edges only the top-left 4x4 of the first cell remains.
  ClearDevice();
  OutTextXY(636, 346, "MMMM");
  // Columns 636 to 639 and rows 346 to 349 leave 4 * 4 = 16 pixels. The next M would start at
  // column 644, already off the screen.
  EXPECT_LE(640 * 350 - EmptyPixelCount(), 16);
  EXPECT_GT(640 * 350 - EmptyPixelCount(), 0);
}

}  // namespace
