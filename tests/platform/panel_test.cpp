// The panel's hold on the world: pause holds every tick, a step lets exactly
// one through, and without a window nothing is ever held.
#include <gtest/gtest.h>

#include "platform/panel.h"
#include "platform/panel_local.h"

namespace {

TEST(Panel, APausedWorldIsHeldAndAStepLetsExactlyOneTickThrough) {
  EXPECT_FALSE(WorldHeld());
  panel::paused = true;
  EXPECT_TRUE(WorldHeld());
  EXPECT_TRUE(WorldHeld());
  panel::stepPending = true;
  EXPECT_FALSE(WorldHeld());  // the step's tick
  EXPECT_TRUE(WorldHeld());
  panel::paused = false;
  EXPECT_FALSE(WorldHeld());
  EXPECT_FALSE(panel::stepPending);
}

}  // namespace
