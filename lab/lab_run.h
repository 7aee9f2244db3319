// The tick loop of a lab run, a template so that the per-tick report inlines.
#pragma once

#include <cstdint>
#include <type_traits>

#include "control/globals.h"
#include "population/tick.h"

struct LabRun {
  long long ticksRun = 0;
  long long firstExtinctionTick = 0;  // the first tick whose death sweep found every bug dead; 0: none
};

// Runs up to `ticks` ticks of the started world, stopping after one that
// empties it (only a restart can: the program would ask anew). Calls onTick(t)
// after each, and stops after t too when onTick returns false.
template <typename OnTick>
LabRun RunLabTicks(long long ticks, OnTick onTick) {
  LabRun run;
  const std::int64_t extinctionsBefore = extinctions;
  for (long long t = 1; t <= ticks; ++t) {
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
