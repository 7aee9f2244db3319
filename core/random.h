// The world's random source. Only the world's rules draw from it, in the order
// they state, so that one seed always yields the same world. A draw is inline:
// the generator twists and tempers a whole block of outputs at a time.
#pragma once

#include <cstdint>

// The seed of the next world the dialog starts: the fixed seed of the
// settings, or one from the time of day. StartWorld seeds the generator with it.
std::uint32_t Randomize();
void SeedRandom(std::uint32_t seed);

namespace random_source {
constexpr int kBlockWords = 624;
// The current block's outputs, tempered; only the generator writes them. The
// words past the block's end hold nothing of meaning: a search a vector of
// attempts at a time may read them there, and must drop what it finds.
constexpr int kOutputSlack = 48;
extern std::uint32_t outputs[kBlockWords + kOutputSlack];
// How many of them have been handed out, 0..624; 624: the next draw twists.
// Only the generator's own draws below move it; a fast form holds a DrawCursor.
extern std::uint32_t position;
// Twists the next block and tempers it, by the twist kernel of the level in
// use (core/kernels.h); position becomes 0.
void NextBlock();
}  // namespace random_source

// One draw: the next output of the generator.
inline std::uint32_t RandomWord() {
  if (random_source::position >= random_source::kBlockWords) [[unlikely]] random_source::NextBlock();
  return random_source::outputs[random_source::position++];
}

// A fast form's hold on the generator, so that its position can live in a
// register: how many of the block's outputs are drawn. The rule that keeps
// the sequence true: between TakeDraws and ReturnDraws nothing else draws,
// the holder takes Words()[position], Words()[position + 1], ... in order and
// counts them in position (DrawAt does both, and twists the next block when
// this one is used up), and it returns the cursor before anything else draws.
struct DrawCursor {
  std::uint32_t position;  // 0..624
  // The block's outputs; the same array whatever block it holds.
  static const std::uint32_t* Words() { return random_source::outputs; }
  // Whole draws left in this block.
  std::uint32_t Left() const { return random_source::kBlockWords - position; }
};
inline DrawCursor TakeDraws() { return {random_source::position}; }
inline void ReturnDraws(const DrawCursor& cursor) { random_source::position = cursor.position; }
inline std::uint32_t DrawAt(DrawCursor& cursor) {
  if (cursor.position >= random_source::kBlockWords) [[unlikely]] {
    random_source::NextBlock();
    cursor.position = 0;
  }
  return random_source::outputs[cursor.position++];
}

// 0..n-1, or 0 when n <= 0; one draw either way.
inline std::int32_t RandomInt(std::int32_t n) {
  const std::uint64_t output = RandomWord();
  if (n <= 0) return 0;
  return static_cast<std::int32_t>((output * static_cast<std::uint64_t>(n)) >> 32);
}
// 0 <= r < 1, an exact multiple of 2^-32; one draw.
inline double RandomReal() { return static_cast<double>(RandomWord()) * 0x1p-32; }
// r < limit for the r that a draw w would give, exactly when w < RealDrawsBelow(limit):
// a real threshold on a draw turned into an integer one. limit 0..1.
std::uint64_t RealDrawsBelow(double limit);

// The generator's whole state, so that a kept world goes on exactly: the block
// of 624 words as last twisted, and how many of its outputs were handed out.
struct RandomState {
  std::uint32_t words[624];
  std::uint32_t position;  // 0..624; 624: the next draw twists a new block
};
RandomState SaveRandomState();
// False, changing nothing, for a position beyond the block.
bool LoadRandomState(const RandomState& state);
