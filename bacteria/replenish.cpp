// Replenishment: how many bacteria a tick adds, and where they settle.
#include "bacteria/replenish.h"

#include "control/globals.h"
#include "control/random.h"
#include "platform/video.h"
#include "population/movement.h"

namespace {

constexpr double kFactorPerBug = 1.1;
constexpr double kOutrightChance = 0.9;  // one attempt in ten ignores the neighbours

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
      RealPower(kFactorPerBug, static_cast<std::int16_t>(replenishStandard - liveBugs)) *
      static_cast<double>(replenishMultiplier);
  // Far below the standard the formula outgrows the 16-bit count; hold it at the top.
  if (amount >= 32767.0) return 32767;
  return static_cast<std::int16_t>(amount);
}

void ReplenishBacteria(std::int16_t count, std::int16_t lastColumn, std::int16_t lastRow) {
  for (std::int16_t placed = 0; placed < count; ++placed) {
    // A full screen cannot take another bacterium; the rest of the call is dropped.
    if (EmptyPixelCount() == 0) return;
    for (;;) {
      const auto x = static_cast<std::int16_t>(RandomInt(lastColumn + 1));
      const auto y = static_cast<std::int16_t>(RandomInt(lastRow + 1));
      bool candidate = GetPixel(x, y) == 0;
      const double r = RandomReal();
      if (r < kOutrightChance && candidate) candidate = TouchesFood(x, y);
      if (candidate) {
        PutPixel(x, y, foodColor);
        break;
      }
    }
  }
}
