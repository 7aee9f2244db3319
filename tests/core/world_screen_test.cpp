// The screen a world gets on each adapter, as the world file's reader checks
// a saved one against it: the mode, its size and the world's two colours.
#include <gtest/gtest.h>

#include "core/world_screen.h"
#include "platform/adapters.h"

namespace {

TEST(WorldScreen, EachAdapterGetsItsModeSizeAndColours) {
  const struct {
    std::int16_t driver;
    WorldScreen screen;
  } cases[] = {
      {kCga, {3, 320, 200, 3, 2, 3}},      {kMcga, {3, 320, 200, 3, 2, 3}},    {kEga, {1, 640, 350, 15, 5, 3}},
      {kEga64, {1, 640, 350, 3, 2, 3}},    {kEgaMono, {3, 640, 350, 1, 1, 1}}, {kIbm8514, {1, 1024, 768, 255, 5, 3}},
      {kHercMono, {0, 720, 348, 1, 1, 1}}, {kAtt400, {3, 320, 200, 3, 2, 3}},  {kVga, {1, 640, 350, 15, 5, 3}},
      {kPc3270, {0, 720, 350, 1, 1, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(AdapterName(c.driver));
    WorldScreen s{};
    ASSERT_TRUE(DescribeWorldScreen(c.driver, s));
    EXPECT_EQ(s.graphMode, c.screen.graphMode);
    EXPECT_EQ(s.width, c.screen.width);
    EXPECT_EQ(s.height, c.screen.height);
    EXPECT_EQ(s.maxColor, c.screen.maxColor);
    EXPECT_EQ(s.foodColor, c.screen.foodColor);
    EXPECT_EQ(s.bugColor, c.screen.bugColor);
  }
}

TEST(WorldScreen, NoWorldRunsWithoutAnAdapterOrOnAnUnknownOne) {
  WorldScreen s{};
  for (const std::int16_t driver : {kNoAdapter, std::int16_t{-1}, std::int16_t{0}, std::int16_t{11}})
    EXPECT_FALSE(DescribeWorldScreen(driver, s)) << driver;
}

// The colours by the mode's largest index, the first match winning.
TEST(WorldScreen, TheColoursFollowTheLargestColourIndex) {
  const struct {
    std::int16_t largest, food, bug;
  } cases[] = {{0, 1, 1}, {1, 1, 1}, {2, 1, 2}, {3, 2, 3}, {4, 2, 3}, {5, 5, 3}, {15, 5, 3}, {255, 5, 3}};
  for (const auto& c : cases) {
    std::int16_t food = 0, bug = 0;
    WorldColours(c.largest, food, bug);
    EXPECT_EQ(food, c.food) << c.largest;
    EXPECT_EQ(bug, c.bug) << c.largest;
  }
}

}  // namespace
