// Shared by the empty-spot search's maps (bacteria/attempt_scan.cpp) and its
// kernels (bacteria/attempt_scan_*.cpp): the bands of the few empty spots, and
// the scalar reading of one attempt. Everything defined here is local to each
// file that includes it.
#pragma once

#include <cstdint>

#include "bacteria/attempt_scan.h"
#include "core/globals.h"
#include "platform/page_view.h"

namespace attempt_scan {

// While the empty spots are few: the bands of draws that can land on one's
// column, and on one's row. A band is the draws alike in their top bits, so
// that an attempt is tested by two shifts, with no scaling: kFineBandBits of
// them for the plain search (how many spots each band reaches), 8 for the
// vector ones (a bit each, 256 bands, so that each set fits one vector, and
// how many spots each reaches).
constexpr int kFineBandBits = 10, kFineBands = 1 << kFineBandBits, kCoarseBands = 256;
extern std::uint16_t columnFine[kFineBands], rowFine[kFineBands];
extern std::uint32_t columnBands[8], rowBands[8];  // aligned for a vector load
extern std::uint16_t columnCoarse[kCoarseBands], rowCoarse[kCoarseBands];

}  // namespace attempt_scan

namespace {

// How many columns and rows RandomInt scales an attempt's draws to: the
// page's, which are the screen's (maxX + 1 and maxY + 1), as the bands count them.
inline std::uint64_t ColumnsOf(const PageView& page) { return static_cast<std::uint64_t>(page.width); }
inline std::uint64_t RowsOf(const PageView& page) { return static_cast<std::uint64_t>(page.height); }

// The spot's cell: RandomInt's scaling of the column and the row draw.
struct Spot {
  std::int32_t x, y;
};
inline Spot SpotOf(const std::uint32_t* attempt, std::uint64_t columns, std::uint64_t rows) {
  return {static_cast<std::int32_t>((attempt[0] * columns) >> 32), static_cast<std::int32_t>((attempt[1] * rows) >> 32)};
}

inline bool IsEmpty(const PageView& page, Spot s) { return *page.At(s.x, s.y) == surface::Pixel{0}; }

inline bool MayBeEmpty(Spot s) {
  const std::int32_t i = (s.y >> 1) * kEmptySquaresPerRow + (s.x >> 1);
  return (emptySquares[i >> 5] >> (i & 31)) & 1u;
}

// Whether an attempt's column and row draws both lie in bands that reach an empty spot.
inline bool InFineBands(const std::uint32_t* attempt) {
  using namespace attempt_scan;
  return columnFine[attempt[0] >> (32 - kFineBandBits)] != 0 && rowFine[attempt[1] >> (32 - kFineBandBits)] != 0;
}

}  // namespace
