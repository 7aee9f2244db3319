// A bug's turning rule in integers, kept per slot of the table beside it
// (turnLimits, globals.h) so that a move needs no real arithmetic.
#pragma once

#include <cstdint>

// r = w * 2^-32 lies below the running sum c[k] exactly when the draw w lies
// below below[k] (RealDrawsBelow), so the turn is the number of limits at or
// under the draw. Derived from the genes only.
struct TurnLimits {
  std::uint64_t genes;     // the genes they were made from, packed, with kTurnLimitsMade; 0: none yet
  std::uint64_t below[5];  // below[k] = RealDrawsBelow(c[k])
};
constexpr std::uint64_t kTurnLimitsMade = std::uint64_t{1} << 63;
