// The first bacteria of a set-up, scattered over the blank screen.
#include "bacteria/seeding.h"

#include "core/globals.h"
#include "core/random.h"
#include "platform/video.h"

void SeedBacteria(std::int16_t lastColumn, std::int16_t lastRow) {
  // The product needs 32 bits; a tenth of it always leaves empty pixels to find.
  const std::int32_t count = static_cast<std::int32_t>(lastColumn) * lastRow / 10;
  for (std::int32_t i = 0; i < count; ++i) {
    std::int16_t x, y;
    do {
      x = static_cast<std::int16_t>(RandomInt(lastColumn + 1));
      y = static_cast<std::int16_t>(RandomInt(lastRow + 1));
    } while (GetPixel(x, y) != 0);
    PutPixel(x, y, foodColor);
  }
}
