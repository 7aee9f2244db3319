// The built-in 8x8 font of the graphics surface.
#pragma once
#include <array>
#include <cstdint>
// Glyph rows for characters 32..126; bit 7 of a row byte is the leftmost pixel.
using FontBits = std::array<std::array<std::uint8_t, 8>, 95>;
extern const FontBits kFont8x8;
