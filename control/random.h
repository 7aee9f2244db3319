// The world's random source. Only the world's rules draw from it, in the order
// they state, so that one seed always yields the same world.
#pragma once

#include <cstdint>

// Seeds from the time of day, or from the fixed seed of the settings.
void Randomize();
void SeedRandom(std::uint32_t seed);
// 0..n-1, or 0 when n <= 0; one draw either way.
std::int32_t RandomInt(std::int32_t n);
// 0 <= r < 1, an exact multiple of 2^-32; one draw.
double RandomReal();

// The generator's whole state, so that a kept world goes on exactly: the block
// of 624 words as last twisted, and how many of its outputs were handed out.
struct RandomState {
  std::uint32_t words[624];
  std::uint32_t position;  // 0..624; 624: the next draw twists a new block
};
RandomState SaveRandomState();
// False, changing nothing, for a position beyond the block.
bool LoadRandomState(const RandomState& state);
