// What a loaded world needs: the kept counts and limits made anew from the
// table and the pages, whatever they held before.
#include <gtest/gtest.h>

#include "control/world.h"
#include "core/globals.h"
#include "core/random.h"
#include "platform/page_view.h"
#include "platform/video.h"
#include "population/derived_state.h"
#include "population/movement.h"
#include "population/tick.h"
#include "tests/support/world.h"

namespace {

TEST(DerivedState, IsMadeAnewFromTheTableAndThePages) {
  ASSERT_TRUE(StartWorld(TestWorld(kVga, 6, 40)));
  for (int t = 0; t < 200; ++t) SimulationTick(bugs, population);
  for (TurnLimits& limits : turnLimits) limits = TurnLimits{};
  // Cells written past the count's rule, as a file's pages are.
  const PageView page = ActivePage();
  for (int i = 0; i < 1000; ++i) page.cells[i] = surface::Pixel{0};
  ASSERT_NE(EmptyPixelCount(), CountColour(0));
  RebuildDerivedState();
  EXPECT_EQ(EmptyPixelCount(), CountColour(0));
  for (int slot = 1; slot <= population; ++slot) {
    double p[6];
    TurnProbabilities(bugs[slot], p);
    double c = 0.0;
    for (int k = 0; k < 5; ++k) {
      c = c + p[k];
      EXPECT_EQ(turnLimits[slot].atMost[k], static_cast<std::uint32_t>(RealDrawsBelow(c) - 1))
          << "slot " << slot << ", turn " << k;
    }
    EXPECT_NE(turnLimits[slot].genes, 0u);
  }
}

}  // namespace
