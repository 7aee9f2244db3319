// Feeding, drawing and erasing: the only places where bugs touch the screen.
// Eating is nothing but painting over food.
#include "population/drawing.h"

#include "control/globals.h"
#include "platform/video.h"

namespace {

constexpr std::int16_t kBacteriumEnergy = 40;
constexpr std::int16_t kMaxEnergy = 1500;
constexpr std::int16_t kStarvingColour = 4;

}  // namespace

void FeedAndDrawBug(Bug& bug) {
  // Row by row from the top, left to right; the colour follows the energy
  // reached so far. Worked on in locals: a pixel write may alias the record.
  const std::int16_t x = bug.x, y = bug.y;
  std::int16_t energy = bug.energy;
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) {
      const auto px = static_cast<std::int16_t>(x + dx);
      const auto py = static_cast<std::int16_t>(y + dy);
      if (GetPixel(px, py) == foodColor) energy = static_cast<std::int16_t>(energy + kBacteriumEnergy);
      if (energy > kMaxEnergy) energy = kMaxEnergy;
      PutPixel(px, py, energy == 0 ? kStarvingColour : bugColor);
    }
  bug.energy = energy;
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
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx)
      PutPixel(static_cast<std::int16_t>(bug.x + dx), static_cast<std::int16_t>(bug.y + dy), 0);
}
