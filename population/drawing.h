// Feeding, drawing and erasing: the only places where bugs touch the screen.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/globals.h"
#include "platform/framebuffer.h"
#include "core/bug.h"

// Eats the food under the body, then paints it (colour 4 while energy is 0).
void FeedAndDrawBug(Bug& bug);
// First drawing after a set-up: slots 1..count eat and are painted in bugColor.
void DrawAllBugs(BugTable& table, std::uint8_t count);
// Clears the body's nine pixels to colour 0.
void EraseBug(Bug& bug);

// EraseBug and FeedAndDrawBug over a body's square of the framebuffer, inline
// for the tick: the screen's page, width and colours are read once per tick,
// and each returns how the count of empty pixels changed, for the caller to
// keep (the tick keeps it in a register and stores it once).
namespace drawing {
constexpr std::int16_t kBacteriumEnergy = 40;
constexpr std::int16_t kMaxEnergy = 1500;
constexpr std::int16_t kStarvingColour = 4;

struct SquareScreen {
  surface::Pixel* pixels;         // the active page
  std::ptrdiff_t width;           // wide already, so that row offsets fold into addresses
  const std::uint8_t* classes;    // surface::squareClass, made for the food colour
  std::uint8_t food, bug;         // foodColor, bugColor
};

inline SquareScreen CurrentScreen() {
  const auto food = static_cast<std::uint8_t>(foodColor);
  if (food != surface::squareClassColour) [[unlikely]] surface::MakeSquareClasses(food);
  return {surface::activePixels, surface::width, surface::squareClass, food, static_cast<std::uint8_t>(bugColor)};
}
// The top-left cell of the body's square.
inline surface::Pixel* SquareOf(const SquareScreen& screen, const Bug& bug) {
  return screen.pixels + (bug.y - 1) * screen.width + (bug.x - 1);
}
// The square's pixels of the food colour (low four bits) and of colour 0 (times 16).
// A pixel at a time: the square was often just painted by stores narrower
// than a row, and a wider read would wait for them to land.
inline int ClassesOfSquare(const SquareScreen& screen, const surface::Pixel* square) {
  const auto* at = reinterpret_cast<const std::uint8_t*>(square);
  const std::ptrdiff_t w = screen.width;
  const std::uint8_t* c = screen.classes;
  return c[at[0]] + c[at[1]] + c[at[2]] + c[at[w]] + c[at[w + 1]] + c[at[w + 2]] + c[at[2 * w]] +
         c[at[2 * w + 1]] + c[at[2 * w + 2]];
}
inline void PaintSquare(const SquareScreen& screen, surface::Pixel* at, std::uint8_t colour) {
  for (int row = 0; row < 3; ++row, at += screen.width)
    for (int col = 0; col < 3; ++col) at[col] = surface::Pixel{colour};
}

inline std::int32_t EraseBugAt(const SquareScreen& screen, surface::Pixel* square) {
  // Only the empty pixels matter here: compared directly, with no table behind each read.
  int emptyBefore = 0;
  const surface::Pixel* row = square;
  for (int r = 0; r < 3; ++r, row += screen.width)
    for (int col = 0; col < 3; ++col) emptyBefore += row[col] == surface::Pixel{0};
  PaintSquare(screen, square, 0);
  return 9 - emptyBefore;
}

// Pixel by pixel, for a bug that comes to its feeding starving (or with more
// than it can hold): its colour may change within the square.
std::int32_t FeedPixelByPixelAt(Bug& bug, const SquareScreen& screen, surface::Pixel* square);

// The feeding of a bug that starts it within 1..kMaxEnergy: its energy after
// eating `eaten` bacteria, and the painting of its square, which held `empty`
// pixels of colour 0 (the change to the count of them is returned).
inline std::int16_t FedEnergy(std::int16_t before, int eaten) {
  const int energy = before + kBacteriumEnergy * eaten;
  return static_cast<std::int16_t>(energy > kMaxEnergy ? kMaxEnergy : energy);
}
inline std::int32_t DrawFedBug(const SquareScreen& screen, surface::Pixel* square, int empty) {
  PaintSquare(screen, square, screen.bug);
  return (screen.bug == 0 ? 9 : 0) - empty;
}
inline bool FeedsPixelByPixel(std::int16_t energy) { return energy <= 0 || energy > kMaxEnergy; }

inline std::int32_t FeedAndDrawBugAt(Bug& bug, const SquareScreen& screen, surface::Pixel* square) {
  // Row by row from the top, left to right, each pixel eaten, the energy held
  // at 1500, then the pixel painted: in colour 4 while the energy is 0. An
  // energy that starts within 1..1500 only grows and stays above 0, so then
  // the whole square is bugColor and its food can be counted at once.
  if (FeedsPixelByPixel(bug.energy)) [[unlikely]] return FeedPixelByPixelAt(bug, screen, square);
  const int classes = ClassesOfSquare(screen, square);
  bug.energy = FedEnergy(bug.energy, classes & 15);
  return DrawFedBug(screen, square, classes >> 4);
}
}  // namespace drawing
