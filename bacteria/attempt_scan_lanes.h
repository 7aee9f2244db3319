// The empty-spot search by bands written once over a lane type: one of
// core/lanes_*.h with the search's own operations added by the kernel file
// (Columns and Rows of a vector of attempts, and a set of band marks held in
// registers, BandMarks, whose InBands gives the lanes whose bands are both
// marked). A vector of attempts at a time, each attempt's band of column
// draws and band of row draws tested in registers; where the marks held are
// of bands wider than the finest, a lane they pass is tested again by the
// finest marks before the page is read for it. Included only by the search
// kernels of the vector levels.
#pragma once

#include "bacteria/attempt_scan_local.h"

namespace kernel {
namespace {

// The first attempt from..attempts-1 whose spot is empty, or attempts. The
// last vector may reach past the attempts into the block's slack
// (random_source::kOutputSlack): what it finds there is dropped.
template <typename L>
int FirstEmptyInBands(const std::uint32_t* draws, int from, int attempts, const PageView& page) {
  constexpr int w = L::kWidth;
  const std::uint64_t columns = ColumnsOf(page), rows = RowsOf(page);
  const typename L::BandMarks marks;
  for (int k = from; k < attempts; k += w) {
    const std::uint32_t* at = draws + 3 * k;
    const typename L::V a = L::Load(at), b = L::Load(at + w), c = L::Load(at + 2 * w);
    for (unsigned marked = marks.InBands(L::Columns(a, b, c), L::Rows(a, b, c)) & FirstLanes(attempts - k, w);
         marked != 0; marked &= marked - 1) {
      const int i = __builtin_ctz(marked);
      const std::uint32_t* attempt = at + 3 * i;
      if ((L::BandMarks::kFinest || InBands(attempt) != 0) && IsEmpty(page, SpotOf(attempt, columns, rows))) return k + i;
    }
  }
  return attempts;
}

}  // namespace
}  // namespace kernel
