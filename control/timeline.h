// The run's timeline: the running world kept in memory every so many ticks,
// within a fixed budget, so that the run can be taken back to any tick of it;
// and the live changes of the replenishment, made again when the world passes
// their ticks once more. Only the run driver moves the world along it; the
// panel's feed is told where it stands (feed/feed_run.h).
#pragma once

#include <cstdint>
#include <string>

#include "core/world_parameters.h"
#include "feed/panel_feed.h"
#include "snapshot/snapshot.h"

// A world started, loaded or made anew at run.tick: the feed and the timeline
// start afresh from it, with one snapshot of it.
void StartTimeline(const SnapshotRun& run);
// After every tick of the run: the snapshot and the live changes due at its
// tick, then the feed's note of the tick (the one compare on the common path
// each, unless something is due).
void TimelineTick(SnapshotRun& run);
// The world at tick (within the branch's first tick and its frontier),
// restored from the nearest snapshot at or before it (or run on from where it
// stands, when that is nearer) and run forward exactly, the live changes made
// again on their ticks; then held there.
void GoToTick(SnapshotRun& run, std::int64_t tick);
// Other replenishment settings from the next tick on, as `vantrel-lab --load`
// with those flags branches a saved world; a tick before the frontier starts
// a new branch there (what lay after it is forgotten).
void ChangeReplenishment(SnapshotRun& run, std::int16_t standard, std::int16_t multiplier, std::int16_t rate);

// Where the timeline started: its tick, the parameters in force there, and
// how the world had come there (a branched file's origin).
struct TimelineStart {
  std::int64_t tick = 0;
  WorldParameters answers{};
  SnapshotOrigin origin{};
};
const TimelineStart& TimelineStarted();
// The live changes of the branch the world is on, oldest first.
struct LiveChanges {
  const FeedChange* changes;
  int count;
};
LiveChanges TimelineChanges();
