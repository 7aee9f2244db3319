// The empty-spot search kernel at the plain level: attempt by attempt, over
// the page, its map of empty squares, or the bands of its few empty spots.
#include "bacteria/attempt_scan_local.h"
#include "core/kernels.h"

int kernel::FirstEmptyAttemptPlain(const std::uint32_t* draws, int from, int attempts, std::uint64_t columns,
                                   std::uint64_t rows) {
  using namespace attempt_scan;
  const PageView page = ActivePage();
  for (int k = from; k < attempts; ++k) {
    const Spot s = SpotOf(draws + 3 * k, columns, rows);
    if (banded ? InMarkedBands(s) && IsEmpty(page, s) : (!mapped || MayBeEmpty(s)) && IsEmpty(page, s)) return k;
  }
  return attempts;
}
