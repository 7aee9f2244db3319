// The empty-spot search kernel at the avx2 level, eight attempts at a time:
// by the bands of a few empty spots in registers, or with gathers over the
// page or its map of empty squares.
#include "bacteria/attempt_scan_lanes.h"
#include "core/kernels.h"
#include "core/lanes_avx2.h"

namespace kernel {
namespace {

// AVX2's eight lanes with the search's own operations: the draws scaled as
// RandomInt scales them, the column and row draws of eight attempts gathered,
// and the marks of the bands looked up.
struct AttemptLanes8 : Lanes8 {
  // The high halves of the lanes' 32 x 32-bit products with n, as RandomInt
  // scales a draw by n (n in both halves of every 64-bit lane: Splat64).
  static V Splat64(std::uint64_t n) { return _mm256_set1_epi64x(static_cast<long long>(n)); }
  static V ScaledBy(V draws, V n) {
    const V even = _mm256_srli_epi64(_mm256_mul_epu32(draws, n), 32);
    const V odd = _mm256_mul_epu32(_mm256_srli_epi64(draws, 32), n);
    return _mm256_blend_epi32(even, odd, 0xAA);
  }
  // Of 24 draws in three vectors, attempt i's column draw (draw 3i) and its row
  // draw (3i + 1), in order: the lanes of one kind sit apart in the three, so
  // two blends and a permutation gather them.
  template <int kFromA, int kFromB>
  static V Every3rd(V a, V b, V c, V order) {
    return _mm256_permutevar8x32_epi32(_mm256_blend_epi32(_mm256_blend_epi32(c, b, kFromB), a, kFromA), order);
  }
  static V Columns(V a, V b, V c) { return Every3rd<0x49, 0x92>(a, b, c, _mm256_setr_epi32(0, 3, 6, 1, 4, 7, 2, 5)); }
  static V Rows(V a, V b, V c) { return Every3rd<0x92, 0x24>(a, b, c, _mm256_setr_epi32(1, 4, 7, 2, 5, 0, 3, 6)); }
  // The marks of the bands of 8 bits (256 of a kind, eight words) in one
  // vector each, and the lanes whose draws' bands are both marked: a lane's
  // word picked by its band's low three bits, its bit shifted to the top by
  // the five above them (the top five of the draw).
  struct BandMarks {
    static constexpr bool kFinest = false;
    V columns = LoadBits(attempt_scan::columnBits8), rows = LoadBits(attempt_scan::rowBits8);
    static V LoadBits(const std::uint32_t bits[8]) { return _mm256_load_si256(reinterpret_cast<const __m256i*>(bits)); }
    static V MarkOf(V bits, V draws) {
      return _mm256_sllv_epi32(_mm256_permutevar8x32_epi32(bits, _mm256_srli_epi32(draws, 24)), _mm256_srli_epi32(draws, 27));
    }
    unsigned InBands(V columnDraws, V rowDraws) const {
      return static_cast<unsigned>(
          _mm256_movemask_ps(_mm256_castsi256_ps(_mm256_and_si256(MarkOf(columns, columnDraws), MarkOf(rows, rowDraws)))));
    }
  };
};

using L = AttemptLanes8;
using V = L::V;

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
  return L::LowBits(_mm256_srlv_epi32(words, _mm256_and_si256(square, _mm256_set1_epi32(31))));
}

// Over the page, or over its map (the page read only for the rare spots in marked squares).
int FirstEmptyGathered(const std::uint32_t* draws, int from, int attempts, const PageView& page, bool squares) {
  const std::uint64_t columns = ColumnsOf(page), rows = RowsOf(page);
  const V n = L::Splat64(columns), m = L::Splat64(rows);
  // The last vector may reach past the attempts into the block's slack: its
  // spots lie on the page all the same, and what is found there is dropped.
  for (int k = from; k < attempts; k += 8) {
    const std::uint32_t* at = draws + 3 * k;
    const V a = L::Load(at), b = L::Load(at + 8), c = L::Load(at + 16);
    const V x = L::ScaledBy(L::Columns(a, b, c), n), y = L::ScaledBy(L::Rows(a, b, c), m);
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
  const PageView page = ActivePage();
  if (map == SpotMap::kFewSpotBands) return FirstEmptyInBands<AttemptLanes8>(draws, from, attempts, page);
  return FirstEmptyGathered(draws, from, attempts, page, map == SpotMap::kEmptySquares);
}
