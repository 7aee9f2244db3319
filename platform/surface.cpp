// The graphics surface: two pages of 8-bit colour indices, the mode's geometry
// and palette, text drawing, and entering and leaving graphics mode.
#include <cstring>

#include "platform/font8x8.h"
#include "platform/platform_local.h"
#include "platform/video.h"

namespace surface {

// Static storage for the largest mode, so that entering a mode allocates nothing.
Pixel pages[2][kPageCells];
std::uint32_t emptyCount[2];
Pixel* activePixels = pages[0];
// Moves together with activePixels: PutPixel adjusts this count for the page that pointer names,
// so changing one alone would credit writes to the wrong page.
std::uint32_t* activeEmpty = &emptyCount[0];
std::uint64_t pictureVersion = 0;
// Zero outside graphics mode, which makes the bounds tests in GetPixel and PutPixel reject every
// point.
std::int32_t width = 0, height = 0;
std::int16_t visualPage = 0;
std::uint32_t palette[256];
bool graphicsOpen = false;
std::string caption = "VANTREL";

namespace {

std::int16_t maxColor = 0;
std::int16_t drawColour = 0;
std::int16_t graphResult = 0;
std::string graphError;

// Error numbers in the style of the old interface: negative means failure.
constexpr std::int16_t kNotDetected = -2, kNoWindow = -3, kInvalidMode = -10;

// A blank page: every pixel empty.
void Blank(Pixel* page, std::uint32_t& empty) {
  // Rows are packed at the current mode's width, so only the first width * height cells belong to
  // the picture; the geometry must be set before this runs.
  std::memset(page, 0, static_cast<std::size_t>(width * height));
  empty = static_cast<std::uint32_t>(width * height);
  ++pictureVersion;
}

// Returns false so that Enter can record a failure and leave in one statement. A later success
// resets only graphResult, so the text counts only while that is negative.
bool Fail(std::int16_t code, std::string reason) {
  graphResult = code;
  graphError = std::move(reason);
  return false;
}

bool Enter(std::int16_t driver, std::int16_t mode) {
  if (driver < 0) return Fail(kNotDetected, "no graphics adapter found");
  const Mode* m = FindMode(driver, mode);
  if (m == nullptr)
    return Fail(kInvalidMode, "graphics mode " + std::to_string(mode) + " is not offered by driver " +
                                  std::to_string(driver));
  // Both rejections come before this point, so a refused driver or mode leaves geometry, palette
  // and pages as they were. Blank and the window backend read these values, hence they are set
  // first.
  width = m->width;
  height = m->height;
  maxColor = m->maxColor;
  drawColour = maxColor;
  FillPalette(*m, palette);
  Blank(pages[0], emptyCount[0]);
  Blank(pages[1], emptyCount[1]);
  activePixels = pages[0];
  activeEmpty = &emptyCount[0];
  visualPage = 0;
  std::string reason;
  if (!window::Open(reason)) {
    // Without a window the pixel operations must do nothing again; graphicsOpen is still false
    // here, so CloseGraph would not reset the size.
    width = height = 0;
    return Fail(kNoWindow, reason);
  }
  graphicsOpen = true;
  graphResult = 0;
  return true;
}

}  // namespace
}  // namespace surface

using namespace surface;

void InitGraph(std::int16_t driver, std::int16_t mode, std::string_view /*path*/) {
  // Every driver is built in, so there is no driver file to look for.
  if (graphicsOpen) CloseGraph();
  // The returned bool can be dropped, since Enter leaves the outcome in graphResult and
  // graphError.
  Enter(driver, mode);
}

std::int16_t GraphResult() { return graphResult; }
const std::string& GraphErrorText() { return graphError; }

void CloseGraph() {
  if (!graphicsOpen) return;
  window::Close();
  graphicsOpen = false;
  width = height = 0;
  // Keys still queued, and a quit request, would otherwise carry over into the next graphics
  // session.
  keyboard::Clear();
}

std::int16_t GetMaxX() { return static_cast<std::int16_t>(width - 1); }
std::int16_t GetMaxY() { return static_cast<std::int16_t>(height - 1); }
std::int16_t GetMaxColor() { return maxColor; }

void SetActivePage(std::int16_t page) {
  // Any number other than 1 selects page 0, so the index stays inside the two pages.
  const int p = page == 1 ? 1 : 0;
  activePixels = pages[p];
  activeEmpty = &emptyCount[p];
}

void SetVisualPage(std::int16_t page) {
  visualPage = page == 1 ? 1 : 0;
  ++pictureVersion;  // the picture changed even if no pixel did
}

void ClearDevice() { Blank(activePixels, *activeEmpty); }

void OutTextXY(std::int16_t x, std::int16_t y, std::string_view text) {
  ++pictureVersion;
  int left = x;
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    // The font table starts at the space: 'A' (65) is glyph 33. Bytes outside 32..126 are drawn as
    // '?'.
    const int glyph = c >= 32 && c <= 126 ? c - 32 : '?' - 32;
    // The high bit of a row is its leftmost pixel. Only set bits are written, so the background
    // shows through.
    for (int row = 0; row < 8; ++row)
      for (int col = 0; col < 8; ++col)
        if (kFont8x8[glyph][row] & (0x80 >> col))
          PutPixel(static_cast<std::int16_t>(left + col), static_cast<std::int16_t>(y + row), drawColour);
    left += 8;
    if (left >= width) break;  // the rest of the text lies beyond the right edge
  }
}

std::int16_t GetPixel(std::int16_t x, std::int16_t y) {
  // A negative coordinate turns into a huge unsigned value (-1 becomes 4294967295), so one
  // comparison per axis rejects both sides.
  if (static_cast<std::uint32_t>(x) >= static_cast<std::uint32_t>(width) ||
      static_cast<std::uint32_t>(y) >= static_cast<std::uint32_t>(height))
    return 0;
  return static_cast<std::uint8_t>(activePixels[y * width + x]);
}

void PutPixel(std::int16_t x, std::int16_t y, std::int16_t colour) {
  if (static_cast<std::uint32_t>(x) >= static_cast<std::uint32_t>(width) ||
      static_cast<std::uint32_t>(y) >= static_cast<std::uint32_t>(height))
    return;
  Pixel& pixel = activePixels[y * width + x];
  // Only the low 8 bits are kept, so 256 is stored and counted as 0. The count must be adjusted
  // before the store, while the old value is readable: colour 5 over 0 adds 0 - 1, which wraps to
  // one less, and 0 over 0 adds nothing.
  const auto index = static_cast<std::uint8_t>(colour);
  *activeEmpty += static_cast<std::uint32_t>(index == 0) - static_cast<std::uint32_t>(pixel == Pixel{0});
  pixel = Pixel{index};
}

PageView ActivePage() { return {activePixels, width, width, height, activeEmpty}; }

std::int32_t EmptyPixelCount() { return static_cast<std::int32_t>(*activeEmpty); }
std::int32_t PageEmptyPixelCount(std::int16_t page) { return static_cast<std::int32_t>(emptyCount[page == 1 ? 1 : 0]); }

void RecountEmptyPixels() {
  for (int p = 0; p < 2; ++p) {
    std::uint32_t empty = 0;
    for (std::int32_t i = 0; i < width * height; ++i) empty += pages[p][i] == Pixel{0};
    emptyCount[p] = empty;
  }
}

// The cast keeps the index inside the 256 entries; -1 reads entry 255.
std::uint32_t PaletteColour(std::int16_t index) { return palette[static_cast<std::uint8_t>(index)]; }

void SetWindowCaption(std::string_view text) { caption = text; }

std::int16_t VisualPage() { return visualPage; }

void RestorePages(const std::uint8_t* page0, const std::uint8_t* page1) {
  const std::uint8_t* from[2] = {page0, page1};
  // Each source must hold at least this many bytes, laid out for the mode already entered.
  const auto count = static_cast<std::size_t>(width * height);
  for (int p = 0; p < 2; ++p) {
    std::memcpy(pages[p], from[p], count);
    std::uint32_t empty = 0;
    for (std::size_t i = 0; i < count; ++i) empty += from[p][i] == 0;
    emptyCount[p] = empty;
  }
  // The copy bypasses PutPixel, so the counts are rebuilt above and the change is announced here.
  ++pictureVersion;
}
const std::uint8_t* PagePixels(std::int16_t page) {
  return reinterpret_cast<const std::uint8_t*>(pages[page == 1 ? 1 : 0]);
}
