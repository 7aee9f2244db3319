// The random source's block as its twists see it: the generator's constants,
// the untempered block, and the one temper of a whole block. Shared by
// core/random.cpp and the twist kernels (core/random_twist_*.cpp).
#pragma once

#include <cstdint>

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

// The block's outputs made anew from its words (after a block is loaded).
void TemperBlock();

}  // namespace random_source
