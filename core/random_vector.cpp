// The random source's twist eight words at a time with AVX2 and sixteen with
// AVX-512, each new word tempered as soon as it is made: the same block, the
// same outputs as the plain twist in control/random.cpp.
#include "core/random_block.h"

#if VANTREL_X86
#include <immintrin.h>

#define VANTREL_AVX2 __attribute__((target("avx2")))
#define VANTREL_AVX512 __attribute__((target("avx512f")))

namespace random_source {

namespace {

// A pass twists the first 227 words with words still to come, 397 on, and the
// others with words it has twisted already, 227 back. The first step's words
// are copied past the block's end, where the first part's last step finds the
// new words it needs 397 on, and the last word its new next word; so the first
// part runs on to a whole step and every step has fixed distances.
constexpr int kFirstPart = kBlockWords - kShift, kBack = kShift - kBlockWords;
constexpr int SecondPart(int width) { return (kFirstPart + width - 1) / width * width; }
static_assert(SecondPart(8) - kFirstPart <= 8 && SecondPart(16) - kFirstPart <= 16 && kSpareWords >= 16,
              "the copy holds every new word reached 397 on");
static_assert((kBlockWords - SecondPart(8)) % 8 == 0 && (kBlockWords - SecondPart(16)) % 16 == 0);

VANTREL_AVX2 __m256i Load8(const std::uint32_t* at) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
}
VANTREL_AVX2 void Store8(std::uint32_t* at, __m256i v) { _mm256_store_si256(reinterpret_cast<__m256i*>(at), v); }
VANTREL_AVX2 __m256i Splat8(std::uint32_t v) { return _mm256_set1_epi32(static_cast<int>(v)); }

VANTREL_AVX2 __m256i Temper8(__m256i y) {
  y = _mm256_xor_si256(y, _mm256_srli_epi32(y, 11));
  y = _mm256_xor_si256(y, _mm256_and_si256(_mm256_slli_epi32(y, 7), Splat8(kTemperB)));
  y = _mm256_xor_si256(y, _mm256_and_si256(_mm256_slli_epi32(y, 15), Splat8(kTemperC)));
  return _mm256_xor_si256(y, _mm256_srli_epi32(y, 18));
}

// Words i..i+7 from their old selves, the old words after them, and the words
// `far` places on. The matrix goes in where the next word is odd: looked up by
// the next word's lowest bits in a table of {0, matrix} pairs.
VANTREL_AVX2 void Twist8(int i, int far) {
  const __m256i next = Load8(block + i + 1);
  const __m256i y = _mm256_or_si256(_mm256_and_si256(Load8(block + i), Splat8(kUpper)),
                                    _mm256_and_si256(next, Splat8(kLower)));
  const __m256 pairs = _mm256_castsi256_ps(_mm256_setr_epi32(0, static_cast<int>(kMatrix), 0, static_cast<int>(kMatrix), 0,
                                                             static_cast<int>(kMatrix), 0, static_cast<int>(kMatrix)));
  const __m256i matrix = _mm256_castps_si256(_mm256_permutevar_ps(pairs, next));
  const __m256i twisted = _mm256_xor_si256(_mm256_xor_si256(Load8(block + i + far), _mm256_srli_epi32(y, 1)), matrix);
  Store8(block + i, twisted);
  Store8(outputs + i, Temper8(twisted));
}

VANTREL_AVX512 __m512i Splat16(std::uint32_t v) { return _mm512_set1_epi32(static_cast<int>(v)); }

// Truth tables of the three-input logic instruction: a ^ (b & c), and c ? a : b bit by bit.
constexpr int kXorAnd = 0x78, kSelect = 0xe4;

VANTREL_AVX512 __m512i Temper16(__m512i y) {
  y = _mm512_xor_si512(y, _mm512_srli_epi32(y, 11));
  y = _mm512_ternarylogic_epi32(y, _mm512_slli_epi32(y, 7), Splat16(kTemperB), kXorAnd);
  y = _mm512_ternarylogic_epi32(y, _mm512_slli_epi32(y, 15), Splat16(kTemperC), kXorAnd);
  return _mm512_xor_si512(y, _mm512_srli_epi32(y, 18));
}

// Twist8 sixteen words wide: the upper bit and the lower ones picked in one
// step, the matrix put in under a mask of the odd next words.
VANTREL_AVX512 void Twist16(int i, int far) {
  const __m512i next = _mm512_loadu_si512(block + i + 1);
  const __m512i y = _mm512_ternarylogic_epi32(_mm512_load_si512(block + i), next, Splat16(kUpper), kSelect);
  const __m512i shifted = _mm512_xor_si512(_mm512_loadu_si512(block + i + far), _mm512_srli_epi32(y, 1));
  const __mmask16 odd = _mm512_test_epi32_mask(next, Splat16(1));
  const __m512i twisted = _mm512_mask_xor_epi32(shifted, odd, shifted, Splat16(kMatrix));
  _mm512_store_si512(block + i, twisted);
  _mm512_store_si512(outputs + i, Temper16(twisted));
}

}  // namespace

VANTREL_AVX2 void TwistAvx2() {
  Twist8(0, kShift);
  Store8(block + kBlockWords, Load8(block));
#pragma GCC unroll 4
  for (int i = 8; i < SecondPart(8); i += 8) Twist8(i, kShift);
#pragma GCC unroll 4
  for (int i = SecondPart(8); i < kBlockWords; i += 8) Twist8(i, kBack);
}

VANTREL_AVX512 void TwistAvx512() {
  Twist16(0, kShift);
  _mm512_store_si512(block + kBlockWords, _mm512_load_si512(block));
#pragma GCC unroll 2
  for (int i = 16; i < SecondPart(16); i += 16) Twist16(i, kShift);
#pragma GCC unroll 4
  for (int i = SecondPart(16); i < kBlockWords; i += 16) Twist16(i, kBack);
}

}  // namespace random_source

#endif  // VANTREL_X86
