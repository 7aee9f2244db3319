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
// Called before each stretch of a run ahead with the tick reached: the most
// ticks the next stretch may hold (a few milliseconds' worth, for a caller
// that hands the machine a turn between them); 0 stops the run there.
using RunLook = std::int64_t (*)(std::int64_t tick);
// The world run on headless from where it stands to tick, in stretches of
// ticks (a kernel call each) that end wherever the timeline or the feed has
// something due, so that the history and the snapshots are those of a world
// that ticked one by one; false when look stopped it, or a restart's
// extinction did, first.
bool RunAhead(SnapshotRun& run, std::int64_t tick, RunLook look);
// The panel's Run to tick: as RunAhead, or back along the timeline to a tick
// passed already; then held there.
void RunToTick(SnapshotRun& run, std::int64_t tick, RunLook look);

// Other replenishment settings from the next tick on, as `vantrel-lab --load`
// with those flags branches a saved world. At the current branch's frontier
// the branch goes on with them; before it, a new branch starts there beside
// what lay after that tick, which stays as it was (when every branch's place
// is taken, the least lately used of those the world's branch does not go
// through is dropped, as FeedBranches.dropsNext said beforehand; when none
// can go, the change is refused).
void ChangeReplenishment(SnapshotRun& run, std::int16_t standard, std::int16_t multiplier, std::int16_t rate);
// The world on branch id, where it stood on it, exactly; held. The charts
// overlay the branch it left.
void SwitchBranch(SnapshotRun& run, std::int32_t id);
// The last live change undone, while the world is on the branch it made or
// changed: back to the branch it left, at its tick; a change that went on from
// its branch's end leaves what came after it as a branch of its own.
void UndoChange(SnapshotRun& run);
// The charts overlay branch id's history (0: none), the branches published at once.
void OverlayBranch(const SnapshotRun& run, std::int32_t id);
// The world as it stands was kept in a world file: its branch holds nothing unsaved.
void NoteWorldSaved(const SnapshotRun& run);
// Whether ending would drop a live change or branch kept in no file; the
// world's own branch is not counted when the end keeps it (VANTREL_SAVE).
bool TimelineHoldsUnsaved(bool endKeepsCurrent);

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
