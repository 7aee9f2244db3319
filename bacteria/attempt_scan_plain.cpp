// The empty-spot search kernel at the plain level: by the bands of draws that
// reach the few empty spots, eight attempts' marks looked up at a time, or
// attempt by attempt over the page or its map of empty squares.
#include "bacteria/attempt_scan_local.h"
#include "core/kernels.h"

namespace {

// The bands of eight attempts are looked up with no branch, and the page read
// only for those whose bands are both marked: a branch on each attempt's
// marks missed often once the marks grew many.
int FirstEmptyInBands(const std::uint32_t* draws, int from, int attempts, const PageView& page) {
  const std::uint64_t columns = ColumnsOf(page), rows = RowsOf(page);
  // The last eight may reach past the attempts into the block's slack: what is found there is dropped.
  for (int k = from; k < attempts; k += 8) {
    const std::uint32_t* at = draws + 3 * k;
    unsigned marked = 0;
    for (int i = 0; i < 8; ++i) marked |= InBands(at + 3 * i) << i;
    for (marked &= FirstLanes(attempts - k, 8); marked != 0; marked &= marked - 1) {
      const int i = __builtin_ctz(marked);
      if (IsEmpty(page, SpotOf(at + 3 * i, columns, rows))) return k + i;
    }
  }
  return attempts;
}

}  // namespace

int kernel::FirstEmptyAttemptPlain(const std::uint32_t* draws, int from, int attempts, SpotMap map) {
  const PageView page = ActivePage();
  if (map == SpotMap::kFewSpotBands) return FirstEmptyInBands(draws, from, attempts, page);
  const std::uint64_t columns = ColumnsOf(page), rows = RowsOf(page);
  const bool squares = map == SpotMap::kEmptySquares;
  for (int k = from; k < attempts; ++k) {
    const Spot s = SpotOf(draws + 3 * k, columns, rows);
    if ((!squares || MayBeEmpty(s)) && IsEmpty(page, s)) return k;
  }
  return attempts;
}
