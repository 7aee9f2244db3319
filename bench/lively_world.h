// The world both benchmarks run: a lively one, whose population swings
// between about 50 and 100.
#pragma once

#include "lab/lab.h"

inline LabOptions LivelyWorld(long long ticks) {
  LabOptions o;
  o.seed = 3;
  o.bugs = 20;
  o.standard = 50;
  o.multiplier = 10;
  o.rate = 100;
  o.newCount = 20;
  o.ticks = ticks;
  return o;
}
