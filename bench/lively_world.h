// The world the benchmarks run: a lively one, whose population swings
// between about 50 and 100.
#pragma once

#include "control/world.h"

inline WorldParameters LivelyWorld() {
  WorldParameters w = DefaultWorldParameters();
  w.seed = 3;
  w.bugs = 20;
  w.standard = 50;
  w.multiplier = 10;
  w.rate = 100;
  w.newCount = 20;
  return w;
}
