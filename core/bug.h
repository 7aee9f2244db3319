// The bug record and the fixed table that holds the live ones.
#pragma once

#include <cstdint>

// One creature. Copied as a whole record by fission and by the death sweep.
struct Bug {
  std::int16_t x, y;           // centre of the 3x3 body; 1..maxX-1, 1..maxY-1
  std::int16_t direction;      // heading 0..5, an index into the step table
  std::int8_t genes[6];        // genes[k-1] weights a turn of k-1 places by 2^gene
  std::int16_t age;            // ticks since creation or the last fission
  std::int16_t energy;         // stored food; below 0 the bug dies
  std::int16_t generation;     // 1 for a created bug, +1 at every fission
};

constexpr int kMaxBugs = 100;
// Slots 1..kMaxBugs; slot 0 is never used, so that slot numbers read as counted.
using BugTable = Bug[kMaxBugs + 1];
