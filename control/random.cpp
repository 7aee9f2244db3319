// The world's random source: the 32-bit Mersenne Twister, whose output sequence
// is fixed by the language standard, twisted and tempered a whole block at a
// time, eight words at once where the CPU has AVX2. The derivations use only
// integer shifts and one exact scaling, so a seed gives the same world everywhere.
#include "control/random.h"

#include <cmath>

#include "control/cpu.h"
#if VANTREL_X86
#include <immintrin.h>
#endif
#include "control/globals.h"
#include "platform/clock.h"

namespace random_source {

alignas(32) std::uint32_t outputs[kBlockWords];
std::uint32_t position = kBlockWords;

namespace {

constexpr int kShift = 397;  // the word each word is mixed with lies this far on
constexpr std::uint32_t kMatrix = 0x9908b0dfu, kUpper = 0x80000000u, kLower = 0x7fffffffu;
constexpr std::uint32_t kTemperB = 0x9d2c5680u, kTemperC = 0xefc60000u;

alignas(32) std::uint32_t block[kBlockWords];  // as last twisted, untempered

std::uint32_t Mix(std::uint32_t upper, std::uint32_t lower, std::uint32_t far) {
  const std::uint32_t y = (upper & kUpper) | (lower & kLower);
  return far ^ (y >> 1) ^ ((0u - (y & 1u)) & kMatrix);
}

std::uint32_t Temper(std::uint32_t y) {
  y ^= y >> 11;
  y ^= (y << 7) & kTemperB;
  y ^= (y << 15) & kTemperC;
  return y ^ (y >> 18);
}

void TemperPlain() {
  for (int k = 0; k < kBlockWords; ++k) outputs[k] = Temper(block[k]);
}

// One pass over the block: the first 227 words are mixed with words still to
// be twisted, the others with words twisted earlier in the same pass.
void TwistPlain() {
  int i = 0;
  for (; i < kBlockWords - kShift; ++i) block[i] = Mix(block[i], block[i + 1], block[i + kShift]);
  for (; i < kBlockWords - 1; ++i) block[i] = Mix(block[i], block[i + 1], block[i + kShift - kBlockWords]);
  block[kBlockWords - 1] = Mix(block[kBlockWords - 1], block[0], block[kShift - 1]);
  TemperPlain();
}

#if VANTREL_X86
#define VANTREL_AVX2 __attribute__((target("avx2")))

VANTREL_AVX2 __m256i Load8(const std::uint32_t* at) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
}
VANTREL_AVX2 void Store8(std::uint32_t* at, __m256i v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(at), v); }
VANTREL_AVX2 __m256i Splat(std::uint32_t v) { return _mm256_set1_epi32(static_cast<int>(v)); }

VANTREL_AVX2 __m256i Mix8(const std::uint32_t* word, const std::uint32_t* far) {
  const __m256i y = _mm256_or_si256(_mm256_and_si256(Load8(word), Splat(kUpper)),
                                    _mm256_and_si256(Load8(word + 1), Splat(kLower)));
  const __m256i odd = _mm256_sub_epi32(_mm256_setzero_si256(), _mm256_and_si256(y, Splat(1)));
  return _mm256_xor_si256(_mm256_xor_si256(Load8(far), _mm256_srli_epi32(y, 1)), _mm256_and_si256(odd, Splat(kMatrix)));
}

VANTREL_AVX2 __m256i Temper8(__m256i y) {
  y = _mm256_xor_si256(y, _mm256_srli_epi32(y, 11));
  y = _mm256_xor_si256(y, _mm256_and_si256(_mm256_slli_epi32(y, 7), Splat(kTemperB)));
  y = _mm256_xor_si256(y, _mm256_and_si256(_mm256_slli_epi32(y, 15), Splat(kTemperC)));
  return _mm256_xor_si256(y, _mm256_srli_epi32(y, 18));
}

// The same pass eight words at a time: a word is never mixed with one fewer
// than 227 places away, so eight neighbours can be twisted together.
VANTREL_AVX2 void TwistAvx2() {
  int i = 0;
  for (; i + 8 <= kBlockWords - kShift; i += 8) Store8(block + i, Mix8(block + i, block + i + kShift));
  for (; i < kBlockWords - kShift; ++i) block[i] = Mix(block[i], block[i + 1], block[i + kShift]);
  for (; i + 8 <= kBlockWords - 1; i += 8) Store8(block + i, Mix8(block + i, block + i + kShift - kBlockWords));
  for (; i < kBlockWords - 1; ++i) block[i] = Mix(block[i], block[i + 1], block[i + kShift - kBlockWords]);
  block[kBlockWords - 1] = Mix(block[kBlockWords - 1], block[0], block[kShift - 1]);
  for (int k = 0; k < kBlockWords; k += 8) Store8(outputs + k, Temper8(Load8(block + k)));
}
#endif  // VANTREL_X86

}  // namespace

void NextBlock() {
#if VANTREL_X86
  if (UseAvx2())
    TwistAvx2();
  else
#endif
    TwistPlain();
  position = 0;
}

}  // namespace random_source

using namespace random_source;

void SeedRandom(std::uint32_t seed) {
  worldSeed = seed;
  block[0] = seed;
  for (std::uint32_t i = 1; i < kBlockWords; ++i) {
    const std::uint32_t previous = block[i - 1];
    block[i] = 1812433253u * (previous ^ (previous >> 30)) + i;
  }
  position = kBlockWords;
}

void Randomize() { SeedRandom(seedIsFixed ? fixedSeed : TimeOfDaySeed()); }

std::uint64_t RealDrawsBelow(double limit) {
  // w * 2^-32 < limit holds for the integers w below limit * 2^32, which is exact.
  return static_cast<std::uint64_t>(std::ceil(limit * 0x1p32));
}

RandomState SaveRandomState() {
  RandomState saved;
  for (int k = 0; k < kBlockWords; ++k) saved.words[k] = block[k];
  saved.position = position;
  return saved;
}

bool LoadRandomState(const RandomState& saved) {
  if (saved.position > kBlockWords) return false;
  for (int k = 0; k < kBlockWords; ++k) block[k] = saved.words[k];
  TemperPlain();
  position = saved.position;
  return true;
}
