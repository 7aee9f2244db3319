// A real raised to a whole power, the one way the world does it: the gene
// weights of the turn and the replenishment factor.
#pragma once

#include <cstdint>

// base raised to exponent by repeated multiplication or division from 1.0, one
// real operation per unit of the exponent.
constexpr double RealPower(double base, std::int16_t exponent) {
  double result = 1.0;
  for (int i = 0; i < exponent; ++i) result = result * base;
  for (int i = 0; i > exponent; --i) result = result / base;
  return result;
}
