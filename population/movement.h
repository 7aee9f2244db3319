// Gene-weighted turning and the step along the new heading: MoveBug, the
// rule as it reads, and MoveSlotBug, its fast form for the bug of a slot,
// which turns by integer limits kept for the slot.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "core/bug.h"
#include "core/random.h"
#include "core/turn_limits.h"

// One gene-weighted turn and step, wrapping at the screen's edges (its largest
// column and row): the sums of the genes' weights worked out afresh, one real
// draw compared with each running sum. One draw.
void MoveBug(Bug& bug, std::int16_t lastColumn, std::int16_t lastRow);

// The probability of each turn 0..5 as the turning rule computes it from the genes.
void TurnProbabilities(const Bug& bug, double probability[6]);
// Makes the limits of slots 1..count anew from their genes (a new or loaded
// table, or one whose genes were written by hand).
void RebuildTurnLimits(const BugTable& table, std::uint8_t count);

namespace movement {
struct Step {
  std::int16_t dx, dy;
};
// Headings d and d+3 step in opposite directions; rows grow downwards.
inline constexpr Step kSteps[6] = {{0, 2}, {2, 1}, {2, -1}, {0, -2}, {-2, -1}, {-2, 1}};

// The genes packed as turn limits record them, for the checks that the limits
// kept are the genes'.
inline std::uint64_t GeneKey(const Bug& bug) {
  // One word from the first gene on; the field after the genes is masked off.
  std::uint64_t word;
  std::memcpy(&word, reinterpret_cast<const unsigned char*>(&bug) + offsetof(Bug, genes), sizeof word);
  return (word & 0xFFFFFFFFFFFFull) | kTurnLimitsMade;
}
// Out of line: made only when a bug's genes are made or change, and kept apart
// from the move; `limits.genes` records which genes they were made from.
void MakeTurnLimits(const Bug& bug, TurnLimits& limits);

// The turn by the limits, the step along the new heading, the wrap, for a
// draw the caller took. True when no edge was crossed (the bug moved by
// kSteps[bug.direction]).
inline bool TurnAndStep(Bug& bug, const TurnLimits& limits, std::uint32_t draw, std::int16_t lastColumn,
                        std::int16_t lastRow) {
  // The first running sum above r decides: turn k when c[k-1] <= r < c[k].
  // The sums never fall, so the turn is how many of c[0..4] lie at or under r.
  int heading = bug.direction + TurnOf(limits, draw);  // 0..10
  heading -= heading >= 6 ? 6 : 0;
  bug.direction = static_cast<std::int16_t>(heading);
  auto x = static_cast<std::int16_t>(bug.x + kSteps[heading].dx);
  auto y = static_cast<std::int16_t>(bug.y + kSteps[heading].dy);
  // The edge that was crossed decides where the bug lands, not how far it went.
  bool stepped = true;
  if (x >= lastColumn) x = 1, stepped = false;
  if (x <= 0) x = static_cast<std::int16_t>(lastColumn - 1), stepped = false;
  if (y >= lastRow) y = 1, stepped = false;
  if (y <= 0) y = static_cast<std::int16_t>(lastRow - 1), stepped = false;
  bug.x = x;
  bug.y = y;
  return stepped;
}
}  // namespace movement

// MoveBug for the bug of a slot, by the limits kept for the slot, drawing
// through the caller's hold on the generator. True when no edge was crossed.
inline bool MoveSlotBug(Bug& bug, const TurnLimits& kept, DrawCursor& draws, std::int16_t lastColumn,
                        std::int16_t lastRow) {
  return movement::TurnAndStep(bug, kept, DrawAt(draws), lastColumn, lastRow);
}
