// Gene-weighted turning and the step along the new heading.
#include "population/movement.h"

#include <array>

#include "core/globals.h"
#include "core/random.h"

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

void TurnProbabilities(const Bug& bug, double probability[6]) {
  double weight[6];
  double sum = 0.0;
  for (int k = 0; k < 6; ++k) {
    weight[k] = kGeneWeights[static_cast<std::size_t>(bug.genes[k] + 128)];
    sum = sum + weight[k];
  }
  for (int k = 0; k < 6; ++k) probability[k] = weight[k] / sum;
}

namespace movement {

[[gnu::noinline]] void MakeTurnLimits(const Bug& bug, TurnLimits& limits) {
  double c[6];
  RunningSums(bug, c);
  for (int k = 0; k < 5; ++k) limits.below[k] = RealDrawsBelow(c[k]);
  limits.genes = GeneKey(bug);
}

}  // namespace movement

namespace {

using movement::MakeTurnLimits;
using movement::TurnAndStep;

// A record outside the table: its limits made for this move alone.
[[gnu::noinline]] void MoveLooseBug(Bug& bug, std::int16_t lastColumn, std::int16_t lastRow) {
  TurnLimits limits;
  MakeTurnLimits(bug, limits);
  TurnAndStep(bug, limits, RandomWord(), lastColumn, lastRow);
}

}  // namespace

void RebuildTurnLimits(const BugTable& table, std::uint8_t count) {
  for (int slot = 1; slot <= count; ++slot) MakeTurnLimits(table[slot], turnLimits[slot]);
}

void MoveBug(Bug& bug, std::int16_t lastColumn, std::int16_t lastRow) {
  // A bug of the table has its limits kept in its slot, made anew whenever
  // its genes are no longer those they were made from.
  const std::uintptr_t offset = reinterpret_cast<std::uintptr_t>(&bug) - reinterpret_cast<std::uintptr_t>(&bugs[1]);
  if (offset >= kMaxBugs * sizeof(Bug)) [[unlikely]] return MoveLooseBug(bug, lastColumn, lastRow);
  std::uint32_t position = random_source::position;
  MoveSlotBug(bug, turnLimits[1 + offset / sizeof(Bug)], position, lastColumn, lastRow);
  random_source::position = position;
}
