// Feeding, drawing and erasing: the only places where bugs touch the screen.
// Eating is nothing but painting over food.
#include "population/drawing.h"

#include "core/globals.h"
#include "platform/video.h"

using drawing::kBacteriumEnergy;
using drawing::kMaxEnergy;
using drawing::kStarvingColour;

std::int32_t drawing::FeedPixelByPixelAt(Bug& bug, const SquareScreen& screen, surface::Pixel* square) {
  std::int16_t energy = bug.energy;
  std::int32_t emptyChange = 0;
  for (int row = 0; row < 3; ++row, square += screen.width)
    for (int col = 0; col < 3; ++col) {
      const auto was = static_cast<std::uint8_t>(square[col]);
      if (was == foodColor) energy = static_cast<std::int16_t>(energy + kBacteriumEnergy);
      if (energy > kMaxEnergy) energy = kMaxEnergy;
      const auto colour = static_cast<std::uint8_t>(energy == 0 ? kStarvingColour : bugColor);
      emptyChange += (colour == 0) - (was == 0);
      square[col] = surface::Pixel{colour};
    }
  bug.energy = energy;
  return emptyChange;
}

void FeedAndDrawBug(Bug& bug) {
  const drawing::SquareScreen screen = drawing::CurrentScreen();
  *surface::activeEmpty += static_cast<std::uint32_t>(FeedAndDrawBugAt(bug, screen, SquareOf(screen, bug)));
}

void DrawAllBugs(BugTable& table, std::uint8_t count) {
  for (int i = 1; i <= count; ++i) {
    Bug& bug = table[i];
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) {
        const auto px = static_cast<std::int16_t>(bug.x + dx);
        const auto py = static_cast<std::int16_t>(bug.y + dy);
        if (GetPixel(px, py) == foodColor) bug.energy = static_cast<std::int16_t>(bug.energy + kBacteriumEnergy);
        PutPixel(px, py, bugColor);
      }
  }
}

void EraseBug(Bug& bug) {
  // All nine pixels to colour 0, whatever they held.
  const drawing::SquareScreen screen = drawing::CurrentScreen();
  *surface::activeEmpty += static_cast<std::uint32_t>(EraseBugAt(screen, SquareOf(screen, bug)));
}
