// The empty-spot search by bands written once over a lane type
// (core/lanes_*.h): a vector of attempts at a time, each attempt's band of
// columns and band of rows tested in registers, the page read only where
// both are marked. Included only by the search kernels of the vector levels.
#pragma once

#include "bacteria/attempt_scan_local.h"

namespace kernel {
namespace {

// The first attempt from..attempts-1 whose spot is empty, or attempts; the
// attempts after the last whole vector of them go to the narrower search `rest`.
template <typename L, typename Rest>
int FirstEmptyInBands(const std::uint32_t* draws, int from, int attempts, std::uint64_t columns, std::uint64_t rows,
                      Rest rest) {
  using namespace attempt_scan;
  constexpr int w = L::kWidth;
  const PageView page = ActivePage();
  const typename L::V n = L::Splat64(columns), m = L::Splat64(rows);
  const typename L::V columnMarks = L::LoadMarks(columnBands), rowMarks = L::LoadMarks(rowBands);
  int k = from;
  for (; k + w <= attempts; k += w) {
    const std::uint32_t* at = draws + 3 * k;
    const typename L::V a = L::Load(at), b = L::Load(at + w), c = L::Load(at + 2 * w);
    const typename L::V x = L::ScaledBy(L::Columns(a, b, c), n), y = L::ScaledBy(L::Rows(a, b, c), m);
    const typename L::V inBands = L::And(L::MarkOf(columnMarks, L::ShiftRightBy(x, columnShift)),
                                         L::MarkOf(rowMarks, L::ShiftRightBy(y, rowShift)));
    for (unsigned marked = L::LowBits(inBands); marked != 0; marked &= marked - 1) {
      const int i = __builtin_ctz(marked);
      if (IsEmpty(page, SpotOf(draws + 3 * (k + i), columns, rows))) return k + i;
    }
  }
  return rest(draws, k, attempts, columns, rows);
}

}  // namespace
}  // namespace kernel
