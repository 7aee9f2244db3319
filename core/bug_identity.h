// A bug's identity in the lineage, kept per slot beside the bug table while
// the lineage is observed; the world itself never reads it.
#pragma once

#include <cstdint>

struct BugIdentity {
  std::uint64_t number;     // 1, 2, 3... in the order bugs were made since the lineage started; 0: none
  std::uint64_t parent;     // the number of the bug it split from; 0 for a bug created at random
  std::int64_t birthTick;   // the tick that made it; a lineage's first bugs have the tick it started at
  std::int8_t changedGene;  // the gene its split changed from its parent's, 0..5; -1 for a created bug
  std::int8_t delta;        // by how much: +1 or -1 (the gene wraps at the ends of 8 bits); 0 for a created bug
};
