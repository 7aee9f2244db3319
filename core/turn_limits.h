// A bug's turning rule in integers, kept per slot of the table beside it
// (turnLimits, globals.h) so that a move needs no real arithmetic.
#pragma once

#include <cstdint>

// r = w * 2^-32 lies at or above the running sum c[k] exactly when the draw w
// lies above atMost[k] = RealDrawsBelow(c[k]) - 1, so the turn is the number
// of limits under the draw. A vector compare has only signed words: biased
// keeps them biased by kDrawBias, so that a compare of the biased draw with
// them tells the unsigned ones apart. Derived from the genes only.
constexpr std::uint32_t kDrawBias = 0x80000000u;
struct TurnLimits {
  alignas(32) std::int32_t biased[8];  // atMost ^ kDrawBias; lanes 5..7 hold the largest word, under no draw
  std::uint32_t atMost[5];
  std::uint64_t genes;                 // the genes they were made from, packed, with kTurnLimitsMade; 0: none yet
};
constexpr std::uint64_t kTurnLimitsMade = std::uint64_t{1} << 63;

inline std::int32_t BiasedDraw(std::uint32_t draw) { return static_cast<std::int32_t>(draw ^ kDrawBias); }
// The turn a draw gives: how many of the five limits lie under it.
inline int TurnOf(const TurnLimits& limits, std::uint32_t draw) {
  int turn = 0;
  for (int k = 0; k < 5; ++k) turn += draw > limits.atMost[k];
  return turn;
}
