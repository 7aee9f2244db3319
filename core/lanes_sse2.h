// Four 32-bit lanes in one SSE2 vector: the primitives the generic vector
// forms (core/random_twist_lanes.h) are written over. Only kernel files of the
// sse2 level include this; everything in it is local to each of them.
#pragma once

#include <emmintrin.h>

#include <cstdint>

namespace kernel {
namespace {

struct Lanes4 {
  using V = __m128i;
  static constexpr int kWidth = 4;
  static V Load(const std::uint32_t* at) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at)); }
  static void Store(std::uint32_t* at, V v) { _mm_store_si128(reinterpret_cast<__m128i*>(at), v); }
  static V Splat(std::uint32_t v) { return _mm_set1_epi32(static_cast<int>(v)); }
  static V Xor(V a, V b) { return _mm_xor_si128(a, b); }
  template <int kBits>
  static V ShiftRight(V v) { return _mm_srli_epi32(v, kBits); }
  template <int kBits>
  static V ShiftLeft(V v) { return _mm_slli_epi32(v, kBits); }
  // a ^ (b & c)
  static V XorAnd(V a, V b, V c) { return _mm_xor_si128(a, _mm_and_si128(b, c)); }
  // The bits of a where mask has them, of b elsewhere.
  static V Select(V mask, V a, V b) { return _mm_or_si128(_mm_and_si128(a, mask), _mm_andnot_si128(mask, b)); }
  // v ^ value in the lanes where odd is odd.
  static V XorWhereOdd(V v, V odd, std::uint32_t value) {
    const V wanted = _mm_sub_epi32(_mm_setzero_si128(), _mm_and_si128(odd, Splat(1)));
    return _mm_xor_si128(v, _mm_and_si128(wanted, Splat(value)));
  }
};

}  // namespace
}  // namespace kernel
