// Sixteen 32-bit lanes in one AVX-512 vector (its foundation only): the
// primitives the generic vector forms (core/random_twist_lanes.h,
// bacteria/attempt_scan_lanes.h) are written over. Only kernel files of the
// avx512 level include this; everything in it is local to each of them.
#pragma once

// GCC 12's AVX-512 intrinsics start some results from a register they leave
// unset on purpose, which its own uninitialized check then reports (clang
// knows neither the check nor the pragma that names one it lacks).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpragmas"
#pragma GCC diagnostic ignored "-Wunknown-warning-option"
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <immintrin.h>
#pragma GCC diagnostic pop

#include <cstdint>

namespace kernel {
namespace {

struct Lanes16 {
  using V = __m512i;
  static constexpr int kWidth = 16;
  // Truth tables of the three-input logic instruction: a ^ (b & c), and c ? a : b bit by bit.
  static constexpr int kXorAnd = 0x78, kSelect = 0xe4;
  static V Load(const std::uint32_t* at) { return _mm512_loadu_si512(at); }
  static void Store(std::uint32_t* at, V v) { _mm512_store_si512(at, v); }
  static V Splat(std::uint32_t v) { return _mm512_set1_epi32(static_cast<int>(v)); }
  static V Xor(V a, V b) { return _mm512_xor_si512(a, b); }
  static V And(V a, V b) { return _mm512_and_si512(a, b); }
  template <int kBits>
  static V ShiftRight(V v) { return _mm512_srli_epi32(v, kBits); }
  template <int kBits>
  static V ShiftLeft(V v) { return _mm512_slli_epi32(v, kBits); }
  static V ShiftRightBy(V v, int bits) { return _mm512_srl_epi32(v, _mm_cvtsi32_si128(bits)); }
  static V XorAnd(V a, V b, V c) { return _mm512_ternarylogic_epi32(a, b, c, kXorAnd); }
  static V Select(V mask, V a, V b) { return _mm512_ternarylogic_epi32(a, b, mask, kSelect); }
  // v ^ value in the lanes where odd is odd, under a mask.
  static V XorWhereOdd(V v, V odd, std::uint32_t value) {
    return _mm512_mask_xor_epi32(v, _mm512_test_epi32_mask(odd, Splat(1)), v, Splat(value));
  }

  static V Splat64(std::uint64_t n) { return _mm512_set1_epi64(static_cast<long long>(n)); }
  static V ScaledBy(V draws, V n) {
    const V even = _mm512_srli_epi64(_mm512_mul_epu32(draws, n), 32);
    const V odd = _mm512_mul_epu32(_mm512_srli_epi64(draws, 32), n);
    return _mm512_mask_blend_epi32(0xAAAA, even, odd);
  }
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
  static unsigned LowBits(V v) { return _mm512_test_epi32_mask(v, Splat(1)); }
};

}  // namespace
}  // namespace kernel
