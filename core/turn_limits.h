// A bug's turning rule in integers, kept per slot of the table beside it
// (turnLimits, globals.h) so that a move needs no real arithmetic.
#pragma once

#include <cstdint>

// r = w * 2^-32 lies at or above the running sum c[k] exactly when the draw w
// lies above atMost[k] = RealDrawsBelow(c[k]) - 1, so the turn is the number
// of limits under the draw: the first k with the draw at most atMost[k].
// Lanes 5..7 hold the largest word, which no draw lies above, so that a
// vector of eight finds that k among them. Derived from the genes only.
struct TurnLimits {
  alignas(32) std::uint32_t atMost[8];
  std::uint64_t genes;  // the genes they were made from, packed, with kTurnLimitsMade; 0: none yet
};
constexpr std::uint64_t kTurnLimitsMade = std::uint64_t{1} << 63;

// The turn a draw gives: how many of the five limits lie under it.
inline int TurnOf(const TurnLimits& limits, std::uint32_t draw) {
  int turn = 0;
  for (int k = 0; k < 5; ++k) turn += draw > limits.atMost[k];
  return turn;
}
