// Feeding, drawing and erasing as the rules read, and the pixel-by-pixel
// feeding the fast forms fall back on. Eating is nothing but painting over food.
#include "population/drawing.h"

#include "platform/video.h"

using drawing::kBacteriumEnergy;
using drawing::kMaxEnergy;
using drawing::kStarvingColour;

namespace {

// The nine pixels of the body, row by row from the top, left to right.
template <typename Visit>
void ForEachPixelOf(const Bug& bug, Visit visit) {
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) visit(static_cast<std::int16_t>(bug.x + dx), static_cast<std::int16_t>(bug.y + dy));
}

}  // namespace

void FeedAndDrawBug(Bug& bug) {
  // Each pixel is eaten, the energy held at 1500, then the pixel painted: in
  // colour 4 while the energy is 0.
  ForEachPixelOf(bug, [&bug](std::int16_t x, std::int16_t y) {
    if (GetPixel(x, y) == foodColor) bug.energy = static_cast<std::int16_t>(bug.energy + kBacteriumEnergy);
    if (bug.energy > kMaxEnergy) bug.energy = kMaxEnergy;
    PutPixel(x, y, bug.energy == 0 ? kStarvingColour : bugColor);
  });
}

void DrawAllBugs(BugTable& table, std::uint8_t count) {
  for (int i = 1; i <= count; ++i) {
    Bug& bug = table[i];
    ForEachPixelOf(bug, [&bug](std::int16_t x, std::int16_t y) {
      if (GetPixel(x, y) == foodColor) bug.energy = static_cast<std::int16_t>(bug.energy + kBacteriumEnergy);
      PutPixel(x, y, bugColor);
    });
  }
}

void EraseBug(const Bug& bug) {
  // All nine pixels to colour 0, whatever they held.
  ForEachPixelOf(bug, [](std::int16_t x, std::int16_t y) { PutPixel(x, y, 0); });
}

std::int32_t drawing::FeedPixelByPixelAt(Bug& bug, const SquareScreen& screen, surface::Pixel* square) {
  std::int16_t energy = bug.energy;
  std::int32_t emptyChange = 0;
  for (int row = 0; row < 3; ++row, square += screen.page.stride)
    for (int col = 0; col < 3; ++col) {
      const auto was = static_cast<std::uint8_t>(square[col]);
      if (was == screen.food) energy = static_cast<std::int16_t>(energy + kBacteriumEnergy);
      if (energy > kMaxEnergy) energy = kMaxEnergy;
      const auto colour = static_cast<std::uint8_t>(energy == 0 ? kStarvingColour : screen.bug);
      emptyChange += (colour == 0) - (was == 0);
      square[col] = surface::Pixel{colour};
    }
  bug.energy = energy;
  return emptyChange;
}
