// The empty-spot search kernel at the plain level: attempt by attempt, by the
// bands of draws that reach the few empty spots, or over the page or its map
// of empty squares.
#include "bacteria/attempt_scan_local.h"
#include "core/kernels.h"

int kernel::FirstEmptyAttemptPlain(const std::uint32_t* draws, int from, int attempts, SpotMap map) {
  const PageView page = ActivePage();
  const std::uint64_t columns = ColumnsOf(page), rows = RowsOf(page);
  if (map == SpotMap::kFewSpotBands) {
    for (int k = from; k < attempts; ++k)
      if (InFineBands(draws + 3 * k) && IsEmpty(page, SpotOf(draws + 3 * k, columns, rows))) return k;
    return attempts;
  }
  const bool squares = map == SpotMap::kEmptySquares;
  for (int k = from; k < attempts; ++k) {
    const Spot s = SpotOf(draws + 3 * k, columns, rows);
    if ((!squares || MayBeEmpty(s)) && IsEmpty(page, s)) return k;
  }
  return attempts;
}
