// The fixture itself: a headless VGA world has the geometry the tests assume.
#include "tests/support/world.h"

TEST(WorldFixture, EntersHeadlessVgaMode) {
  ASSERT_TRUE(EnterWorld());
  EXPECT_EQ(maxX, 639);
  EXPECT_EQ(maxY, 349);
  EXPECT_EQ(EmptyPixelCount(), 640 * 350);
}

// A mode that cannot be entered is the caller's failure to stop on, with why.
TEST(WorldFixture, SaysWhenTheModeCannotBeEntered) {
  const ::testing::AssertionResult entered = EnterWorld(kNoAdapter);
  EXPECT_FALSE(entered);
  EXPECT_NE(std::string(entered.message()).find("cannot enter none mode: "), std::string::npos) << entered.message();
}
