// The tick loop of a lab run, a template so that the per-tick report inlines.
// The run is the world's one run record (snapshot/snapshot.h), advanced by
// the one routine that advances a run (control/advance_run.h).
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <type_traits>

#include "control/advance_run.h"

namespace lab_run {
// One tick of a run; false when the run stops after it.
template <typename OnTick>
inline bool Tick(SnapshotRun& run, OnTick& onTick) {
  AdvanceRun(run);
  const auto t = static_cast<long long>(run.tick);
  if constexpr (std::is_void_v<std::invoke_result_t<OnTick&, long long>>) {
    onTick(t);
  } else {
    if (!onTick(t)) return false;
  }
  return population != 0;
}

// keepGoing() or keepGoing(t), t the last tick run.
template <typename KeepGoing>
inline bool GoOn(KeepGoing& keepGoing, long long t) {
  if constexpr (std::is_invocable_v<KeepGoing&, long long>) return keepGoing(t);
  else return keepGoing();
}
}  // namespace lab_run

// Runs up to `ticks` ticks of the world as `run` left it, stopping after one
// that empties it (only a restart can: the program would ask anew). Calls
// onTick(t) after each, and stops after t too when onTick returns false; and
// before the first tick and then between stretches of ticks calls look(t)
// with the last tick run, which answers the last tick of the next stretch: a
// progress line reads the clock so, with no test of its own in every tick.
// The run's record goes with the world, so onTick may save it as it stands.
template <typename OnTick, typename Look>
void RunLabTicks(SnapshotRun& run, long long ticks, OnTick onTick, Look look) {
  const long long last = static_cast<long long>(run.tick) + ticks;
  for (long long t = static_cast<long long>(run.tick) + 1; t <= last;) {
    const long long stretchEnd = std::min(last, std::max(t, static_cast<long long>(look(t - 1))));
    for (; t <= stretchEnd; ++t)
      if (!lab_run::Tick(run, onTick)) return;
  }
}

// The same with no look between ticks.
template <typename OnTick>
void RunLabTicks(SnapshotRun& run, long long ticks, OnTick onTick) {
  RunLabTicks(run, ticks, onTick, [](long long) { return std::numeric_limits<long long>::max(); });
}

// Runs up to `ticks` ticks as RunLabTicks does, but a stretch of them at a
// time in one call of the kernels, asking keepGoing() (or keepGoing(t) with
// the last tick run) after each stretch (false stops the run there) and, before the first and between stretches,
// look(t) as above for the last tick of the next one. For a run that reports
// nothing along the way: a stop asked in a stretch comes after it, at most
// kStretchTicks ticks later.
template <typename KeepGoing, typename Look>
void RunLabStretches(SnapshotRun& run, long long ticks, KeepGoing keepGoing, Look look) {
  const long long last = static_cast<long long>(run.tick) + ticks;
  for (long long t = static_cast<long long>(run.tick); t < last;) {
    const long long lookedTo = std::max(t + 1, static_cast<long long>(look(t)));
    const long long most = std::min({last, lookedTo, t + static_cast<long long>(kStretchTicks)}) - t;
    t += AdvanceRun(run, most);
    if (population == 0 || !lab_run::GoOn(keepGoing, t)) break;
  }
}
template <typename KeepGoing>
void RunLabStretches(SnapshotRun& run, long long ticks, KeepGoing keepGoing) {
  RunLabStretches(run, ticks, keepGoing, [](long long t) { return t + static_cast<long long>(kStretchTicks); });
}

// A new world's run of up to `ticks` ticks from tick 0; gives the run.
template <typename OnTick>
SnapshotRun RunLabTicks(long long ticks, OnTick onTick) {
  SnapshotRun run;
  RunLabTicks(run, ticks, onTick);
  return run;
}
