// The tick loop of a lab run, a template so that the per-tick report inlines.
#pragma once

#include "control/control.h"

template <typename OnTick>
long long RunLabTicks(const LabOptions& options, OnTick onTick) {
  for (long long t = 1; t <= options.ticks; ++t) {
    SimulationTick(bugs, population, maxX, maxY);
    onTick(t);
    // Only a restart can empty the world; the interactive program would ask anew.
    if (population == 0) return t;
  }
  return options.ticks;
}
