// The tick loop of a lab run, a template so that the per-tick report inlines.
#pragma once

#include <cstdint>
#include <type_traits>

#include "core/globals.h"
#include "population/tick.h"

// Ticks count from the world's start, also in a world resumed from a file.
struct LabRun {
  long long ticksRun = 0;             // the world's last tick
  long long firstExtinctionTick = 0;  // the first tick whose death sweep found every bug dead; 0: none
  long long startTick = 0;            // the tick the run started from (0 for a new world)
};

// Runs up to `ticks` ticks of the world as `from` left it, stopping after one
// that empties it (only a restart can: the program would ask anew). Calls
// onTick(t) after each, and stops after t too when onTick returns false.
template <typename OnTick>
LabRun RunLabTicks(LabRun from, long long ticks, OnTick onTick) {
  LabRun run = from;
  run.startTick = from.ticksRun;
  const std::int64_t extinctionsBefore = extinctions;
  for (long long t = run.startTick + 1; t <= run.startTick + ticks; ++t) {
    SimulationTick(bugs, population, maxX, maxY);
    run.ticksRun = t;
    if (run.firstExtinctionTick == 0 && extinctions != extinctionsBefore) run.firstExtinctionTick = t;
    if constexpr (std::is_void_v<std::invoke_result_t<OnTick&, long long>>) {
      onTick(t);
    } else {
      if (!onTick(t)) return run;
    }
    if (population == 0) return run;
  }
  return run;
}

template <typename OnTick>
LabRun RunLabTicks(long long ticks, OnTick onTick) {
  return RunLabTicks(LabRun{}, ticks, onTick);
}
