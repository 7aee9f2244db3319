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

  // A bit for each lane whose lowest bit is set.
  static unsigned LowBits(V v) { return _mm512_test_epi32_mask(v, Splat(1)); }
};

}  // namespace
}  // namespace kernel
