// The empty-spot search kernel at the avx2 level, eight attempts at a time:
// by the bands of a few empty spots in registers, or with gathers over the
// page or its map of empty squares.
#include "bacteria/attempt_scan_lanes.h"
#include "core/kernels.h"
#include "core/lanes_avx2.h"

namespace kernel {
namespace {

using V = Lanes8::V;

// Which of eight spots are empty on the page (bit i for spot i); the page has
// room past its end for a word read at its last cell.
unsigned EmptyOnPage(const PageView& page, V x, V y) {
  const V cell = _mm256_add_epi32(_mm256_mullo_epi32(y, _mm256_set1_epi32(static_cast<int>(page.stride))), x);
  const V pixels = _mm256_and_si256(_mm256_i32gather_epi32(reinterpret_cast<const int*>(page.cells), cell, 1),
                                    _mm256_set1_epi32(0xFF));
  return static_cast<unsigned>(_mm256_movemask_ps(_mm256_castsi256_ps(_mm256_cmpeq_epi32(pixels, _mm256_setzero_si256()))));
}

// Which of eight spots lie in squares the map marks as holding an empty pixel.
unsigned MarkedOnMap(V x, V y) {
  const V square = _mm256_add_epi32(_mm256_mullo_epi32(_mm256_srli_epi32(y, 1), _mm256_set1_epi32(kEmptySquaresPerRow)),
                                    _mm256_srli_epi32(x, 1));
  const V words = _mm256_i32gather_epi32(reinterpret_cast<const int*>(emptySquares), _mm256_srli_epi32(square, 5), 4);
  return Lanes8::LowBits(_mm256_srlv_epi32(words, _mm256_and_si256(square, _mm256_set1_epi32(31))));
}

// Over the page, or over its map (the page read only for the rare spots in marked squares).
int FirstEmptyGathered(const std::uint32_t* draws, int from, int attempts, std::uint64_t columns, std::uint64_t rows,
                       bool squares) {
  const PageView page = ActivePage();
  const V n = Lanes8::Splat64(columns), m = Lanes8::Splat64(rows);
  // The last vector may reach past the attempts into the block's slack: its
  // spots lie on the page all the same, and what is found there is dropped.
  for (int k = from; k < attempts; k += 8) {
    const std::uint32_t* at = draws + 3 * k;
    const V a = Lanes8::Load(at), b = Lanes8::Load(at + 8), c = Lanes8::Load(at + 16);
    const V x = Lanes8::ScaledBy(Lanes8::Columns(a, b, c), n), y = Lanes8::ScaledBy(Lanes8::Rows(a, b, c), m);
    const unsigned lanes = FirstLanes(attempts - k, 8);
    if (squares) {
      for (unsigned marked = MarkedOnMap(x, y) & lanes; marked != 0; marked &= marked - 1) {
        const int i = __builtin_ctz(marked);
        if (IsEmpty(page, SpotOf(draws + 3 * (k + i), columns, rows))) return k + i;
      }
    } else if (const unsigned empty = EmptyOnPage(page, x, y) & lanes; empty != 0) {
      return k + __builtin_ctz(empty);
    }
  }
  return attempts;
}

}  // namespace
}  // namespace kernel

int kernel::FirstEmptyAttemptAvx2(const std::uint32_t* draws, int from, int attempts, SpotMap map) {
  const std::uint64_t columns = ScreenColumns(), rows = ScreenRows();
  if (map == SpotMap::kFewSpotBands) return FirstEmptyInBands<Lanes8>(draws, from, attempts, columns, rows);
  return FirstEmptyGathered(draws, from, attempts, columns, rows, map == SpotMap::kEmptySquares);
}
