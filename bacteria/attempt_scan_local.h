// Shared by the empty-spot search's maps (bacteria/attempt_scan.cpp) and its
// kernels (bacteria/attempt_scan_*.cpp): which map the search may go by, and
// the scalar reading of one attempt. Everything defined here is local to each
// file that includes it.
#pragma once

#include <cstdint>

#include "core/globals.h"
#include "platform/page_view.h"

namespace attempt_scan {

extern bool mapped;  // emptySquares describes the active page

// While the empty spots are few: the bands of 2^columnShift columns and of
// 2^rowShift rows that hold one (a bit each, 256 bands at most, so that each
// set fits one vector), and how many spots each band holds.
extern bool banded;
extern int columnShift, rowShift;
extern std::uint32_t columnBands[8], rowBands[8];  // aligned for a vector load
extern std::uint16_t columnBandSpots[256], rowBandSpots[256];

}  // namespace attempt_scan

namespace {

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

inline bool Marked(const std::uint32_t bands[8], std::int32_t band) { return (bands[band >> 5] >> (band & 31)) & 1u; }

inline bool InMarkedBands(Spot s) {
  using namespace attempt_scan;
  return Marked(columnBands, s.x >> columnShift) && Marked(rowBands, s.y >> rowShift);
}

}  // namespace
