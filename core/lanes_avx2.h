// Eight 32-bit lanes in one AVX2 vector: the primitives the generic vector
// forms (core/random_twist_lanes.h, bacteria/attempt_scan_lanes.h) are written
// over. Only kernel files of the avx2 level include this; everything in it is
// local to each of them.
#pragma once

#include <immintrin.h>

#include <cstdint>

namespace kernel {
namespace {

struct Lanes8 {
  using V = __m256i;
  static constexpr int kWidth = 8;
  static V Load(const std::uint32_t* at) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at)); }
  static void Store(std::uint32_t* at, V v) { _mm256_store_si256(reinterpret_cast<__m256i*>(at), v); }
  static V Splat(std::uint32_t v) { return _mm256_set1_epi32(static_cast<int>(v)); }
  static V Xor(V a, V b) { return _mm256_xor_si256(a, b); }
  static V And(V a, V b) { return _mm256_and_si256(a, b); }
  template <int kBits>
  static V ShiftRight(V v) { return _mm256_srli_epi32(v, kBits); }
  template <int kBits>
  static V ShiftLeft(V v) { return _mm256_slli_epi32(v, kBits); }
  static V ShiftRightBy(V v, int bits) { return _mm256_srl_epi32(v, _mm_cvtsi32_si128(bits)); }
  // a ^ (b & c)
  static V XorAnd(V a, V b, V c) { return _mm256_xor_si256(a, _mm256_and_si256(b, c)); }
  // The bits of a where mask has them, of b elsewhere.
  static V Select(V mask, V a, V b) { return _mm256_or_si256(_mm256_and_si256(a, mask), _mm256_andnot_si256(mask, b)); }
  // v ^ value in the lanes where odd is odd: value looked up by odd's lowest
  // bit in a table of {0, value} pairs.
  static V XorWhereOdd(V v, V odd, std::uint32_t value) {
    const auto n = static_cast<int>(value);
    const __m256 pairs = _mm256_castsi256_ps(_mm256_setr_epi32(0, n, 0, n, 0, n, 0, n));
    return _mm256_xor_si256(v, _mm256_castps_si256(_mm256_permutevar_ps(pairs, odd)));
  }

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
  // A bit set of 256 marks (eight words) held in one vector, and each lane's
  // mark looked up in it: bit 0 of the result.
  static V LoadMarks(const std::uint32_t marks[8]) { return _mm256_load_si256(reinterpret_cast<const __m256i*>(marks)); }
  static V MarkOf(V marks, V index) {
    return _mm256_srlv_epi32(_mm256_permutevar8x32_epi32(marks, _mm256_srli_epi32(index, 5)),
                             _mm256_and_si256(index, Splat(31)));
  }
  // A bit for each lane whose lowest bit is set.
  static unsigned LowBits(V v) {
    return static_cast<unsigned>(_mm256_movemask_ps(_mm256_castsi256_ps(_mm256_slli_epi32(v, 31))));
  }
};

}  // namespace
}  // namespace kernel
