// The display set-up: each adapter's mode, geometry and world colours, and the
// end of the program when graphics mode cannot start.
#include <gtest/gtest.h>

#include "core/display_setup.h"
#include "core/globals.h"
#include "control/run_driver.h"
#include "platform/video.h"
#include "tests/support/console_script.h"

namespace {

// One row of expectations: the name to look up, the driver it must give, then what the globals
// must hold once graphics mode is entered.
struct AdapterCase {
  const char* name;
  std::int16_t driver, mode, maxX, maxY, maxColor, food, bug;
  bool statistics;
};

TEST(DisplaySetup, EachAdapterGetsItsModeAndColours) {
  // The world colours go with the highest colour: 1 gives food 1 and bug 1, 3 gives 2 and 3, and
  // 15 or 255 gives 5 and 3. The statistics page does not: hercmono has it with maxColor 1, ega64
  // lacks it with 3.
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
  }
}

// The detected default is not always the mode entered above: CGA reports 4, MCGA and AT&T 5 and
// VGA 2, where EnterGraphicsMode takes 3, 3, 3 and 1.
TEST(DisplaySetup, DetectionReportsEachAdaptersDefaultMode) {
  const std::pair<std::int16_t, std::int16_t> defaults[] = {
      {kCga, 4}, {kMcga, 5}, {kEga, 1}, {kEga64, 1}, {kEgaMono, 3}, {kIbm8514, 1},
      {kHercMono, 0}, {kAtt400, 5}, {kVga, 2}, {kPc3270, 0}};
  for (const auto& [driver, mode] : defaults) {
    SelectAdapter(driver);
    // Mode 0 is a real answer (kHercMono, kPc3270), so m starts at -1 to show a mode that was
    // never written.
    std::int16_t d = 0, m = -1;
    DetectGraph(d, m);
    EXPECT_EQ(d, driver);
    EXPECT_EQ(m, mode) << driver;
  }
}

// Names match exactly, in case and length.
TEST(DisplaySetup, UnknownAdapterNamesAreRefused) {
  std::int16_t driver = 0;
  for (const char* name : {"", "VGA", "vga ", "svga", "hercules"}) EXPECT_FALSE(AdapterByName(name, driver)) << name;
}

TEST(DisplaySetup, NoAdapterMeansNoGraphicsMode) {
  SelectAdapter(kNoAdapter);
  EXPECT_FALSE(EnterGraphicsMode(maxX, maxY, maxColor));
  EXPECT_NE(GraphResult(), 0);
}

TEST(DisplaySetupDeathTest, FailingGraphicsEndsWithExitCodeOneAndSaysWhy) {
  // The exit happens in the death test's child process, so adapterSetting stays unchanged for
  // later tests.
  EXPECT_EXIT(
      {
        adapterSetting = kNoAdapter;
        ConsoleScript script("20\n50\n10\n50\ny\n");
        RunSetup();
      },
      ::testing::ExitedWithCode(1), "cannot start graphics mode: no graphics adapter found");
}

}  // namespace
