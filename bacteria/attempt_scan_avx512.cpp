// The empty-spot search kernel at the avx512 level: by the bands of a few
// empty spots, sixteen attempts at a time; over the page or its map, as at
// the avx2 level.
#include "bacteria/attempt_scan_lanes.h"
#include "core/kernels.h"
#include "core/lanes_avx512.h"

namespace kernel {
namespace {

// AVX-512's sixteen lanes with the search's own operations: the column and
// row draws of sixteen attempts gathered, and the marks of the bands looked up.
struct AttemptLanes16 : Lanes16 {
  // Of 48 draws in three vectors, attempt i's column draw (3i) and row draw
  // (3i + 1), in order: two two-source permutations gather each kind (lanes 16
  // and up of an index name the second source).
  static V Columns(V a, V b, V c) {
    const V ofAB = _mm512_setr_epi32(0, 3, 6, 9, 12, 15, 18, 21, 24, 27, 30, 0, 0, 0, 0, 0);
    const V thenC = _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 17, 20, 23, 26, 29);
    return _mm512_permutex2var_epi32(_mm512_permutex2var_epi32(a, ofAB, b), thenC, c);
  }
  static V Rows(V a, V b, V c) {
    const V ofAB = _mm512_setr_epi32(1, 4, 7, 10, 13, 16, 19, 22, 25, 28, 31, 0, 0, 0, 0, 0);
    const V thenC = _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 18, 21, 24, 27, 30);
    return _mm512_permutex2var_epi32(_mm512_permutex2var_epi32(a, ofAB, b), thenC, c);
  }
  // The marks of the bands of 10 bits, the finest (1024 of a kind, 32
  // words), in two vectors each, and the lanes whose draws' bands are both
  // marked: a lane's word picked from the two by its band's low five bits,
  // its bit shifted to the top by the five above them.
  struct BandMarks {
    static constexpr bool kFinest = true;
    V columnsLow = Load(attempt_scan::columnBits), columnsHigh = Load(attempt_scan::columnBits + 16);
    V rowsLow = Load(attempt_scan::rowBits), rowsHigh = Load(attempt_scan::rowBits + 16);
    static V MarkOf(V low, V high, V draws) {
      return _mm512_sllv_epi32(_mm512_permutex2var_epi32(low, _mm512_srli_epi32(draws, 22), high),
                               _mm512_srli_epi32(draws, 27));
    }
    unsigned InBands(V columnDraws, V rowDraws) const {
      const V zero = _mm512_setzero_si512();
      return _mm512_mask_cmplt_epi32_mask(_mm512_cmplt_epi32_mask(MarkOf(columnsLow, columnsHigh, columnDraws), zero),
                                          MarkOf(rowsLow, rowsHigh, rowDraws), zero);
    }
  };
};

}  // namespace
}  // namespace kernel

int kernel::FirstEmptyAttemptAvx512(const std::uint32_t* draws, int from, int attempts, SpotMap map) {
  if (map != SpotMap::kFewSpotBands) return FirstEmptyAttemptAvx2(draws, from, attempts, map);
  return FirstEmptyInBands<AttemptLanes16>(draws, from, attempts, ActivePage());
}
