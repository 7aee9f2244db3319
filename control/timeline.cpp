// The timeline: snapshots of the running world within a fixed budget, the
// world taken back to any tick by restoring the nearest one and running on,
// and the live changes of the replenishment, made again on their ticks.
#include "control/timeline.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "control/advance_run.h"
#include "core/globals.h"
#include "feed/feed_run.h"
#include "platform/video.h"
#include "snapshot/snapshot_memory.h"

namespace {

// The budget, whatever the run's length: 64 MiB hold some 140 images of a VGA
// world, some 40 of an IBM 8514 one. A page keeps less.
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
int slots = 0;
std::size_t slotBytes = 0;
std::int64_t interval = kFirstInterval;
std::int64_t nextSnapshotTick = 0;
std::int64_t frontier = 0;  // the furthest tick the branch has reached before the latest jump
std::int64_t nextEvent = 0;  // TimelineTick does more only from this tick on
TimelineStart started;
FeedChange changes[kMostChanges];  // the branch's live changes, oldest first
int changeCount = 0;

std::int64_t TickOf(const SnapshotRun& run) { return static_cast<std::int64_t>(run.tick); }

std::uint8_t* Slot(int i) { return store + static_cast<std::size_t>(i) * slotBytes; }

int Kept() {
  int n = 0;
  for (int i = 0; i < slots; ++i) n += slotTick[i] >= 0;
  return n;
}

// The feed's record of the timeline, as it stands now.
void Publish(const SnapshotRun& run) {
  FeedTimeline t;
  t.firstTick = started.tick;
  t.frontierTick = std::max(frontier, TickOf(run));
  t.tick = TickOf(run);
  t.snapshots = Kept();
  t.snapshotEvery = interval;
  t.bytesKept = static_cast<std::int64_t>(t.snapshots * slotBytes);
  t.bytesBudget = static_cast<std::int64_t>(kBudget);
  std::copy(changes, changes + changeCount, t.changes);
  t.changeCount = changeCount;
  t.branched = run.origin.branched;
  PublishTimeline(t);
}

std::int64_t NextSnapshotTick() { return slots > 0 ? nextSnapshotTick : LLONG_MAX; }

std::int64_t NextChangeTick(std::int64_t now) {
  for (int i = 0; i < changeCount; ++i)
    if (changes[i].tick >= now + 1) return changes[i].tick;
  return LLONG_MAX;
}

void Schedule(const SnapshotRun& run) { nextEvent = std::min(NextSnapshotTick(), NextChangeTick(TickOf(run))); }

// Twice the interval: the snapshots off the new grid go (the world's first stays).
void Thin() {
  interval *= 2;
  for (int i = 0; i < slots; ++i)
    if (slotTick[i] > started.tick && slotTick[i] % interval != 0) slotTick[i] = -1;
}

int FreeSlot() {
  for (int i = 0; i < slots; ++i)
    if (slotTick[i] < 0) return i;
  return -1;
}

// The latest snapshot at or before tick; -1 when there is none.
int SnapshotBefore(std::int64_t tick) {
  int best = -1;
  for (int i = 0; i < slots; ++i)
    if (slotTick[i] >= 0 && slotTick[i] <= tick && (best < 0 || slotTick[i] > slotTick[best])) best = i;
  return best;
}

// Taken on the ticks that are multiples of the interval; when every slot is
// used the interval doubles, so the budget holds the whole run.
void KeepSnapshot(const SnapshotRun& run) {
  const std::int64_t tick = TickOf(run);
  int slot = FreeSlot();
  if (slot < 0) {
    Thin();
    slot = FreeSlot();
  }
  if (slot >= 0 && (tick == started.tick || tick % interval == 0)) {
    KeepWorldImage(run, Slot(slot));
    slotTick[slot] = tick;
  }
  nextSnapshotTick = (tick / interval + 1) * interval;
}

void Apply(SnapshotRun& run, const FeedChange& c) {
  WorldParameters next = WorldParametersInForce(run.initialBugs);
  next.standard = c.standard;
  next.multiplier = c.multiplier;
  next.rate = c.rate;
  ChangeSettingsInForce(run, next);
}

void ApplyChangesAt(SnapshotRun& run, std::int64_t tick) {
  for (int i = 0; i < changeCount; ++i)
    if (changes[i].tick == tick) Apply(run, changes[i]);
}

// What lay after tick on the old branch is forgotten: a new one starts there.
void StartBranchAt(std::int64_t tick) {
  for (int i = 0; i < slots; ++i)
    if (slotTick[i] > tick) slotTick[i] = -1;
  while (changeCount > 0 && changes[changeCount - 1].tick > tick) --changeCount;
  FeedBranchAt(tick);
  frontier = tick;
  nextSnapshotTick = (tick / interval + 1) * interval;
}

// Whether a change at tick has room once the changes after it are forgotten.
bool RoomForChangeAt(std::int64_t tick) {
  int kept = 0;
  for (int i = 0; i < changeCount; ++i) kept += changes[i].tick < tick;
  return kept < kMostChanges;
}

void SayHeld(std::int64_t tick) {
  char said[80];
  std::snprintf(said, sizeof said, "at tick %lld, held", static_cast<long long>(tick));
  FeedSay(said, false);
}

}  // namespace

void StartTimeline(const SnapshotRun& run) {
  StartPanelFeed(run);
  slotBytes = (WorldImageBytes() + 63) / 64 * 64;
  slots = static_cast<int>(std::min<std::size_t>(kMostSnapshots, kBudget / slotBytes));
  std::fill(slotTick, slotTick + kMostSnapshots, -1);
  interval = kFirstInterval;
  started = {TickOf(run), WorldParametersInForce(run.initialBugs), run.origin};
  frontier = nextSnapshotTick = started.tick;
  changeCount = 0;
  KeepSnapshot(run);
  Schedule(run);
  Publish(run);
}

void TimelineTick(SnapshotRun& run) {
  const std::int64_t tick = TickOf(run);
  if (tick >= nextEvent) {
    if (tick == NextSnapshotTick()) KeepSnapshot(run);
    ApplyChangesAt(run, tick);
    Schedule(run);
    Publish(run);
  }
  NoteTick(tick);
}

// From the nearest snapshot at or before the tick (or from where the world
// stands, when that is nearer), forward tick by tick, the live changes made
// again on their ticks; then held.
void GoToTick(SnapshotRun& run, std::int64_t target) {
  frontier = std::max(frontier, TickOf(run));
  target = std::clamp(target, started.tick, frontier);
  const int from = SnapshotBefore(target);
  if (from < 0) return;
  if (TickOf(run) > target || TickOf(run) < slotTick[from]) {
    InstallKeptImage(Slot(from), run);
    ApplyChangesAt(run, TickOf(run));
  }
  while (TickOf(run) < target && population > 0) {
    AdvanceRun(run);
    ApplyChangesAt(run, TickOf(run));
  }
  // The picture changed without a tick the window counted.
  SetVisualPage(VisualPage());
  FeedWorldMoved(TickOf(run));
  FeedPause(true);
  Schedule(run);
  Publish(run);
  SayHeld(TickOf(run));
}

void ChangeReplenishment(SnapshotRun& run, std::int16_t standard, std::int16_t multiplier, std::int16_t rate) {
  const std::int64_t tick = TickOf(run);
  frontier = std::max(frontier, tick);
  const FeedChange change{tick, standard, multiplier, rate};
  if (!RoomForChangeAt(tick)) {
    FeedSay("not changed: a branch holds at most 64 live changes", true);
    return;
  }
  if (tick < frontier) StartBranchAt(tick);
  if (changeCount > 0 && changes[changeCount - 1].tick == tick) changes[changeCount - 1] = change;
  else changes[changeCount++] = change;
  Apply(run, change);
  Schedule(run);
  Publish(run);
  char said[120];
  std::snprintf(said, sizeof said, "from tick %lld: standard %d, multiplier %d, rate %d%%",
                static_cast<long long>(tick + 1), standard, multiplier, rate);
  FeedSay(said, false);
}

const TimelineStart& TimelineStarted() { return started; }

LiveChanges TimelineChanges() { return {changes, changeCount}; }
