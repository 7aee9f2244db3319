// The tick loop of a lab run, a template so that the per-tick report inlines.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <type_traits>

#include "core/globals.h"
#include "population/tick.h"

// Ticks count from the world's start, also in a world resumed from a file.
struct LabRun {
  long long ticksRun = 0;             // the world's last tick
  long long firstExtinctionTick = 0;  // the first tick whose death sweep found every bug dead; 0: none
  long long startTick = 0;            // the tick the run started from (0 for a new world)
};

namespace lab_run {
// One tick of a run; false when the run stops after it.
template <typename OnTick>
inline bool Tick(LabRun& run, long long t, std::int64_t extinctionsBefore, OnTick& onTick) {
  SimulationTick(bugs, population, maxX, maxY);
  run.ticksRun = t;
  if (run.firstExtinctionTick == 0 && extinctions != extinctionsBefore) run.firstExtinctionTick = t;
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

// Runs up to `ticks` ticks of the world as `from` left it, stopping after one
// that empties it (only a restart can: the program would ask anew). Calls
// onTick(t) after each, and stops after t too when onTick returns false; and
// before the first tick and then between stretches of ticks calls look(t)
// with the last tick run, which answers the last tick of the next stretch: a
// progress line reads the clock so, with no test of its own in every tick.
template <typename OnTick, typename Look>
LabRun RunLabTicks(LabRun from, long long ticks, OnTick onTick, Look look) {
  LabRun run = from;
  run.startTick = from.ticksRun;
  const std::int64_t extinctionsBefore = extinctions;
  const long long last = run.startTick + ticks;
  for (long long t = run.startTick + 1; t <= last;) {
    const long long stretchEnd = std::min(last, std::max(t, static_cast<long long>(look(t - 1))));
    for (; t <= stretchEnd; ++t)
      if (!lab_run::Tick(run, t, extinctionsBefore, onTick)) return run;
  }
  return run;
}

// The same with no look between ticks.
template <typename OnTick>
LabRun RunLabTicks(LabRun from, long long ticks, OnTick onTick) {
  return RunLabTicks(from, ticks, onTick, [](long long) { return std::numeric_limits<long long>::max(); });
}

// Runs up to `ticks` ticks as RunLabTicks does, but a stretch of them at a
// time in one call of the kernels, asking keepGoing() (or keepGoing(t) with
// the last tick run) after each stretch (false stops the run there) and, before the first and between stretches,
// look(t) as above for the last tick of the next one. For a run that reports
// nothing along the way: a stop asked in a stretch comes after it, at most
// kStretchTicks ticks later.
constexpr long long kStretchTicks = 256;
template <typename KeepGoing, typename Look>
LabRun RunLabStretches(LabRun from, long long ticks, KeepGoing keepGoing, Look look) {
  LabRun run = from;
  run.startTick = from.ticksRun;
  const std::int64_t extinctionsBefore = extinctions;
  const long long last = run.startTick + ticks;
  long long t = run.startTick;
  while (t < last) {
    const long long lookedTo = std::max(t + 1, static_cast<long long>(look(t)));
    const long long most = std::min({last, lookedTo, t + kStretchTicks}) - t;
    // A stretch stops after a tick that empties the world or counts an
    // extinction, so that both are seen at their tick.
    t += SimulationTicks(bugs, population, maxX, maxY, most);
    run.ticksRun = t;
    if (run.firstExtinctionTick == 0 && extinctions != extinctionsBefore) run.firstExtinctionTick = t;
    if (population == 0 || !lab_run::GoOn(keepGoing, t)) break;
  }
  return run;
}
template <typename KeepGoing>
LabRun RunLabStretches(LabRun from, long long ticks, KeepGoing keepGoing) {
  return RunLabStretches(from, ticks, keepGoing, [](long long t) { return t + kStretchTicks; });
}

template <typename OnTick>
LabRun RunLabTicks(long long ticks, OnTick onTick) {
  return RunLabTicks(LabRun{}, ticks, onTick);
}
