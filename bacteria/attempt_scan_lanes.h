// The empty-spot search by bands written once over a lane type: one of
// core/lanes_*.h with the search's own operations added by the kernel file
// (Columns and Rows of a vector of attempts, LoadMarks and MarkOf of the
// bands). A vector of attempts at a time, each attempt's band of column draws
// and band of row draws tested in registers, the page read only where both
// reach an empty spot. Included only by the search kernels of the vector levels.
#pragma once

#include "bacteria/attempt_scan_local.h"

namespace kernel {
namespace {

// A bit for each of the first `count` lanes of a vector of them.
inline unsigned FirstLanes(int count, int width) { return count >= width ? ~0u : (1u << count) - 1; }

// The first attempt from..attempts-1 whose spot is empty, or attempts. The
// last vector may reach past the attempts into the block's slack
// (random_source::kOutputSlack): what it finds there is dropped.
template <typename L>
int FirstEmptyInBands(const std::uint32_t* draws, int from, int attempts, const PageView& page) {
  using namespace attempt_scan;
  constexpr int w = L::kWidth;
  const std::uint64_t columns = ColumnsOf(page), rows = RowsOf(page);
  const typename L::V columnMarks = L::LoadMarks(columnBands), rowMarks = L::LoadMarks(rowBands);
  for (int k = from; k < attempts; k += w) {
    const std::uint32_t* at = draws + 3 * k;
    const typename L::V a = L::Load(at), b = L::Load(at + w), c = L::Load(at + 2 * w);
    const typename L::V inBands = L::And(L::MarkOf(columnMarks, L::template ShiftRight<24>(L::Columns(a, b, c))),
                                         L::MarkOf(rowMarks, L::template ShiftRight<24>(L::Rows(a, b, c))));
    for (unsigned marked = L::LowBits(inBands) & FirstLanes(attempts - k, w); marked != 0; marked &= marked - 1) {
      const int i = __builtin_ctz(marked);
      if (IsEmpty(page, SpotOf(draws + 3 * (k + i), columns, rows))) return k + i;
    }
  }
  return attempts;
}

}  // namespace
}  // namespace kernel
