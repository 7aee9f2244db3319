// The world's random source: the 32-bit Mersenne Twister, whose output sequence
// is fixed by the language standard, twisted and tempered a whole block at a
// time by the twist kernel of the level in force (core/random_twist_*.cpp),
// many words at once. The derivations use only integer shifts and one
// exact scaling, so a seed gives the same world everywhere.
#include "core/random.h"

#include <cmath>

#include "core/globals.h"
#include "core/kernels.h"
#include "core/random_block.h"
#include "platform/clock.h"

namespace random_source {

alignas(64) std::uint32_t outputs[kBlockWords + kOutputSlack];
alignas(64) std::uint32_t block[kBlockWords + kSpareWords];
std::uint32_t position = kBlockWords;

namespace {

std::uint32_t Temper(std::uint32_t y) {
  y ^= y >> 11;
  y ^= (y << 7) & kTemperB;
  y ^= (y << 15) & kTemperC;
  return y ^ (y >> 18);
}

}  // namespace

void TemperBlock() {
  for (int k = 0; k < kBlockWords; ++k) outputs[k] = Temper(block[k]);
}

void NextBlock() {
  kernels.twist();
  position = 0;
  ++blocksTwisted;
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

std::uint32_t Randomize() { return seedIsFixed ? fixedSeed : TimeOfDaySeed(); }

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
  TemperBlock();
  position = saved.position;
  return true;
}
