// The fixture itself: a headless VGA world has the geometry the tests assume.
#include "tests/support/world.h"

TEST(WorldFixture, EntersHeadlessVgaMode) {
  EnterWorld();
  EXPECT_EQ(maxX, 639);
  EXPECT_EQ(maxY, 349);
  EXPECT_EQ(EmptyPixelCount(), 640 * 350);
}
