// The timeline: the running world kept in memory every so many ticks, within a
// fixed budget, so that a panel can take it back to any tick of the run; and
// the live changes of the replenishment, applied again when the world passes
// their ticks once more.
#include <algorithm>
#include <climits>
#include <cstdio>

#include "feed/feed_local.h"
#include "core/globals.h"
#include "platform/video.h"
#include "population/tick.h"
#include "snapshot/snapshot_memory.h"

namespace {

using feed::state;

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
std::int64_t firstTick = 0;
std::int64_t nextSnapshotTick = 0;
std::int64_t frontier = 0;  // the furthest tick before the latest jump

std::uint8_t* Slot(int i) { return store + static_cast<std::size_t>(i) * slotBytes; }

int Kept() {
  int n = 0;
  for (int i = 0; i < slots; ++i) n += slotTick[i] >= 0;
  return n;
}

void Publish() {
  FeedTimeline& t = state.timeline;
  t.firstTick = firstTick;
  t.snapshots = Kept();
  t.snapshotEvery = interval;
  t.bytesKept = static_cast<std::int64_t>(t.snapshots * slotBytes);
  t.bytesBudget = static_cast<std::int64_t>(kBudget);
}

// Twice the interval: the snapshots off the new grid go (the world's first stays).
void Thin() {
  interval *= 2;
  for (int i = 0; i < slots; ++i)
    if (slotTick[i] > firstTick && slotTick[i] % interval != 0) slotTick[i] = -1;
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

void RunOneTick() {
  SimulationTick(bugs, population);
  ++feed::run->tick;
  if (feed::run->firstExtinctionTick == 0 && extinctions > 0) feed::run->firstExtinctionTick = feed::run->tick;
  feed::SetTick(static_cast<std::int64_t>(feed::run->tick));
}

void Apply(const FeedChange& c) {
  replenishStandard = c.standard;
  replenishMultiplier = c.multiplier;
  replenishRate = c.rate;
}

// What lay after tick on the old branch is forgotten: a new one starts there.
void StartBranchAt(std::int64_t tick) {
  for (int i = 0; i < slots; ++i)
    if (slotTick[i] > tick) slotTick[i] = -1;
  FeedTimeline& t = state.timeline;
  while (t.changeCount > 0 && t.changes[t.changeCount - 1].tick > tick) --t.changeCount;
  feed::CutHistoryAfter(tick);
  frontier = tick;
  t.frontierTick = tick;
  nextSnapshotTick = (tick / interval + 1) * interval;
}

}  // namespace

namespace feed {

void ClearTimeline(std::int64_t fromTick) {
  slotBytes = (WorldImageBytes() + 63) / 64 * 64;
  slots = static_cast<int>(std::min<std::size_t>(kMostSnapshots, kBudget / slotBytes));
  std::fill(slotTick, slotTick + kMostSnapshots, -1);
  interval = kFirstInterval;
  firstTick = frontier = fromTick;
  nextSnapshotTick = fromTick;
  state.timeline = {};
  state.timeline.frontierTick = fromTick;
  Publish();
}

// Taken on the ticks that are multiples of the interval; when every slot is
// used the interval doubles, so the budget holds the whole run.
void KeepSnapshot() {
  const std::int64_t tick = Tick();
  int slot = FreeSlot();
  if (slot < 0) {
    Thin();
    slot = FreeSlot();
  }
  if (slot >= 0 && (tick == firstTick || tick % interval == 0)) {
    KeepWorldImage(*run, Slot(slot));
    slotTick[slot] = tick;
  }
  nextSnapshotTick = (tick / interval + 1) * interval;
  Publish();
}

std::int64_t NextSnapshotTick() { return slots > 0 ? nextSnapshotTick : LLONG_MAX; }

std::int64_t NextChangeTick() {
  const FeedTimeline& t = state.timeline;
  for (int i = 0; i < t.changeCount; ++i)
    if (t.changes[i].tick >= Tick() + 1) return t.changes[i].tick;
  return LLONG_MAX;
}

void ApplyChangesAt(std::int64_t tick) {
  const FeedTimeline& t = state.timeline;
  for (int i = 0; i < t.changeCount; ++i)
    if (t.changes[i].tick == tick) Apply(t.changes[i]);
}

// From the nearest snapshot at or before the tick (or from where the world
// stands, when that is nearer), forward tick by tick, the live changes made
// again on their ticks; then held.
void GoToTick(std::int64_t target) {
  frontier = std::max(frontier, Tick());
  target = std::clamp(target, firstTick, frontier);
  const int from = SnapshotBefore(target);
  if (from < 0) return;
  if (Tick() > target || Tick() < slotTick[from]) {
    InstallKeptImage(Slot(from), *run);
    SetTick(slotTick[from]);
    ApplyChangesAt(Tick());
  }
  while (Tick() < target && population > 0) {
    RunOneTick();
    ApplyChangesAt(Tick());
  }
  // The picture changed without a tick the window counted.
  SetVisualPage(VisualPage());
  state.timeline.frontierTick = frontier;
  state.inspected = {};
  FeedPause(true);
  ScheduleNextEvent();
  char said[80];
  std::snprintf(said, sizeof said, "at tick %lld, held", static_cast<long long>(Tick()));
  Say(said, false);
}

void ChangeReplenishment(std::int16_t standard, std::int16_t multiplier, std::int16_t rate) {
  const std::int64_t tick = Tick();
  frontier = std::max(frontier, tick);
  if (tick < frontier) StartBranchAt(tick);
  FeedTimeline& t = state.timeline;
  const FeedChange change{tick, standard, multiplier, rate};
  if (t.changeCount > 0 && t.changes[t.changeCount - 1].tick == tick) {
    t.changes[t.changeCount - 1] = change;
  } else if (t.changeCount < kMostChanges) {
    t.changes[t.changeCount++] = change;
  } else {
    Say("not changed: a branch holds at most 64 live changes", true);
    return;
  }
  Apply(change);
  answers.standard = standard;
  answers.multiplier = multiplier;
  answers.rate = rate;
  ScheduleNextEvent();
  char said[120];
  std::snprintf(said, sizeof said, "from tick %lld: standard %d, multiplier %d, rate %d%%",
                static_cast<long long>(tick + 1), standard, multiplier, rate);
  Say(said, false);
}

}  // namespace feed
