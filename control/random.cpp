// The world's random source. The 32-bit Mersenne Twister's output sequence is
// fixed by the language standard, and the derivations below use only integer
// shifts and one exact scaling, so a seed gives the same world everywhere.
#include <random>

#include "control/control.h"
#include "platform/platform.h"

namespace {
std::mt19937 generator;
}

void SeedRandom(std::uint32_t seed) {
  worldSeed = seed;
  generator.seed(seed);
}

void Randomize() { SeedRandom(seedIsFixed ? fixedSeed : TimeOfDaySeed()); }

std::int32_t RandomInt(std::int32_t n) {
  const std::uint64_t output = generator();
  if (n <= 0) return 0;
  return static_cast<std::int32_t>((output * static_cast<std::uint64_t>(n)) >> 32);
}

double RandomReal() { return static_cast<double>(generator()) * 0x1p-32; }
