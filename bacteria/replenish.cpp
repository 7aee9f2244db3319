// Replenishment: how many bacteria a tick adds, and where they settle.
#include "bacteria/replenish.h"

#include <array>
#include <cstddef>

#include "bacteria/attempt_scan.h"

#include "control/globals.h"
#include "control/random.h"
#include "platform/video.h"
#include "population/movement.h"

namespace {

constexpr double kFactorPerBug = 1.1;
constexpr double kOutrightChance = 0.9;  // one attempt in ten ignores the neighbours

// RealPower(1.1, n) for the exponents a tick can ask for, worked out once by
// the same loop (the same real operations in the same order, so the very
// same values): a world far from its standard no longer costs a hundred
// divisions per tick.
constexpr int kFactorLow = -128, kFactorHigh = 127;
constexpr auto kFactors = [] {
  std::array<double, kFactorHigh - kFactorLow + 1> f{};
  for (int n = kFactorLow; n <= kFactorHigh; ++n)
    f[static_cast<std::size_t>(n - kFactorLow)] = RealPower(kFactorPerBug, static_cast<std::int16_t>(n));
  return f;
}();

double Factor(std::int16_t exponent) {
  if (exponent < kFactorLow || exponent > kFactorHigh) [[unlikely]] return RealPower(kFactorPerBug, exponent);
  return kFactors[static_cast<std::size_t>(exponent - kFactorLow)];
}

bool TouchesFood(std::int16_t x, std::int16_t y) {
  // All nine are read; the centre is the empty spot and never matches.
  bool found = false;
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx)
      found |= GetPixel(static_cast<std::int16_t>(x + dx), static_cast<std::int16_t>(y + dy)) == foodColor;
  return found;
}

}  // namespace

std::int16_t ReplenishCount(std::uint8_t liveBugs) {
  const std::int32_t d = RandomInt(100);
  if (d >= replenishRate) return 0;
  const double amount =
      Factor(static_cast<std::int16_t>(replenishStandard - liveBugs)) *
      static_cast<double>(replenishMultiplier);
  // Far below the standard the formula outgrows the 16-bit count; hold it at the top.
  if (amount >= 32767.0) return 32767;
  return static_cast<std::int16_t>(amount);
}

namespace {

// An attempt's real draw gives r < 0.9 exactly when the draw lies below this.
const std::uint64_t kNeighbourTestBelow = RealDrawsBelow(kOutrightChance);

// The attempt's rule for an empty spot: taken outright when r >= 0.9,
// otherwise only where food touches it.
bool TakesEmptySpot(std::int16_t x, std::int16_t y, std::uint32_t realDraw) {
  return realDraw >= kNeighbourTestBelow || TouchesFood(x, y);
}

// One attempt, draw by draw: column, row, real.
bool Attempt(std::int16_t lastColumn, std::int16_t lastRow) {
  const auto x = static_cast<std::int16_t>(RandomInt(lastColumn + 1));
  const auto y = static_cast<std::int16_t>(RandomInt(lastRow + 1));
  const bool empty = GetPixel(x, y) == 0;
  const std::uint32_t realDraw = RandomWord();
  if (!empty || !TakesEmptySpot(x, y, realDraw)) return false;
  PutPixel(x, y, foodColor);
  return true;
}

// Attempts until one places a bacterium. While whole attempts are left in the
// generator's block they are scanned there for an empty spot, the draws of
// the attempts passed over skipped unread; an attempt that spans two blocks
// is made draw by draw.
void PlaceBacterium(std::int16_t lastColumn, std::int16_t lastRow) {
  using random_source::outputs, random_source::position, random_source::kBlockWords;
  for (;;) {
    const int whole = (kBlockWords - static_cast<int>(position)) / 3;
    const std::uint32_t* draws = outputs + position;
    const int k = FirstEmptyAttempt(draws, whole, lastColumn, lastRow);
    if (k < whole) {
      const std::uint32_t* attempt = draws + 3 * k;
      position += static_cast<std::uint32_t>(3 * k + 3);
      const auto x = static_cast<std::int16_t>((attempt[0] * static_cast<std::uint64_t>(lastColumn + 1)) >> 32);
      const auto y = static_cast<std::int16_t>((attempt[1] * static_cast<std::uint64_t>(lastRow + 1)) >> 32);
      if (TakesEmptySpot(x, y, attempt[2])) {
        PutPixel(x, y, foodColor);
        return;
      }
      continue;
    }
    position += static_cast<std::uint32_t>(3 * whole);
    if (Attempt(lastColumn, lastRow)) return;
  }
}

}  // namespace

void ReplenishBacteria(std::int16_t count, std::int16_t lastColumn, std::int16_t lastRow) {
  if (count <= 0) return;
  // Each bacterium takes at least pixels / empty ones attempts: when the call
  // will take more than a quarter of the page's pixels in all, a map of the
  // empty squares costs less than reading the page for every attempt.
  const bool mapped = 4 * static_cast<std::int32_t>(count) > EmptyPixelCount();
  if (mapped) MapEmptySquares();
  for (std::int16_t placed = 0; placed < count; ++placed) {
    // A full screen cannot take another bacterium; the rest of the call is dropped.
    if (EmptyPixelCount() == 0) break;
    PlaceBacterium(lastColumn, lastRow);
  }
  if (mapped) ForgetEmptySquares();
}
