// A world run as the run driver runs it: started as the program starts one,
// each tick advanced by the run's one routine and noted by the timeline and
// the panel's feed, and what the panel asked carried out between two ticks.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "control/advance_run.h"
#include "control/run_requests.h"
#include "control/timeline.h"
#include "control/world.h"
#include "snapshot/snapshot.h"
#include "tests/support/world.h"

// A lively VGA world of twenty bugs (the lab's --standard 50 --multiplier 10
// --rate 100 --new 20), whose population cycles within a few thousand ticks.
inline WorldParameters Lively(std::uint32_t seed = 3) {
  WorldParameters w = TestWorld(kVga, seed, 20);
  w.standard = 50;
  w.multiplier = 10;
  w.rate = 100;
  w.restart = false;
  w.newCount = 20;
  return w;
}

struct DrivenWorld {
  WorldParameters world;
  SnapshotRun run;

  explicit DrivenWorld(const WorldParameters& w) : world(w) {
    EXPECT_TRUE(StartWorld(world));
    run = {world.bugs, 0, 0};
    StartTimeline(run);
  }

  void Tick() {
    AdvanceRun(run);
    TimelineTick(run);
  }

  void Ticks(long long n) {
    for (long long i = 0; i < n; ++i) Tick();
  }

  // The panel's requests, carried out as between two ticks.
  void Answer() {
    std::string message;
    EXPECT_TRUE(CarryOutRequests(run, TakeFeedRequests(), message)) << message;
  }
};
