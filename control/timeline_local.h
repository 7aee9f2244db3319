// Shared only between the timeline's files: the snapshots (timeline.cpp) and
// the branches (branches.cpp), and what each offers the other.
#pragma once

#include <cstdint>

#include "feed/panel_feed.h"
#include "snapshot/snapshot.h"

namespace timeline {

// A branch of the run. The world's own run is the first; each other left a
// parent at fromTick, with its parent's live changes before that tick and its
// own from there: at every tick up to fromTick its world is its parent's, so
// its parent's snapshots of those ticks serve it too.
struct Branch {
  bool used = false;
  std::int32_t id = 0;
  int parent = -1;  // its parent's slot; -1 for the world's own run
  std::int64_t fromTick = 0, frontier = 0, standsAt = 0;
  FeedChange changes[kMostChanges];  // oldest first
  int changeCount = 0;
  bool unsaved = false;
  std::uint64_t lastUsed = 0;  // when the world was last on it: the least lately used goes first
};

extern Branch branches[kMostBranches];
extern int current;  // the slot of the branch the world is on
extern std::int64_t firstTick;  // the tick the timeline started at
extern std::int64_t interval;   // snapshots are kept on the ticks that are its multiples

inline std::int64_t TickOf(const SnapshotRun& run) { return static_cast<std::int64_t>(run.tick); }
// The current branch's frontier, brought up to where the world stands.
std::int64_t Frontier(const SnapshotRun& run);

// timeline.cpp: the snapshots.
// The world on branch b at tick (between its first tick and its frontier),
// from the nearest snapshot that serves it, or run on from where it stands when
// it is on b already (onIt) and that is nearer; the changes made on their ticks.
void RestoreAt(SnapshotRun& run, int b, std::int64_t tick, bool onIt);
// A live change made: its settings in force from the tick after its own.
void ApplyChange(SnapshotRun& run, const FeedChange& change);
// The live changes of branch b at tick, made.
void ApplyChangesAt(SnapshotRun& run, int b, std::int64_t tick);
// Snapshots are taken again from the first tick of the grid past the current branch's frontier.
void ScheduleSnapshotsFrom(std::int64_t frontier);
// The snapshots branch `from` took after tick are branch `to`'s.
void HandSnapshots(int from, int to, std::int64_t afterTick);
// A dropped branch's snapshots are let go.
void DropSnapshots(int b);
// What is due next, and the feed's records of the timeline and its branches.
void Schedule(const SnapshotRun& run);
void Publish(const SnapshotRun& run);
// The world stands at a tick it did not tick to: held there, said so.
void Arrived(SnapshotRun& run, const char* how);

// branches.cpp: the branch table.
// The first branch, of the world as it starts at tick.
void StartBranches(std::int64_t tick);
// Into the feed's record, the world standing at tick.
void PublishBranchTable(FeedBranches& out, std::int64_t tick);

}  // namespace timeline
