// Gene-weighted turning and the step along the new heading.
#include "population/movement.h"

#include <array>
#include <cstddef>

#include "control/random.h"

namespace {

struct Step {
  std::int16_t dx, dy;
};
// Headings d and d+3 step in opposite directions; rows grow downwards.
constexpr Step kSteps[6] = {{0, 2}, {2, 1}, {2, -1}, {0, -2}, {-2, -1}, {-2, 1}};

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

// The edge that was crossed decides where the bug lands, not how far it went.
void Wrap(Bug& bug, std::int16_t lastColumn, std::int16_t lastRow) {
  if (bug.x >= lastColumn) bug.x = 1;
  if (bug.x <= 0) bug.x = static_cast<std::int16_t>(lastColumn - 1);
  if (bug.y >= lastRow) bug.y = 1;
  if (bug.y <= 0) bug.y = static_cast<std::int16_t>(lastRow - 1);
}

}  // namespace

void TurnProbabilities(const Bug& bug, double probability[6]) {
  double weight[6];
  double sum = 0.0;
  for (int k = 0; k < 6; ++k) {
    weight[k] = kGeneWeights[static_cast<std::size_t>(bug.genes[k] + 128)];
    sum = sum + weight[k];
  }
  for (int k = 0; k < 6; ++k) probability[k] = weight[k] / sum;
}

void MoveBug(Bug& bug, std::int16_t lastColumn, std::int16_t lastRow) {
  double c[6];
  RunningSums(bug, c);
  const double r = RandomReal();
  int turn = 0;
  while (turn < 5 && !(r < c[turn])) ++turn;
  bug.direction = static_cast<std::int16_t>((bug.direction + turn) % 6);
  bug.x = static_cast<std::int16_t>(bug.x + kSteps[bug.direction].dx);
  bug.y = static_cast<std::int16_t>(bug.y + kSteps[bug.direction].dy);
  Wrap(bug, lastColumn, lastRow);
}
