// Gene-weighted turning and the step along the new heading.
#pragma once

#include <cstdint>

#include "population/bug.h"

// base raised to exponent by repeated multiplication or division from 1.0, one
// real operation per unit of the exponent.
constexpr double RealPower(double base, std::int16_t exponent) {
  double result = 1.0;
  for (int i = 0; i < exponent; ++i) result = result * base;
  for (int i = 0; i > exponent; --i) result = result / base;
  return result;
}
// A bug's turning rule in integers: r = w * 2^-32 lies below the running sum
// c[k] exactly when the draw w lies below below[k] (RealDrawsBelow), so the
// turn is the number of limits at or under the draw. Derived from the genes
// only, and kept per slot of the table beside it (turnLimits, globals.h).
struct TurnLimits {
  std::uint64_t genes;     // the genes they were made from, packed, with kTurnLimitsMade; 0: none yet
  std::uint64_t below[5];  // below[k] = RealDrawsBelow(c[k])
};
constexpr std::uint64_t kTurnLimitsMade = std::uint64_t{1} << 63;
// Makes the limits of slots 1..count anew from their genes (after a table was loaded).
void RebuildTurnLimits(const BugTable& table, std::uint8_t count);

// The probability of each turn 0..5 as the turning rule computes it from the genes.
void TurnProbabilities(const Bug& bug, double probability[6]);
// One gene-weighted turn and step, wrapping at the screen's edges (its largest
// column and row); one draw.
void MoveBug(Bug& bug, std::int16_t lastColumn, std::int16_t lastRow);
