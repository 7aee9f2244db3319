// The timeline: snapshots of the running world within a fixed budget, each
// kept by the branch that took it, and the world taken back to any tick of a
// branch by restoring the nearest one that serves it and running on, the live
// changes made again on their ticks; and the world run on headless to a tick.
#include "control/timeline.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "control/advance_run.h"
#include "control/timeline_local.h"
#include "core/globals.h"
#include "feed/feed_run.h"
#include "platform/video.h"
#include "snapshot/snapshot_memory.h"

namespace {

using timeline::branches;
using timeline::current;
using timeline::TickOf;

// The budget, whatever the run's length and however many branches: 64 MiB
// hold some 140 images of a VGA world, some 40 of an IBM 8514 one. A page keeps less.
#ifdef __EMSCRIPTEN__
constexpr std::size_t kBudget = std::size_t{4} << 20;
#else
constexpr std::size_t kBudget = std::size_t{64} << 20;
#endif
constexpr int kMostSnapshots = 256;
// The first interval: a world at full speed runs it in a few milliseconds, and
// a copy of its screen costs tens of microseconds.
constexpr std::int64_t kFirstInterval = 4096;

alignas(64) std::uint8_t store[kBudget];
std::int64_t slotTick[kMostSnapshots];  // -1: a free slot
int slotBranch[kMostSnapshots];         // the branch that took it
int slots = 0;
std::size_t slotBytes = 0;
std::int64_t nextSnapshotTick = 0;
std::int64_t nextEvent = 0;  // TimelineTick does more only from this tick on
TimelineStart started;

std::uint8_t* Slot(int i) { return store + static_cast<std::size_t>(i) * slotBytes; }

int Kept() {
  int n = 0;
  for (int i = 0; i < slots; ++i) n += slotTick[i] >= 0;
  return n;
}

// Whether snapshot i holds the world of branch b: one b took, or one an
// ancestor took at a tick no later than where the way down to b left it.
bool Serves(int i, int b) {
  std::int64_t until = LLONG_MAX;
  for (int x = b; x >= 0; x = branches[x].parent) {
    if (slotBranch[i] == x) return slotTick[i] <= until;
    until = std::min(until, branches[x].fromTick);
  }
  return false;
}

// The latest snapshot of branch b at or before tick; the world's first always serves.
int SnapshotBefore(int b, std::int64_t tick) {
  int best = -1;
  for (int i = 0; i < slots; ++i)
    if (slotTick[i] >= 0 && slotTick[i] <= tick && (best < 0 || slotTick[i] > slotTick[best]) && Serves(i, b))
      best = i;
  return best;
}

// Twice the interval: the snapshots off the new grid go (the world's first stays).
void Thin() {
  timeline::interval *= 2;
  for (int i = 0; i < slots; ++i)
    if (slotTick[i] > timeline::firstTick && slotTick[i] % timeline::interval != 0) slotTick[i] = -1;
}

int FreeSlot() {
  for (int i = 0; i < slots; ++i)
    if (slotTick[i] < 0) return i;
  return -1;
}

// Taken on the ticks that are multiples of the interval; when every slot is
// used the interval doubles, so the budget holds every branch whole.
void KeepSnapshot(const SnapshotRun& run) {
  const std::int64_t tick = TickOf(run);
  int slot = FreeSlot();
  if (slot < 0) {
    Thin();
    slot = FreeSlot();
  }
  if (slot >= 0 && (tick == timeline::firstTick || tick % timeline::interval == 0)) {
    KeepWorldImage(run, Slot(slot));
    slotTick[slot] = tick;
    slotBranch[slot] = current;
  }
  nextSnapshotTick = (tick / timeline::interval + 1) * timeline::interval;
}

std::int64_t NextSnapshotTick() { return slots > 0 ? nextSnapshotTick : LLONG_MAX; }

std::int64_t NextChangeTick(std::int64_t now) {
  const timeline::Branch& b = branches[current];
  for (int i = 0; i < b.changeCount; ++i)
    if (b.changes[i].tick >= now + 1) return b.changes[i].tick;
  return LLONG_MAX;
}

// The events of the timeline and of the feed due at the world's tick.
void NoteEvents(SnapshotRun& run) {
  const std::int64_t tick = TickOf(run);
  if (tick >= nextEvent) {
    if (tick == NextSnapshotTick()) KeepSnapshot(run);
    timeline::ApplyChangesAt(run, current, tick);
    timeline::Schedule(run);
    timeline::Publish(run);
  }
  NoteTick(tick);
}

}  // namespace

namespace timeline {

std::int64_t firstTick = 0;
std::int64_t interval = kFirstInterval;

void ApplyChange(SnapshotRun& run, const FeedChange& c) {
  WorldParameters next = WorldParametersInForce(run.initialBugs);
  next.standard = c.standard;
  next.multiplier = c.multiplier;
  next.rate = c.rate;
  ChangeSettingsInForce(run, next);
}

std::int64_t Frontier(const SnapshotRun& run) {
  Branch& b = branches[current];
  b.frontier = std::max(b.frontier, TickOf(run));
  return b.frontier;
}

void ApplyChangesAt(SnapshotRun& run, int b, std::int64_t tick) {
  const Branch& branch = branches[b];
  for (int i = 0; i < branch.changeCount; ++i)
    if (branch.changes[i].tick == tick) ApplyChange(run, branch.changes[i]);
}

void RestoreAt(SnapshotRun& run, int b, std::int64_t target, bool onIt) {
  const int from = SnapshotBefore(b, target);
  if (from < 0) return;
  if (!onIt || TickOf(run) > target || TickOf(run) < slotTick[from]) {
    InstallKeptImage(Slot(from), run);
    ApplyChangesAt(run, b, TickOf(run));
  }
  while (TickOf(run) < target && population > 0) {
    AdvanceRun(run);
    ApplyChangesAt(run, b, TickOf(run));
  }
}

void ScheduleSnapshotsFrom(std::int64_t frontier) { nextSnapshotTick = (frontier / interval + 1) * interval; }

void HandSnapshots(int from, int to, std::int64_t afterTick) {
  for (int i = 0; i < slots; ++i)
    if (slotTick[i] > afterTick && slotBranch[i] == from) slotBranch[i] = to;
}

void DropSnapshots(int b) {
  for (int i = 0; i < slots; ++i)
    if (slotBranch[i] == b) slotTick[i] = -1;
}

void Schedule(const SnapshotRun& run) { nextEvent = std::min(NextSnapshotTick(), NextChangeTick(TickOf(run))); }

// The feed's records of the timeline and of the branches, as they stand now.
void Publish(const SnapshotRun& run) {
  Frontier(run);
  const Branch& b = branches[current];
  FeedTimeline t;
  t.firstTick = firstTick;
  t.frontierTick = std::max(b.frontier, TickOf(run));
  t.tick = TickOf(run);
  t.snapshots = Kept();
  t.snapshotEvery = interval;
  t.bytesKept = static_cast<std::int64_t>(t.snapshots * slotBytes);
  t.bytesBudget = static_cast<std::int64_t>(kBudget);
  std::copy(b.changes, b.changes + b.changeCount, t.changes);
  t.changeCount = b.changeCount;
  t.branched = run.origin.branched;
  PublishTimeline(t);
  FeedBranches table;
  PublishBranchTable(table, TickOf(run));
  PublishBranches(table);
}

void Arrived(SnapshotRun& run, const char* how) {
  // The picture changed without a tick the window counted.
  SetVisualPage(VisualPage());
  FeedWorldMoved(TickOf(run));
  FeedPause(true);
  Schedule(run);
  Publish(run);
  char said[120];
  std::snprintf(said, sizeof said, "%sat tick %lld, held", how, static_cast<long long>(TickOf(run)));
  FeedSay(said, false);
}

}  // namespace timeline

void StartTimeline(const SnapshotRun& run) {
  StartPanelFeed(run);
  slotBytes = (WorldImageBytes() + 63) / 64 * 64;
  slots = static_cast<int>(std::min<std::size_t>(kMostSnapshots, kBudget / slotBytes));
  std::fill(slotTick, slotTick + kMostSnapshots, -1);
  timeline::interval = kFirstInterval;
  timeline::firstTick = nextSnapshotTick = TickOf(run);
  started = {TickOf(run), WorldParametersInForce(run.initialBugs), run.origin};
  timeline::StartBranches(TickOf(run));
  KeepSnapshot(run);
  timeline::Schedule(run);
  timeline::Publish(run);
}

void TimelineTick(SnapshotRun& run) { NoteEvents(run); }

void GoToTick(SnapshotRun& run, std::int64_t target) {
  const std::int64_t frontier = timeline::Frontier(run);
  timeline::RestoreAt(run, current, std::clamp(target, timeline::firstTick, frontier), true);
  timeline::Arrived(run, "");
}

// In stretches of ticks, each one call of the kernels, that end where the
// timeline or the feed has something due, so that every tick's events are
// noted as if the world had ticked one by one.
bool RunAhead(SnapshotRun& run, std::int64_t target, RunLook look) {
  target = std::min<std::int64_t>(target, static_cast<std::int64_t>(kLastWorldTick));
  FeedRunningTo(target);
  bool reached = true;
  while (TickOf(run) < target && population > 0) {
    const std::int64_t tick = TickOf(run);
    const std::int64_t most = look != nullptr ? look(tick) : kStretchTicks;
    if (most <= 0) {
      reached = false;
      break;
    }
    const std::int64_t due = std::min({target, nextEvent, NextFeedEventTick(), tick + std::min(most, kStretchTicks)});
    AdvanceRun(run, std::max<std::int64_t>(1, due - tick));
    NoteEvents(run);
  }
  timeline::Frontier(run);
  FeedRunningTo(0);
  return reached;
}

void RunToTick(SnapshotRun& run, std::int64_t target, RunLook look) {
  if (target <= TickOf(run)) return GoToTick(run, target);
  const bool reached = RunAhead(run, target, look);
  timeline::Arrived(run, reached ? "run on: " : "stopped on the way: ");
}

const TimelineStart& TimelineStarted() { return started; }

LiveChanges TimelineChanges() { return {branches[current].changes, branches[current].changeCount}; }
