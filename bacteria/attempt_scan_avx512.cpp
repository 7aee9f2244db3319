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
  // 256 marks (eight words) in both halves of one vector, each lane's mark looked up: bit 0.
  static V LoadMarks(const std::uint32_t marks[8]) {
    return _mm512_broadcast_i64x4(_mm256_load_si256(reinterpret_cast<const __m256i*>(marks)));
  }
  static V MarkOf(V marks, V index) {
    return _mm512_srlv_epi32(_mm512_permutexvar_epi32(_mm512_srli_epi32(index, 5), marks),
                             _mm512_and_si512(index, Splat(31)));
  }
};

}  // namespace
}  // namespace kernel

int kernel::FirstEmptyAttemptAvx512(const std::uint32_t* draws, int from, int attempts, SpotMap map) {
  if (map != SpotMap::kFewSpotBands) return FirstEmptyAttemptAvx2(draws, from, attempts, map);
  return FirstEmptyInBands<AttemptLanes16>(draws, from, attempts, ActivePage());
}
