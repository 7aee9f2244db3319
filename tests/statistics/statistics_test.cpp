// The statistics page: its texts and positions, its key waits, and the world
// left untouched.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/globals.h"
#include "platform/input.h"
#include "platform/testing.h"
#include "platform/video.h"
#include "core/bug.h"
#include "population/drawing.h"
#include "statistics/int_to_str.h"
#include "statistics/statistics_page.h"
#include "tests/support/world.h"

namespace {

// Both ends of the 16-bit range are tried because -32768 has no positive counterpart in that
// width, so negating it first would go wrong.
TEST(IntToStr, GivesTheShortestDecimalText) {
  const std::pair<std::int16_t, const char*> cases[] = {
      {0, "0"}, {-2, "-2"}, {1500, "1500"}, {-32768, "-32768"}, {32767, "32767"}, {7, "7"}, {-10, "-10"}};
  for (const auto& [value, text] : cases) EXPECT_EQ(IntToStr(value), text);
}

TEST(IntToStr, SixtyFourBitFormGivesTheSameTextPastSixteenBits) {
  // The values stand on both sides of the 16-bit limits and at the ends of the 64-bit range. The
  // lowest is written as a subtraction because its digits without the sign do not fit a long long.
  const std::pair<std::int64_t, const char*> cases[] = {{0, "0"},
                                                        {-2, "-2"},
                                                        {32767, "32767"},
                                                        {32768, "32768"},
                                                        {40000, "40000"},
                                                        {-32769, "-32769"},
                                                        {9223372036854775807LL, "9223372036854775807"},
                                                        {-9223372036854775807LL - 1, "-9223372036854775808"}};
  for (const auto& [value, text] : cases) EXPECT_EQ(IntToStr64(value), text);
}

// A set top bit tells the two widenings apart: 200 taken as signed would read -56, and -128 taken
// as unsigned would read 128.
TEST(IntToStr, WidensBytesByTheirSign) {
  const std::uint8_t count = 200;
  const std::int8_t gene = -128;
  EXPECT_EQ(IntToStr(count), "200");
  EXPECT_EQ(IntToStr(gene), "-128");
}

// Returns a copy, which later drawing leaves alone. Its size follows the mode in force: 640 * 350
// = 224000 bytes on VGA.
std::vector<std::uint8_t> Page(int page) {
  const std::uint8_t* p = PagePixels(page);
  return {p, p + (maxX + 1) * (maxY + 1)};
}

// Whether `shown`, page 1 as the listing left it, holds the text drawn at
// (x, y); the first pixel that differs is named.
::testing::AssertionResult ShowsTextAt(const std::vector<std::uint8_t>& shown, int x, int y, const std::string& text) {
  // The expected text is drawn on page 1 itself, wiping what stood there, so shown must be a copy
  // taken beforehand. The 8 x 8 character cells are compared up to the right edge, background
  // included, and nothing outside them.
  SetActivePage(1);
  ClearDevice();
  OutTextXY(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), text);
  const std::uint8_t* expected = PagePixels(1);
  SetActivePage(0);
  const int w = maxX + 1;
  for (int row = y; row < y + 8; ++row)
    for (int col = x; col < x + 8 * static_cast<int>(text.size()) && col < w; ++col)
      if (shown[row * w + col] != expected[row * w + col])
        return ::testing::AssertionFailure() << text << " at " << x << "," << y << ": pixel " << col << "," << row
                                             << " is " << int{shown[row * w + col]} << ", not "
                                             << int{expected[row * w + col]};
  return ::testing::AssertionSuccess();
}

class StatisticsPage : public ::testing::Test {
 protected:
  [[nodiscard]] static ::testing::AssertionResult Build(std::int16_t driver, int count) {
    if (!StartWorld(TestWorld(driver, 11, count))) return ::testing::AssertionFailure() << GraphErrorText();
    // Three different values, one of them negative, so that a total on another's line or without
    // its sign fails.
    totalFissions = 12;
    totalDied = -3;
    currentGeneration = 4;
    return ::testing::AssertionSuccess();
  }

  // Queues keys '1', '2', ... and returns how many of them the page consumed.
  static int KeyWaits(int queued = 20) {
    for (int i = 0; i < queued; ++i) QueueKey(static_cast<std::uint8_t>('A' + i));
    ShowStatistics();
    // An empty queue gives only a lower bound, so queued must exceed the waits expected. Otherwise
    // the first key left tells the count: after two waits took A and B, C is read and 'C' - 'A' is
    // 2.
    if (!KeyPressed()) return queued;
    return ReadKey() - 'A';
  }
};

struct WaitCase {
  std::int16_t driver;
  int bugs, waits;
};

TEST_F(StatisticsPage, CostsOneKeyForTheTotalsAndOneForEachListingPage) {
  // A VGA page lists 14 bugs, so 29 need three listing pages, and the totals make it 4 waits.
  // Hercules lists 12 to a page and the 8514 lists 30. A world without bugs still costs one
  // listing wait.
  const WaitCase cases[] = {{kVga, 1, 2},      {kVga, 14, 2},      {kVga, 15, 3},      {kVga, 28, 3},
                            {kVga, 29, 4},     {kVga, 100, 9},     {kHercMono, 12, 2}, {kHercMono, 13, 3},
                            {kHercMono, 100, 10}, {kIbm8514, 30, 2}, {kIbm8514, 31, 3}, {kEga, 0, 2}};
  for (const WaitCase& c : cases) {
    ASSERT_TRUE(Build(c.driver, c.bugs));
    EXPECT_EQ(KeyWaits(), c.waits) << c.driver << " with " << c.bugs << " bugs";
    CloseGraph();
  }
}

TEST_F(StatisticsPage, ReturnsToTheUnchangedWorldOnPageZero) {
  ASSERT_TRUE(Build(kVga, 30));
  const std::vector<std::uint8_t> world = Page(0);
  BugTable before;
  std::memcpy(&before, &bugs, sizeof bugs);
  KeyWaits();
  EXPECT_EQ(Page(0), world);
  EXPECT_EQ(std::memcmp(&before, &bugs, sizeof bugs), 0);
  EXPECT_EQ(population, 30);
  EXPECT_EQ(VisualPage(), 0);
  PutPixel(0, 0, 9);  // drawing goes to page 0 again
  EXPECT_EQ(PagePixels(0)[0], 9);
}

std::vector<std::uint8_t> totalsShown;
// Keeps page 1 at the first poll that finds it visible. The listing is drawn on the same page
// later, so the totals cannot be read once ShowStatistics returns. A filled totalsShown stops
// further copies, hence the clear before each case.
void SnapshotFirstWait() {
  if (totalsShown.empty() && VisualPage() == 1) totalsShown = Page(1);
}

// The totals count in 64 bits: past 16 they are shown as counted, not rolled
// over to "-25536".
TEST_F(StatisticsPage, TheTotalsStandAtTheLeftEdgeTenRowsApart) {
  const struct {
    std::int64_t fissions, died;
    const char *fissionsText, *diedText;
  } cases[] = {{12, -3, "Total Fissions: 12", "Total Died: -3"},
               {40000, 5000000000LL, "Total Fissions: 40000", "Total Died: 5000000000"}};
  for (const auto& c : cases) {
    ASSERT_TRUE(Build(kVga, 5));
    totalFissions = c.fissions;
    totalDied = c.died;
    totalsShown.clear();
    SetPollObserver(SnapshotFirstWait);
    KeyWaits();
    SetPollObserver(nullptr);
    ASSERT_FALSE(totalsShown.empty());
    EXPECT_TRUE(ShowsTextAt(totalsShown, 10, 10, "Total Bugs: 5"));
    EXPECT_TRUE(ShowsTextAt(totalsShown, 10, 20, c.fissionsText));
    EXPECT_TRUE(ShowsTextAt(totalsShown, 10, 30, c.diedText));
    EXPECT_TRUE(ShowsTextAt(totalsShown, 10, 40, "Current Generation: 4"));
    CloseGraph();
  }
}

// cx and cy are the block's top left corner. The expected values come from the table as it stands
// now, so it must not change between drawing and checking.
void ExpectBlock(const std::vector<std::uint8_t>& shown, int slot, int cx, int cy) {
  const Bug& b = bugs[slot];
  EXPECT_TRUE(ShowsTextAt(shown, cx + 10, cy, "Bug #" + std::to_string(slot)));
  EXPECT_TRUE(ShowsTextAt(shown, cx + 10, cy + 10,
                          "(x,y): " + std::to_string(b.x) + "," + std::to_string(b.y) +
                              "  Direction: " + std::to_string(b.direction)));
  EXPECT_TRUE(ShowsTextAt(shown, cx + 10, cy + 20, "Genes: "));
  // The label's seven characters end at cx + 66, so the numbers start at cx + 70 and the sixth
  // stands at cx + 170.
  for (int j = 0; j < 6; ++j) EXPECT_TRUE(ShowsTextAt(shown, cx + 70 + 20 * j, cy + 20, std::to_string(b.genes[j])));
  EXPECT_TRUE(ShowsTextAt(shown, cx + 10, cy + 30,
                          "Age: " + std::to_string(b.age) + "  Energy: " + std::to_string(b.energy) +
                              "  Gen: " + std::to_string(b.generation)));
}

TEST_F(StatisticsPage, ListsSevenBugsPerColumnOnThreeHundredFiftyRows) {
  ASSERT_TRUE(Build(kVga, 14));
  bugs[3].genes[2] = -2;  // genes are shown signed
  KeyWaits();
  const std::vector<std::uint8_t> shown = Page(1);
  for (int slot = 1; slot <= 7; ++slot) ExpectBlock(shown, slot, 0, 10 + 50 * (slot - 1));
  // Slot 14 starts at row 10 + 50 * 6 = 310, and its last line ends on row 347 of 350.
  for (int slot = 8; slot <= 14; ++slot) ExpectBlock(shown, slot, 320, 10 + 50 * (slot - 8));
}

TEST_F(StatisticsPage, ABugBeyondAFullPageStandsAloneAtTheTopLeftOfTheNext) {
  ASSERT_TRUE(Build(kVga, 15));
  KeyWaits();
  const std::vector<std::uint8_t> shown = Page(1);
  ExpectBlock(shown, 15, 0, 10);
  // Nothing else on that page: only the lines of one block carry ink.
  int inkedRows = 0;
  for (int y = 0; y <= maxY; ++y)
    for (int x = 0; x <= maxX; ++x)
      if (shown[y * (maxX + 1) + x] != 0) {
        // The block's fourth line covers rows 40 to 47, hence the limit of 48.
        EXPECT_TRUE(y >= 10 && y < 48 && x < 320) << x << "," << y;
        ++inkedRows;
        break;
      }
  EXPECT_GT(inkedRows, 0);
}

// Whole steps of 50 rows give six blocks in 348 rows. Slot 6 ends the left column at 10 + 50 * 5 =
// 260, and slot 7 opens the right one at half the width, 360.
TEST_F(StatisticsPage, SixBlocksPerColumnOnAThreeHundredFortyEightRowScreenSevenHundredTwentyWide) {
  ASSERT_TRUE(Build(kHercMono, 12));
  KeyWaits();
  const std::vector<std::uint8_t> shown = Page(1);
  ExpectBlock(shown, 6, 0, 260);
  ExpectBlock(shown, 7, 360, 10);
  ExpectBlock(shown, 12, 360, 260);
}

}  // namespace
