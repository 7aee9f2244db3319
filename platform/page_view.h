// The active page as the world's fast forms write it: its cells row by row and
// its count of empty cells. Everything else reaches the screen through the
// operations of video.h.
#pragma once

#include <cstddef>
#include <cstdint>

namespace surface {
// A cell of a page. An enum rather than a plain byte: a byte store may alias
// any variable, which would make the compiler reload everything after each pixel.
enum class Pixel : std::uint8_t {};
}  // namespace surface

struct PageView {
  // Row 0 first, `stride` cells from one row to the next. A few cells past the
  // last row's end can be read (not written), so that a pixel can be read as
  // the low byte of a word anywhere on the page.
  surface::Pixel* cells;
  std::ptrdiff_t stride;
  std::int32_t width, height;
  // The page's count of cells of colour 0, which the bacteria ask before every
  // placement. The rule that keeps it true: whoever writes cells through the
  // view adds, for each cell it writes, 1 if the cell becomes 0 and -1 if it
  // was 0, before anything else reads the count or writes a pixel; a writer
  // may add up a whole run of writes and add them at once.
  std::uint32_t* empty;

  surface::Pixel* At(std::int32_t x, std::int32_t y) const { return cells + y * stride + x; }
};

// The page GetPixel and PutPixel work on (the active page), in the current
// mode; valid until the active page or the mode changes.
PageView ActivePage();
