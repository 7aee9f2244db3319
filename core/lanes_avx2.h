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

  // A bit for each lane whose lowest bit is set.
  static unsigned LowBits(V v) {
    return static_cast<unsigned>(_mm256_movemask_ps(_mm256_castsi256_ps(_mm256_slli_epi32(v, 31))));
  }
};

}  // namespace
}  // namespace kernel
