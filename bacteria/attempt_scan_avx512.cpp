// The empty-spot search kernel at the avx512 level: by the bands of a few
// empty spots, sixteen attempts at a time; over the page or its map, as at
// the avx2 level.
#include "bacteria/attempt_scan_lanes.h"
#include "core/kernels.h"
#include "core/lanes_avx512.h"

int kernel::FirstEmptyAttemptAvx512(const std::uint32_t* draws, int from, int attempts, SpotMap map) {
  if (map != SpotMap::kFewSpotBands) return FirstEmptyAttemptAvx2(draws, from, attempts, map);
  return FirstEmptyInBands<Lanes16>(draws, from, attempts, ScreenColumns(), ScreenRows());
}
