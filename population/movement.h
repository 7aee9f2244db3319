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
// The probability of each turn 0..5 as the turning rule computes it from the genes.
void TurnProbabilities(const Bug& bug, double probability[6]);
// One gene-weighted turn and step, wrapping at the screen's edges (its largest
// column and row); one draw.
void MoveBug(Bug& bug, std::int16_t lastColumn, std::int16_t lastRow);
