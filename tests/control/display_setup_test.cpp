// The display set-up: each adapter's mode, geometry and world colours, and the
// end of the program when graphics mode cannot start.
#include <gtest/gtest.h>

#include "control/display_setup.h"
#include "core/globals.h"
#include "core/world_screen.h"
#include "control/run_driver.h"
#include "platform/video.h"
#include "tests/support/console_script.h"

namespace {

// What one adapter must come up with. maxX, maxY and maxColor are the largest valid values, not
// counts: 319 means 320 columns, and a maxColor of 3 means colours 0 to 3.
struct AdapterCase {
  const char* name;
  std::int16_t driver, mode, maxX, maxY, maxColor, food, bug;
  bool statistics;
};

// World colours follow the number of colours, not the size of the screen: ega and ega64 are both
// 640 by 350, but with a maxColor of 15 food is 5, and with 3 it is 2. With a maxColor of 1, food
// and bugs share colour 1. The statistics page follows neither, since hercmono has one and pc3270
// does not.
TEST(DisplaySetup, EachAdapterGetsItsModeAndColours) {
  const AdapterCase cases[] = {
      {"cga", kCga, 3, 319, 199, 3, 2, 3, false},
      {"mcga", kMcga, 3, 319, 199, 3, 2, 3, false},
      {"ega", kEga, 1, 639, 349, 15, 5, 3, true},
      {"ega64", kEga64, 1, 639, 349, 3, 2, 3, false},
      {"egamono", kEgaMono, 3, 639, 349, 1, 1, 1, false},
      {"ibm8514", kIbm8514, 1, 1023, 767, 255, 5, 3, true},
      {"hercmono", kHercMono, 0, 719, 347, 1, 1, 1, true},
      {"att400", kAtt400, 3, 319, 199, 3, 2, 3, false},
      {"vga", kVga, 1, 639, 349, 15, 5, 3, true},
      {"pc3270", kPc3270, 0, 719, 349, 1, 1, 1, false},
  };
  for (const AdapterCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::int16_t driver = 0;
    ASSERT_TRUE(AdapterByName(c.name, driver));
    EXPECT_EQ(driver, c.driver);
    SelectAdapter(driver);
    // The globals themselves are passed in, so the checks below read what this call stored. Each
    // round goes from one adapter's mode straight into the next without closing graphics between.
    ASSERT_TRUE(EnterGraphicsMode(maxX, maxY, maxColor));
    EXPECT_EQ(graphDriver, c.driver);
    EXPECT_EQ(graphMode, c.mode);
    EXPECT_EQ(maxX, c.maxX);
    EXPECT_EQ(maxY, c.maxY);
    EXPECT_EQ(maxColor, c.maxColor);
    EXPECT_EQ(foodColor, c.food);
    EXPECT_EQ(bugColor, c.bug);
    EXPECT_EQ(HasStatisticsPage(graphDriver), c.statistics);
    EXPECT_EQ(VisualPage(), 0);
    // The screen the world file's reader checks a saved one against.
    WorldScreen screen{};
    // The description must agree with the mode just entered. Its width and height are counts, one
    // more than maxX and maxY: 320 by 200 for cga.
    ASSERT_TRUE(DescribeWorldScreen(driver, screen));
    EXPECT_EQ(screen.graphMode, graphMode);
    EXPECT_EQ(screen.width, maxX + 1);
    EXPECT_EQ(screen.height, maxY + 1);
    EXPECT_EQ(screen.maxColor, maxColor);
    EXPECT_EQ(screen.foodColor, foodColor);
    EXPECT_EQ(screen.bugColor, bugColor);
  }
}

// The colours as the screen shows them, as the README's and the manual's
// colour tables give them: background, bacteria, bugs, a starving bug (colour 4).
TEST(DisplaySetup, TheWorldIsShownInTheColoursTheTablesGive) {
  const struct {
    const char* name;
    std::uint32_t background, food, bug, starving;
  } cases[] = {
      {"vga", 0x000000, 0xAA00AA, 0x00AAAA, 0xAA0000},      {"ega", 0x000000, 0xAA00AA, 0x00AAAA, 0xAA0000},
      {"ibm8514", 0x000000, 0xAA00AA, 0x00AAAA, 0xAA0000},  {"cga", 0x000000, 0xFF55FF, 0xFFFFFF, 0xFFFFFF},
      {"mcga", 0x000000, 0xFF55FF, 0xFFFFFF, 0xFFFFFF},     {"att400", 0x000000, 0xFF55FF, 0xFFFFFF, 0xFFFFFF},
      {"ega64", 0x000000, 0xFF55FF, 0xFFFFFF, 0xFFFFFF},    {"egamono", 0x000000, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF},
      {"hercmono", 0x000000, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF}, {"pc3270", 0x000000, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::int16_t driver = 0;
    ASSERT_TRUE(AdapterByName(c.name, driver));
    SelectAdapter(driver);
    ASSERT_TRUE(EnterGraphicsMode(maxX, maxY, maxColor));
    EXPECT_EQ(PaletteColour(0), c.background);
    EXPECT_EQ(PaletteColour(foodColor), c.food);
    EXPECT_EQ(PaletteColour(bugColor), c.bug);
    // Colour 4 lies above maxColor where that is 3 or 1. There it must show as white, the same as
    // a healthy bug; wrapped round to colour 0 it would vanish into the background.
    EXPECT_EQ(PaletteColour(4), c.starving);
  }
}

// The detected default is not always the mode the world runs in: cga reports 4, vga 2, and mcga
// and att400 5, while EnterGraphicsMode is expected to settle on 3, 1, 3 and 3.
TEST(DisplaySetup, DetectionReportsEachAdaptersDefaultMode) {
  const std::pair<std::int16_t, std::int16_t> defaults[] = {
      {kCga, 4}, {kMcga, 5}, {kEga, 1}, {kEga64, 1}, {kEgaMono, 3}, {kIbm8514, 1},
      {kHercMono, 0}, {kAtt400, 5}, {kVga, 2}, {kPc3270, 0}};
  for (const auto& [driver, mode] : defaults) {
    SelectAdapter(driver);
    // Mode 0 is a real answer for hercmono and pc3270, so m starts at -1 to show whether it was
    // written.
    std::int16_t d = 0, m = -1;
    DetectGraph(d, m);
    EXPECT_EQ(d, driver);
    EXPECT_EQ(m, mode) << driver;
  }
}

// Names are matched exactly: vga is known, but not in capitals or with a blank after it.
TEST(DisplaySetup, UnknownAdapterNamesAreRefused) {
  std::int16_t driver = 0;
  for (const char* name : {"", "VGA", "vga ", "svga", "hercules"}) EXPECT_FALSE(AdapterByName(name, driver)) << name;
}

TEST(DisplaySetup, NoAdapterMeansNoGraphicsMode) {
  SelectAdapter(kNoAdapter);
  EXPECT_FALSE(EnterGraphicsMode(maxX, maxY, maxColor));
  // The failure has to show in the graphics error code as well as in the returned false.
  EXPECT_NE(GraphResult(), 0);
}

// The answers are all in range, and y leaves out the last question, so the missing adapter is what
// ends the run. The message is matched against the child's standard error, and the adapterSetting
// made there does not reach later tests.
TEST(DisplaySetupDeathTest, FailingGraphicsEndsWithExitCodeOneAndSaysWhy) {
  EXPECT_EXIT(
      {
        adapterSetting = kNoAdapter;
        ConsoleScript script("20\n50\n10\n50\ny\n");
        RunSetup();
      },
      ::testing::ExitedWithCode(1), "cannot start graphics mode: no graphics adapter found");
}

}  // namespace
