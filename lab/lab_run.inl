// The tick loop of a lab run, a template so that the per-tick report inlines.
#pragma once

#include <type_traits>

#include "control/control.h"

// True when the coming tick's death sweep will find no bug alive; usually the
// first bug answers, so the check costs one comparison a tick.
inline bool SweepWillEmptyWorld() {
  for (int i = 1; i <= population; ++i)
    if (bugs[i].energy >= 0) return false;
  return population > 0;
}

template <typename OnTick>
long long RunLabTicks(const LabOptions& options, OnTick onTick, LabExtinctions& extinctions) {
  for (long long t = 1; t <= options.ticks; ++t) {
    if (SweepWillEmptyWorld()) {
      if (extinctions.count++ == 0) extinctions.firstTick = t;
    }
    SimulationTick(bugs, population, maxX, maxY);
    if constexpr (std::is_void_v<std::invoke_result_t<OnTick&, long long>>) {
      onTick(t);
    } else {
      if (!onTick(t)) return t;
    }
    // Only a restart can empty the world; the interactive program would ask anew.
    if (population == 0) return t;
  }
  return options.ticks;
}

template <typename OnTick>
long long RunLabTicks(const LabOptions& options, OnTick onTick) {
  LabExtinctions unused;
  return RunLabTicks(options, onTick, unused);
}
