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
// column, and on one's row. A band is the draws alike in their top
// kBandBits bits, so that an attempt is tested by two shifts, with no
// scaling. Each band counts the spots it reaches; its mark says whether it
// reaches any, as a byte (the scalar searches) and as a bit, for the bands
// of 10 bits and for those of 8 (each the union of four), so that a vector
// search holds a whole set of marks in one or two registers. In a set of W
// words, band b's bit lies in word b mod W, at bit 31 - b / W: a lane's word
// is then picked by the low bits of its band and its bit shifted to the top
// by the others, with no mask.
constexpr int kBandBits = 10, kBands = 1 << kBandBits;
extern std::uint16_t columnSpots[kBands], rowSpots[kBands];
extern std::uint8_t columnMarks[kBands], rowMarks[kBands];
// Aligned to 64 bytes, for vector loads.
extern std::uint32_t columnBits[kBands / 32], rowBits[kBands / 32];
extern std::uint32_t columnBits8[kBands / 128], rowBits8[kBands / 128];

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

// 1 when an attempt's column and row draws both lie in bands that reach an
// empty spot, 0 otherwise, with no branch.
inline unsigned InBands(const std::uint32_t* attempt) {
  using namespace attempt_scan;
  return static_cast<unsigned>(columnMarks[attempt[0] >> (32 - kBandBits)] & rowMarks[attempt[1] >> (32 - kBandBits)]);
}

// A bit for each of the first `count` lanes of a vector of them.
inline unsigned FirstLanes(int count, int width) { return count >= width ? ~0u : (1u << count) - 1; }

}  // namespace
