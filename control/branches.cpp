// The timeline's branches: live changes that go on from a branch's end, or
// start a new branch at an earlier tick beside what lay after it; the world
// moved from one branch to another exactly; the last change undone; and the
// overlay of another branch's history on the charts.
#include <algorithm>
#include <cstdio>

#include "control/timeline.h"
#include "control/timeline_local.h"
#include "feed/feed_run.h"

namespace timeline {

Branch branches[kMostBranches];
int current = 0;

}  // namespace timeline

namespace {

using timeline::Branch;
using timeline::branches;
using timeline::current;
using timeline::TickOf;

// The last changes made, the latest last: what Undo takes back.
struct Undo {
  bool branched = false;    // it started a new branch (else it went on from its branch's end)
  std::int32_t branch = 0;  // the branch it made, or the one it changed
  std::int32_t left = 0;    // the branch it left (its own, when it went on from its end)
  std::int64_t tick = 0;
  bool replaced = false;  // it took the place of an earlier change of the same tick:
  FeedChange previous{};  // that one
};
Undo undos[kMostChanges];
int undoCount = 0;
std::int32_t nextId = 1;
std::uint64_t uses = 0;  // counts the moves onto a branch, for lastUsed
std::int32_t overlayId = 0;

int SlotOf(std::int32_t id) {
  for (int b = 0; b < kMostBranches; ++b)
    if (branches[b].used && branches[b].id == id) return b;
  return -1;
}

void PushUndo(const Undo& u) {
  if (undoCount == kMostChanges) {
    std::copy(undos + 1, undos + undoCount, undos);
    --undoCount;
  }
  undos[undoCount++] = u;
}

bool CanUndo() { return undoCount > 0 && undos[undoCount - 1].branch == branches[current].id; }

bool IsLeaf(int b) {
  for (int x = 0; x < kMostBranches; ++x)
    if (branches[x].used && branches[x].parent == b) return false;
  return true;
}

int FreeBranch() {
  for (int b = 0; b < kMostBranches; ++b)
    if (!branches[b].used) return b;
  return -1;
}

// The branch a new one would drop to make room: the least lately used of the
// branches nothing goes on from, the world's own excepted; -1 when none can go.
int DropCandidate() {
  int best = -1;
  for (int b = 0; b < kMostBranches; ++b)
    if (branches[b].used && b != current && IsLeaf(b) && (best < 0 || branches[b].lastUsed < branches[best].lastUsed))
      best = b;
  return best;
}

void ShowOverlay(int b) {
  overlayId = b < 0 ? 0 : branches[b].id;
  FeedShowOverlay(b, overlayId);
}

void Drop(int b) {
  timeline::DropSnapshots(b);
  const std::int32_t id = branches[b].id;
  branches[b].used = false;
  int kept = 0;
  for (int i = 0; i < undoCount; ++i)
    if (undos[i].branch != id && undos[i].left != id) undos[kept++] = undos[i];
  undoCount = kept;
  if (overlayId == id) ShowOverlay(-1);
}

// A place for a new branch, freed when need be; -1 when none can be had. The
// id of a branch dropped for it goes into `dropped`.
int PlaceForBranch(std::int32_t& dropped) {
  dropped = 0;
  int b = FreeBranch();
  if (b >= 0) return b;
  b = DropCandidate();
  if (b < 0) return -1;
  dropped = branches[b].id;
  Drop(b);
  return b;
}

// The branch whose own ticks hold tick, on the way from b to the world's own
// run: at the tick a branch left its parent, its world is still its parent's.
int OwnerOf(int b, std::int64_t tick) {
  while (branches[b].parent >= 0 && tick <= branches[b].fromTick) b = branches[b].parent;
  return b;
}

// Whether a change at tick has room once the branch's changes from tick on are left aside.
bool RoomForChangeAt(const Branch& b, std::int64_t tick) {
  int kept = 0;
  for (int i = 0; i < b.changeCount; ++i) kept += b.changes[i].tick < tick;
  return kept < kMostChanges;
}

void KeepChangesBefore(Branch& b, std::int64_t tick) {
  while (b.changeCount > 0 && b.changes[b.changeCount - 1].tick >= tick) --b.changeCount;
}

// A new branch at tick, where the world stands before the current branch's
// frontier: its parent's changes before tick, this one at tick.
void Fork(int slot, std::int64_t tick, const FeedChange& change) {
  Branch& c = branches[current];
  Branch& n = branches[slot];
  n = {};
  n.used = true;
  n.id = nextId++;
  n.parent = OwnerOf(current, tick);
  n.fromTick = n.frontier = n.standsAt = tick;
  std::copy(c.changes, c.changes + c.changeCount, n.changes);
  n.changeCount = c.changeCount;
  KeepChangesBefore(n, tick);
  n.changes[n.changeCount++] = change;
  n.unsaved = true;
  n.lastUsed = ++uses;
  c.standsAt = tick;
  FeedKeepHistory(current);
  FeedBranchAt(tick);
  PushUndo({true, n.id, c.id, tick, false, {}});
  const int left = current;
  current = slot;
  timeline::ScheduleSnapshotsFrom(tick);
  ShowOverlay(left);
}

// At the branch's end it goes on with the change (one of the same tick is replaced).
void GoOnWith(const FeedChange& change) {
  Branch& c = branches[current];
  Undo u{false, c.id, c.id, change.tick, false, {}};
  if (c.changeCount > 0 && c.changes[c.changeCount - 1].tick == change.tick) {
    u.replaced = true;
    u.previous = c.changes[c.changeCount - 1];
    c.changes[c.changeCount - 1] = change;
  } else {
    c.changes[c.changeCount++] = change;
  }
  c.unsaved = true;
  PushUndo(u);
}

void SayChange(const FeedChange& c, bool forked, std::int32_t dropped) {
  char said[160];
  int n = std::snprintf(said, sizeof said, "from tick %lld: standard %d, multiplier %d, rate %d%%",
                        static_cast<long long>(c.tick + 1), c.standard, c.multiplier, c.rate);
  if (forked)
    n += std::snprintf(said + n, sizeof said - static_cast<std::size_t>(n), ", a new branch %d", branches[current].id);
  if (dropped > 0)
    std::snprintf(said + n, sizeof said - static_cast<std::size_t>(n), " (branch %d dropped to make room)", dropped);
  FeedSay(said, false);
}

// The world onto branch b at tick, from the branch it is on.
void MoveTo(SnapshotRun& run, int b, std::int64_t tick) {
  Branch& c = branches[current];
  timeline::Frontier(run);
  c.standsAt = TickOf(run);
  FeedKeepHistory(current);
  FeedTakeHistory(b);
  current = b;
  branches[b].lastUsed = ++uses;
  timeline::RestoreAt(run, b, std::clamp(tick, timeline::firstTick, branches[b].frontier), false);
  timeline::ScheduleSnapshotsFrom(branches[b].frontier);
}

// The change at tick that went on from the current branch's end, taken back:
// what came after it, when anything did, becomes a branch of its own.
bool UndoGoingOn(SnapshotRun& run, const Undo& u) {
  Branch& c = branches[current];
  const std::int64_t frontier = timeline::Frontier(run);
  int kept = -1;
  if (frontier > u.tick) {
    std::int32_t dropped = 0;
    kept = PlaceForBranch(dropped);
    if (kept < 0) return false;
    Branch& n = branches[kept];
    n = c;
    n.id = nextId++;
    n.parent = current;
    n.fromTick = u.tick;
    n.standsAt = std::max(TickOf(run), u.tick);
    n.unsaved = true;
    n.lastUsed = ++uses;
    for (int x = 0; x < kMostBranches; ++x)
      if (branches[x].used && x != kept && branches[x].parent == current && branches[x].fromTick > u.tick)
        branches[x].parent = kept;
    timeline::HandSnapshots(current, kept, u.tick);
    FeedKeepHistory(kept);
  }
  KeepChangesBefore(c, u.tick);
  if (u.replaced) c.changes[c.changeCount++] = u.previous;
  c.frontier = c.standsAt = u.tick;
  c.unsaved = true;
  timeline::RestoreAt(run, current, u.tick, false);
  FeedWorldMoved(TickOf(run));
  FeedBranchAt(u.tick);
  timeline::ScheduleSnapshotsFrom(u.tick);
  if (kept >= 0) ShowOverlay(kept);
  return true;
}

}  // namespace

namespace timeline {

void StartBranches(std::int64_t tick) {
  for (Branch& b : branches) b = {};
  Branch& first = branches[0];
  first.used = true;
  first.id = 1;
  first.fromTick = first.frontier = first.standsAt = tick;
  current = 0;
  nextId = 2;
  undoCount = 0;
  uses = 0;
  overlayId = 0;
}

void PublishBranchTable(FeedBranches& out, std::int64_t tick) {
  out = {};
  int order[kMostBranches], n = 0;
  for (int b = 0; b < kMostBranches; ++b)
    if (branches[b].used) order[n++] = b;
  std::sort(order, order + n, [](int a, int b) { return branches[a].id < branches[b].id; });
  const WorldParameters& started = TimelineStarted().answers;
  for (int i = 0; i < n; ++i) {
    const Branch& b = branches[order[i]];
    FeedBranch& f = out.branches[i];
    f.id = b.id;
    f.parent = b.parent >= 0 ? branches[b.parent].id : 0;
    f.fromTick = b.fromTick;
    f.frontierTick = order[i] == current ? std::max(b.frontier, tick) : b.frontier;
    f.standsAt = order[i] == current ? tick : b.standsAt;
    f.standard = started.standard;
    f.multiplier = started.multiplier;
    f.rate = started.rate;
    for (int k = 0; k < b.changeCount; ++k)
      if (b.changes[k].tick <= b.fromTick) f.standard = b.changes[k].standard, f.multiplier = b.changes[k].multiplier,
                                           f.rate = b.changes[k].rate;
    f.changeCount = b.changeCount;
    f.unsaved = b.unsaved;
    out.unsaved = out.unsaved || b.unsaved;
  }
  out.count = n;
  out.current = branches[current].id;
  out.overlay = overlayId;
  out.canUndo = CanUndo();
  if (out.canUndo) {
    out.undoTo = undos[undoCount - 1].left;
    out.undoTick = undos[undoCount - 1].tick;
  }
  const bool free = FreeBranch() >= 0;
  const int drop = free ? -1 : DropCandidate();
  out.dropsNext = drop >= 0 ? branches[drop].id : 0;
  out.full = !free && drop < 0;
}

}  // namespace timeline

void ChangeReplenishment(SnapshotRun& run, std::int16_t standard, std::int16_t multiplier, std::int16_t rate) {
  const std::int64_t tick = TickOf(run);
  const std::int64_t frontier = timeline::Frontier(run);
  const FeedChange change{tick, standard, multiplier, rate};
  if (!RoomForChangeAt(branches[current], tick)) {
    FeedSay("not changed: a branch holds at most 64 live changes", true);
    return;
  }
  std::int32_t dropped = 0;
  const bool forked = tick < frontier;
  if (forked) {
    const int slot = PlaceForBranch(dropped);
    if (slot < 0) {
      FeedSay("not changed: every branch kept leads to this one, so none can make room for a new one", true);
      return;
    }
    Fork(slot, tick, change);
  } else {
    GoOnWith(change);
  }
  timeline::ApplyChange(run, change);
  timeline::Schedule(run);
  timeline::Publish(run);
  SayChange(change, forked, dropped);
}

void SwitchBranch(SnapshotRun& run, std::int32_t id) {
  const int b = SlotOf(id);
  if (b < 0 || b == current) return;
  const int left = current;
  MoveTo(run, b, branches[b].standsAt);
  if (overlayId == id) ShowOverlay(left);
  char how[40];
  std::snprintf(how, sizeof how, "on branch %d, ", id);
  timeline::Arrived(run, how);
}

void UndoChange(SnapshotRun& run) {
  if (!CanUndo()) return;
  const Undo u = undos[--undoCount];
  if (u.branched) {
    const int b = SlotOf(u.left);
    const std::int32_t made = branches[current].id;
    MoveTo(run, b, u.tick);
    if (overlayId == branches[b].id || overlayId == 0) ShowOverlay(SlotOf(made));
  } else if (!UndoGoingOn(run, u)) {
    undos[undoCount++] = u;
    FeedSay("not undone: no branch can make room to keep what came after the change", true);
    return;
  }
  char how[60];
  std::snprintf(how, sizeof how, "undone: on branch %d, ", branches[current].id);
  timeline::Arrived(run, how);
}

// Published at once: a held world's list shows the box as it was set.
void OverlayBranch(const SnapshotRun& run, std::int32_t id) {
  const int b = SlotOf(id);
  ShowOverlay(b == current ? -1 : b);
  timeline::Publish(run);
}

void NoteWorldSaved(const SnapshotRun& run) {
  branches[current].unsaved = false;
  timeline::Publish(run);
}

bool TimelineHoldsUnsaved(bool endKeepsCurrent) {
  for (int b = 0; b < kMostBranches; ++b)
    if (branches[b].used && branches[b].unsaved && !(endKeepsCurrent && b == current)) return true;
  return false;
}
