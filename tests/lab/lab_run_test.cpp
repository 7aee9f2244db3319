// The lab's tick loops and the look between their stretches: a progress line
// is drawn when it asks, however many ticks a stretch would otherwise hold.
#include <gtest/gtest.h>

#include <vector>

#include "control/world.h"
#include "lab/lab_run.h"
#include "platform/video.h"

namespace {

void StartLivelyWorld() {
  WorldParameters world = DefaultWorldParameters();
  world.seed = 4;
  ASSERT_TRUE(StartWorld(world)) << GraphErrorText();
}

// first, first + step, first + 2 step, ... before end.
std::vector<long long> Every(long long first, long long step, long long end) {
  std::vector<long long> ticks;
  for (long long t = first; t < end; t += step) ticks.push_back(t);
  return ticks;
}

// Each stretch ends where the look asked (at least one tick on, at most
// kStretchTicks), and the look is asked again there, once per stretch.
TEST(LabStretches, EachStretchEndsAtTheTickTheLookAskedFor) {
  const struct {
    long long ahead;  // the look's answer is the tick it was given plus this
    long long ticks;
    std::vector<long long> looks;  // the ticks the look is given
  } cases[] = {
      {3, 30, Every(0, 3, 30)},
      {1, 5, Every(0, 1, 5)},
      {0, 4, Every(0, 1, 4)},     // a look that asks for no tick still gets one
      {-7, 3, Every(0, 1, 3)},
      {1000, 600, Every(0, kStretchTicks, 600)},  // one call of the kernels holds at most a stretch
      {5, 12, {0, 5, 10}},        // the last stretch ends with the run
  };
  for (const auto& c : cases) {
    StartLivelyWorld();
    std::vector<long long> looked;
    int kept = 0;
    SnapshotRun run;
    RunLabStretches(
        run, c.ticks,
        [&] {
          ++kept;
          return true;
        },
        [&](long long t) {
          looked.push_back(t);
          return t + c.ahead;
        });
    EXPECT_EQ(looked, c.looks) << "ahead " << c.ahead;
    EXPECT_EQ(kept, static_cast<int>(c.looks.size())) << "ahead " << c.ahead;
    EXPECT_EQ(run.tick, static_cast<std::uint64_t>(c.ticks)) << "ahead " << c.ahead;
  }
}

// The tick by tick loop looks at the same ticks, and reports every tick.
TEST(LabStretches, TheTickByTickLoopLooksWhereItWasAskedToo) {
  StartLivelyWorld();
  std::vector<long long> looked, ticked;
  SnapshotRun run;
  RunLabTicks(
      run, 30, [&](long long t) { ticked.push_back(t); },
      [&](long long t) {
        looked.push_back(t);
        return t + 3;
      });
  EXPECT_EQ(looked, Every(0, 3, 30));
  EXPECT_EQ(ticked, Every(1, 1, 31));
  EXPECT_EQ(run.tick, 30u);
}

}  // namespace
