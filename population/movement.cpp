// Gene-weighted turning and the step along the new heading.
#include "population/movement.h"

#include <array>

#include "core/globals.h"
#include "core/random.h"
#include "core/real_power.h"

namespace {

// RealPower(2.0, g) for every 8-bit gene, worked out once by the same loop:
// each step is exact, so the table holds the very values the loop gives, and a
// long-evolved gene no longer costs a hundred multiplications per move.
constexpr auto kGeneWeights = [] {
  std::array<double, 256> w{};
  for (int g = -128; g <= 127; ++g) w[static_cast<std::size_t>(g + 128)] = RealPower(2.0, static_cast<std::int16_t>(g));
  return w;
}();

// Running sums c[0..5] of the turn probabilities, summed in slot order.
void RunningSums(const Bug& bug, double c[6]) {
  TurnProbabilities(bug, c);
  for (int k = 1; k < 6; ++k) c[k] = c[k - 1] + c[k];
}

}  // namespace

void MoveBug(Bug& bug, std::int16_t lastColumn, std::int16_t lastRow) {
  double sum = 0.0;
  for (const std::int8_t gene : bug.genes) sum = sum + RealPower(2.0, gene);
  double c[6];
  for (int k = 0; k < 6; ++k) c[k] = RealPower(2.0, bug.genes[k]) / sum;
  for (int k = 1; k < 6; ++k) c[k] = c[k - 1] + c[k];
  const double r = RandomReal();
  int turn = 5;
  for (int k = 0; k < 5; ++k)
    if (r < c[k]) {
      turn = k;
      break;
    }
  bug.direction = static_cast<std::int16_t>((bug.direction + turn) % 6);
  bug.x = static_cast<std::int16_t>(bug.x + movement::kSteps[bug.direction].dx);
  bug.y = static_cast<std::int16_t>(bug.y + movement::kSteps[bug.direction].dy);
  if (bug.x >= lastColumn) bug.x = 1;
  if (bug.x <= 0) bug.x = static_cast<std::int16_t>(lastColumn - 1);
  if (bug.y >= lastRow) bug.y = 1;
  if (bug.y <= 0) bug.y = static_cast<std::int16_t>(lastRow - 1);
}

void TurnProbabilities(const Bug& bug, double probability[6]) {
  double weight[6];
  double sum = 0.0;
  for (int k = 0; k < 6; ++k) {
    weight[k] = kGeneWeights[static_cast<std::size_t>(bug.genes[k] + 128)];
    sum = sum + weight[k];
  }
  for (int k = 0; k < 6; ++k) probability[k] = weight[k] / sum;
}

void RebuildTurnLimits(const BugTable& table, std::uint8_t count) {
  for (int slot = 1; slot <= count; ++slot) movement::MakeTurnLimits(table[slot], turnLimits[slot]);
}

namespace movement {

[[gnu::noinline]] void MakeTurnLimits(const Bug& bug, TurnLimits& limits) {
  double c[6];
  RunningSums(bug, c);
  // A sum rounded up to 1 or past it lies under no draw.
  for (int k = 0; k < 5; ++k) {
    const std::uint64_t below = RealDrawsBelow(c[k]);
    const std::uint32_t atMost = below > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<std::uint32_t>(below - 1);
    limits.atMost[k] = atMost;
  }
  for (int k = 5; k < 8; ++k) limits.atMost[k] = 0xFFFFFFFFu;
  limits.genes = GeneKey(bug);
}

}  // namespace movement
