// The random source's block as its twists see it, shared by the plain twist
// (control/random.cpp) and the vector ones (control/random_vector.cpp).
#pragma once

#include <cstdint>

#include "core/cpu.h"
#include "core/random.h"

namespace random_source {

constexpr int kShift = 397;  // the word each word is mixed with lies this far on
constexpr std::uint32_t kMatrix = 0x9908b0dfu, kUpper = 0x80000000u, kLower = 0x7fffffffu;
constexpr std::uint32_t kTemperB = 0x9d2c5680u, kTemperC = 0xefc60000u;

// Past the block's end the vector twists copy the first words they twist, so
// that a word's next and far words always lie a fixed distance on and no step
// wraps around the end. Only they read these words, and only after writing them.
constexpr int kSpareWords = 16;
// As last twisted, untempered; aligned for the widest vector stores.
extern std::uint32_t block[kBlockWords + kSpareWords];

#if VANTREL_X86
// The next block twisted and tempered into outputs, 8 words at a time with
// AVX2 and 16 with AVX-512: only where the CPU has them (core/cpu.h).
void TwistAvx2();
void TwistAvx512();
#endif

}  // namespace random_source
