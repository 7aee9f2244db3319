// Gene-weighted turning and the step along the new heading.
#include "population/movement.h"

#include <array>
#include <cstddef>
#include <cstring>

#include "control/globals.h"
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

namespace {

std::uint64_t GeneKey(const Bug& bug) {
  // One word from the first gene on; the field after the genes is masked off.
  std::uint64_t word;
  std::memcpy(&word, reinterpret_cast<const unsigned char*>(&bug) + offsetof(Bug, genes), sizeof word);
  return (word & 0xFFFFFFFFFFFFull) | kTurnLimitsMade;
}

// Out of line: made only when a bug's genes change, and kept apart from the move.
[[gnu::noinline]] void MakeTurnLimits(const Bug& bug, TurnLimits& limits) {
  double c[6];
  RunningSums(bug, c);
  for (int k = 0; k < 5; ++k) limits.below[k] = RealDrawsBelow(c[k]);
  limits.genes = GeneKey(bug);
}

// The turn by the limits, the step along the new heading, the wrap.
void TurnAndStep(Bug& bug, const TurnLimits& limits, std::int16_t lastColumn, std::int16_t lastRow) {
  // The first running sum above r decides: turn k when c[k-1] <= r < c[k].
  // The sums never fall, so the turn is how many of c[0..4] lie at or under r.
  const std::uint64_t draw = RandomWord();
  int turn = 0;
  for (int k = 0; k < 5; ++k) turn += draw >= limits.below[k];
  bug.direction = static_cast<std::int16_t>((bug.direction + turn) % 6);
  bug.x = static_cast<std::int16_t>(bug.x + kSteps[bug.direction].dx);
  bug.y = static_cast<std::int16_t>(bug.y + kSteps[bug.direction].dy);
  Wrap(bug, lastColumn, lastRow);
}

// A record outside the table: its limits made for this move alone.
[[gnu::noinline]] void MoveLooseBug(Bug& bug, std::int16_t lastColumn, std::int16_t lastRow) {
  TurnLimits limits;
  MakeTurnLimits(bug, limits);
  TurnAndStep(bug, limits, lastColumn, lastRow);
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
  TurnLimits& kept = turnLimits[1 + offset / sizeof(Bug)];
  if (kept.genes != GeneKey(bug)) [[unlikely]] MakeTurnLimits(bug, kept);
  TurnAndStep(bug, kept, lastColumn, lastRow);
}
