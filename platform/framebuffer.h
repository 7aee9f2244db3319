// The framebuffer behind the inline pixel routines of video.h. Only platform/
// writes these; the world reaches the screen through GetPixel and PutPixel.
#pragma once

#include <cstdint>

namespace surface {
// A framebuffer cell. An enum rather than a plain byte: a byte store may alias
// any variable, which would make the compiler reload everything after each pixel.
enum class Pixel : std::uint8_t {};
extern Pixel* activePixels;            // the active page
// The active page's count of colour-0 pixels, kept by every write, so that
// the bacteria can ask whether any spot is left without looking.
extern std::uint32_t* activeEmpty;
extern std::int32_t width, height;     // of the current mode (0 outside graphics mode)

// The top-left cell of the 3x3 square centred on (x, y).
inline Pixel* SquareAt(std::int16_t x, std::int16_t y) { return activePixels + (y - 1) * width + (x - 1); }
// Each colour index's class for the count of a square: 1 when it is the
// colour counted, 16 when it is 0; remade whenever another colour is counted.
extern std::uint8_t squareClass[256];
extern std::int16_t squareClassColour;  // -1: not made yet
void MakeSquareClasses(std::uint8_t colour);
}  // namespace surface
