// The inspected bug: picked by a pixel of its square, then followed by slot.
// The death sweep at the start of a tick removes the bugs whose energy is
// below 0 and moves the rest down in order; a split keeps the parent in its
// slot and puts the daughter at the end. So what the next sweep will do to
// the bug's slot is known from the energies as a tick ends.
#include <algorithm>
#include <cstdlib>

#include "feed/feed_local.h"
#include "core/globals.h"
#include "population/movement.h"

namespace {

using feed::state;

bool diesNext = false;  // its energy is below 0: the next sweep removes it
int shiftNext = 0;      // bugs before it that the next sweep removes
std::int64_t nextLook = 0;

// A tick takes at most one unit of a bug's energy: eating only adds, the cap
// holds it at 1500, a split halves an energy of at least 1000. So a bug of
// energy e cannot fall below 0 within min(e, 500) ticks, and while none of
// the bugs up to the inspected one can, nothing moves it: the next look is
// only due then.
void LookAhead() {
  const int slot = state.inspected.slot;
  diesNext = bugs[slot].energy < 0;
  shiftNext = 0;
  int quiet = 500;
  for (int b = 1; b <= slot; ++b) {
    shiftNext += b < slot && bugs[b].energy < 0;
    quiet = std::min<int>(quiet, bugs[b].energy);
  }
  nextLook = feed::Tick() + std::max(1, quiet);
}

// The highest slot is drawn last, on top: a click on overlapping squares takes it.
int BugAt(int x, int y, int reach) {
  int found = 0, best = reach + 1;
  for (int b = 1; b <= population; ++b) {
    const int d = std::max(0, std::max(std::abs(bugs[b].x - x), std::abs(bugs[b].y - y)) - 1);
    if (d <= best) {
      found = b;
      best = d;
    }
  }
  return best <= reach ? found : 0;
}

}  // namespace

namespace feed {

std::int64_t NextInspectedLook() { return nextLook; }

void FollowInspected() {
  FeedInspected& i = state.inspected;
  if (!i.alive || Tick() < nextLook) return;
  if (diesNext) {
    i.alive = false;
    i.diedAtTick = Tick();
    return;
  }
  i.slot -= shiftNext;
  LookAhead();
}

void RefreshInspected() {
  FeedInspected& i = state.inspected;
  if (!i.active || !i.alive) return;
  i.bug = bugs[i.slot];
  TurnProbabilities(i.bug, i.turn);
}

}  // namespace feed

bool FeedInspectAt(int x, int y) {
  // A bug's square is 3x3; a click a few pixels off still finds it on the larger screens.
  const int slot = BugAt(x, y, 3);
  if (slot == 0) return false;
  FeedInspected& i = state.inspected;
  i = {};
  i.active = i.alive = true;
  i.slot = slot;
  i.sinceTick = feed::Tick();
  LookAhead();
  feed::RefreshInspected();
  feed::ScheduleNextEvent();
  return true;
}

bool FeedBugAt(int x, int y, FeedInspected& found) {
  const int slot = BugAt(x, y, 3);
  found = {};
  if (slot == 0) return false;
  found.active = found.alive = true;
  found.slot = slot;
  found.sinceTick = feed::Tick();
  found.bug = bugs[slot];
  TurnProbabilities(found.bug, found.turn);
  return true;
}

void FeedInspectNone() {
  state.inspected = {};
  feed::ScheduleNextEvent();
}
