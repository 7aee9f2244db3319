// The world's random source: the 32-bit Mersenne Twister, whose output sequence
// is fixed by the language standard, twisted a whole block at a time. The
// derivations use only integer shifts and one exact scaling, so a seed gives
// the same world everywhere.
#include "control/random.h"

#include "control/globals.h"
#include "platform/clock.h"

namespace {

constexpr int kWords = 624, kShift = 397;
RandomState state{};

void Twist() {
  std::uint32_t* x = state.words;
  const auto mix = [](std::uint32_t upper, std::uint32_t lower, std::uint32_t far) {
    const std::uint32_t y = (upper & 0x80000000u) | (lower & 0x7fffffffu);
    return far ^ (y >> 1) ^ ((y & 1u) ? 0x9908b0dfu : 0u);
  };
  for (int i = 0; i < kWords - kShift; ++i) x[i] = mix(x[i], x[i + 1], x[i + kShift]);
  for (int i = kWords - kShift; i < kWords - 1; ++i) x[i] = mix(x[i], x[i + 1], x[i + kShift - kWords]);
  x[kWords - 1] = mix(x[kWords - 1], x[0], x[kShift - 1]);
  state.position = 0;
}

std::uint32_t NextOutput() {
  if (state.position >= kWords) Twist();
  std::uint32_t y = state.words[state.position++];
  y ^= y >> 11;
  y ^= (y << 7) & 0x9d2c5680u;
  y ^= (y << 15) & 0xefc60000u;
  return y ^ (y >> 18);
}

}  // namespace

void SeedRandom(std::uint32_t seed) {
  worldSeed = seed;
  state.words[0] = seed;
  for (std::uint32_t i = 1; i < kWords; ++i) {
    const std::uint32_t previous = state.words[i - 1];
    state.words[i] = 1812433253u * (previous ^ (previous >> 30)) + i;
  }
  state.position = kWords;
}

void Randomize() { SeedRandom(seedIsFixed ? fixedSeed : TimeOfDaySeed()); }

std::int32_t RandomInt(std::int32_t n) {
  const std::uint64_t output = NextOutput();
  if (n <= 0) return 0;
  return static_cast<std::int32_t>((output * static_cast<std::uint64_t>(n)) >> 32);
}

double RandomReal() { return static_cast<double>(NextOutput()) * 0x1p-32; }

RandomState SaveRandomState() { return state; }

bool LoadRandomState(const RandomState& saved) {
  if (saved.position > kWords) return false;
  state = saved;
  return true;
}
