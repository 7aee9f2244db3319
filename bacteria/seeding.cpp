// The first bacteria of a set-up, scattered over the blank screen.
#include "bacteria/bacteria.h"
#include "control/control.h"
#include "platform/platform.h"

void SeedBacteria(std::int16_t maxX, std::int16_t maxY) {
  // The product needs 32 bits; a tenth of it always leaves empty pixels to find.
  const std::int32_t count = static_cast<std::int32_t>(maxX) * maxY / 10;
  for (std::int32_t i = 0; i < count; ++i) {
    std::int16_t x, y;
    do {
      x = static_cast<std::int16_t>(RandomInt(maxX + 1));
      y = static_cast<std::int16_t>(RandomInt(maxY + 1));
    } while (GetPixel(x, y) != 0);
    PutPixel(x, y, foodColor);
  }
}
