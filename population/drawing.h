// Feeding, drawing and erasing: the only places where bugs touch the screen.
// FeedAndDrawBug, DrawAllBugs and EraseBug are the rules as they read, pixel
// by pixel; namespace drawing holds the pieces their fast forms in the bug
// step kernels (population/bug_step_*.cpp) share.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/bug.h"
#include "core/globals.h"
#include "platform/page_view.h"

// Eats the food under the body, then paints it (colour 4 while energy is 0).
void FeedAndDrawBug(Bug& bug);
// First drawing after a set-up: slots 1..count eat and are painted in bugColor.
void DrawAllBugs(BugTable& table, std::uint8_t count);
// Clears the body's nine pixels to colour 0.
void EraseBug(const Bug& bug);

namespace drawing {
constexpr std::int16_t kBacteriumEnergy = 40;
constexpr std::int16_t kMaxEnergy = 1500;
constexpr std::int16_t kStarvingColour = 4;

// The active page and the two colours, read once per tick.
struct SquareScreen {
  PageView page;
  std::uint8_t food, bug;  // foodColor, bugColor
};
inline SquareScreen CurrentScreen() {
  return {ActivePage(), static_cast<std::uint8_t>(foodColor), static_cast<std::uint8_t>(bugColor)};
}
// The top-left cell of the body's square.
inline surface::Pixel* SquareOf(const SquareScreen& screen, const Bug& bug) {
  return screen.page.At(bug.x - 1, bug.y - 1);
}
inline void PaintSquare(const SquareScreen& screen, surface::Pixel* at, std::uint8_t colour) {
  for (int row = 0; row < 3; ++row, at += screen.page.stride)
    for (int col = 0; col < 3; ++col) at[col] = surface::Pixel{colour};
}

// FeedAndDrawBug over a square of the page, pixel by pixel, for a bug that
// comes to its feeding starving (or with more than it can hold): its colour may
// change within the square. Returns the change to the page's empty count.
std::int32_t FeedPixelByPixelAt(Bug& bug, const SquareScreen& screen, surface::Pixel* square);

// The feeding of a bug that starts it within 1..kMaxEnergy: its energy only
// grows and stays above 0, so the whole square is bugColor and its food can be
// counted at once. Its energy after eating `eaten` bacteria, and the painting
// of its square, which held `empty` pixels of colour 0 (the change to the
// count of them is returned).
inline bool FeedsPixelByPixel(std::int16_t energy) { return energy <= 0 || energy > kMaxEnergy; }
inline std::int16_t FedEnergy(std::int16_t before, int eaten) {
  const int energy = before + kBacteriumEnergy * eaten;
  return static_cast<std::int16_t>(energy > kMaxEnergy ? kMaxEnergy : energy);
}
inline std::int32_t DrawFedBug(const SquareScreen& screen, surface::Pixel* square, int empty) {
  PaintSquare(screen, square, screen.bug);
  return (screen.bug == 0 ? 9 : 0) - empty;
}
}  // namespace drawing
