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

namespace {

// Pixel by pixel, for a bug that comes to its feeding starving (or with more
// than it can hold): its colour may change within the square.
void FeedPixelByPixel(Bug& bug) {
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

}  // namespace

void FeedAndDrawBug(Bug& bug) {
  // Row by row from the top, left to right, each pixel eaten, the energy held
  // at 1500, then the pixel painted: in colour 4 while the energy is 0. An
  // energy that starts within 1..1500 only grows and stays above 0, so then
  // the whole square is bugColor and its food can be counted at once.
  if (bug.energy <= 0 || bug.energy > kMaxEnergy) return FeedPixelByPixel(bug);
  const SquareCount under = CountSquare(bug.x, bug.y, static_cast<std::uint8_t>(foodColor));
  const int energy = bug.energy + kBacteriumEnergy * under.colour;
  bug.energy = static_cast<std::int16_t>(energy > kMaxEnergy ? kMaxEnergy : energy);
  PaintSquare(bug.x, bug.y, static_cast<std::uint8_t>(bugColor), under.empty);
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
  PaintSquare(bug.x, bug.y, 0, CountSquare(bug.x, bug.y, static_cast<std::uint8_t>(foodColor)).empty);
}
