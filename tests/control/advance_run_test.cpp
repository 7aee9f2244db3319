// The one routine that advances a run: its tick, and its first extinction
// noted at the very tick, a tick at a time and a stretch at a time alike.
#include <gtest/gtest.h>

#include <algorithm>

#include "control/advance_run.h"
#include "control/world.h"
#include "core/globals.h"
#include "tests/support/world.h"

namespace {

// A hundred bugs on a screen where hardly any food grows: they die out, and
// new ones are made, more than once within the run.
WorldParameters Starving() {
  WorldParameters world = TestWorld(kCga, 6, 100);
  world.standard = world.multiplier = world.rate = 1;
  world.restart = false;
  return world;
}

TEST(AdvanceRun, TheFirstExtinctionIsNotedAtItsTickByTicksAndByStretches) {
  constexpr std::uint64_t kTicks = 6000;
  ASSERT_TRUE(StartWorld(Starving()));
  SnapshotRun byTick{100};
  std::uint64_t first = 0;
  while (byTick.tick < kTicks) {
    AdvanceRun(byTick);
    if (first == 0 && extinctions > 0) first = byTick.tick;
  }
  ASSERT_GT(first, 0u);
  ASSERT_GT(extinctions, 1) << "a later extinction must leave the first where it is";
  EXPECT_EQ(byTick.firstExtinctionTick, first);

  ASSERT_TRUE(StartWorld(Starving()));
  SnapshotRun byStretch{100};
  while (byStretch.tick < kTicks)
    AdvanceRun(byStretch, std::min<std::int64_t>(256, static_cast<std::int64_t>(kTicks - byStretch.tick)));
  EXPECT_EQ(byStretch.tick, kTicks);
  EXPECT_EQ(byStretch.firstExtinctionTick, first);
}

// A run resumed after its first extinction keeps that tick.
TEST(AdvanceRun, AResumedRunKeepsItsFirstExtinction) {
  ASSERT_TRUE(StartWorld(Starving()));
  SnapshotRun run{100};
  while (run.firstExtinctionTick == 0) AdvanceRun(run);
  const std::uint64_t first = run.firstExtinctionTick;
  SnapshotRun resumed{100, run.tick, first};
  for (int i = 0; i < 3000; ++i) AdvanceRun(resumed);
  EXPECT_EQ(resumed.firstExtinctionTick, first);
}

}  // namespace
