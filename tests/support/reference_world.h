// The world's rules in their plain reading, pixel by pixel and draw by draw
// through GetPixel, PutPixel, RandomInt and RandomReal: the oracle that the
// fast forms of the tick, the turn, the feeding and the placement are checked
// against. Nothing here is fast, and nothing here may be made so.
#pragma once

#include <cstdint>

#include "core/globals.h"
#include "core/random.h"
#include "platform/video.h"
#include "core/bug.h"
#include "population/creation.h"
#include "population/movement.h"

namespace reference {

// Clears the whole 3x3 body around the centre, whatever now shows there, so pixels shared with an
// overlapping bug go blank too.
inline void EraseBug(const Bug& bug) {
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx)
      PutPixel(static_cast<std::int16_t>(bug.x + dx), static_cast<std::int16_t>(bug.y + dy), 0);
}

inline void MoveBug(Bug& bug, std::int16_t lastColumn, std::int16_t lastRow) {
  constexpr std::int16_t kStepX[6] = {0, 2, 2, 0, -2, -2}, kStepY[6] = {2, 1, -1, -2, -1, 1};
  double c[6];
  double sum = 0.0;
  for (int k = 0; k < 6; ++k) sum = sum + RealPower(2.0, bug.genes[k]);
  // Each gene weighs its turn by a power of two, and the shares are then summed up: with all genes
  // 0, c becomes 1/6, 2/6 and so on up to about 1.
  for (int k = 0; k < 6; ++k) c[k] = RealPower(2.0, bug.genes[k]) / sum;
  for (int k = 1; k < 6; ++k) c[k] = c[k - 1] + c[k];
  const double r = RandomReal();
  int turn = 5;
  // Scanning downwards leaves the smallest k with r < c[k]: for all genes 0 and r = 0.4, turn ends
  // at 2. Turn 5 is the default, so a last sum rounded just below 1 does no harm.
  for (int k = 4; k >= 0; --k)
    if (r < c[k]) turn = k;
  bug.direction = static_cast<std::int16_t>((bug.direction + turn) % 6);
  bug.x = static_cast<std::int16_t>(bug.x + kStepX[bug.direction]);
  bug.y = static_cast<std::int16_t>(bug.y + kStepY[bug.direction]);
  // Wrapping lands on 1 or one short of the last column, not on the edge itself, so the 3x3 body
  // stays on the screen: with lastColumn 639, 640 becomes 1 and -1 becomes 638.
  if (bug.x >= lastColumn) bug.x = 1;
  if (bug.x <= 0) bug.x = static_cast<std::int16_t>(lastColumn - 1);
  if (bug.y >= lastRow) bug.y = 1;
  if (bug.y <= 0) bug.y = static_cast<std::int16_t>(lastRow - 1);
}

inline void FeedAndDrawBug(Bug& bug) {
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) {
      const auto px = static_cast<std::int16_t>(bug.x + dx), py = static_cast<std::int16_t>(bug.y + dy);
      // The pixel is read before it is painted over, and energy is capped after each bite: 1480 +
      // 40 gives 1500. The colour follows the energy at that pixel, so a starving bug that finds
      // food midway is drawn in two colours.
      if (GetPixel(px, py) == foodColor) bug.energy = static_cast<std::int16_t>(bug.energy + 40);
      if (bug.energy > 1500) bug.energy = 1500;
      PutPixel(px, py, bug.energy == 0 ? 4 : bugColor);
    }
}

inline void ReplenishBacteria(std::int16_t count, std::int16_t lastColumn, std::int16_t lastRow) {
  for (int placed = 0; placed < count; ++placed) {
    // Tested before each placement, because the retry loop below could never end on a full screen.
    if (EmptyPixelCount() == 0) return;
    for (;;) {
      const auto x = static_cast<std::int16_t>(RandomInt(lastColumn + 1));
      const auto y = static_cast<std::int16_t>(RandomInt(lastRow + 1));
      bool candidate = GetPixel(x, y) == 0;
      // Drawn even when the pixel is taken, so each attempt uses three draws; skipping it would
      // shift all later random values.
      const double r = RandomReal();
      // Nine times in ten an empty pixel also needs food beside it; otherwise being empty is
      // enough, which lets food start on a bare screen.
      if (r < 0.9 && candidate) {
        bool found = false;
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx)
            found |= GetPixel(static_cast<std::int16_t>(x + dx), static_cast<std::int16_t>(y + dy)) == foodColor;
        candidate = found;
      }
      if (candidate) {
        PutPixel(x, y, foodColor);
        break;
      }
    }
  }
}

inline std::int16_t ReplenishCount(std::uint8_t liveBugs) {
  if (RandomInt(100) >= replenishRate) return 0;
  const double amount =
      RealPower(1.1, static_cast<std::int16_t>(replenishStandard - liveBugs)) * static_cast<double>(replenishMultiplier);
  // Capped before the cast, since converting a double too large for the type is undefined.
  return amount >= 32767.0 ? std::int16_t{32767} : static_cast<std::int16_t>(amount);
}

inline void RemoveDeadBugs(BugTable& table, std::uint8_t& count) {
  const bool hadBugs = count > 0;
  int slot = 1;
  while (slot <= count) {
    // Energy 0 still lives. After a removal slot stays put, because the shift has moved the next
    // bug into it.
    if (table[slot].energy < 0) {
      reference::EraseBug(table[slot]);
      totalDied = static_cast<std::int16_t>(totalDied + 1);
      for (int i = slot; i < count; ++i) table[i] = table[i + 1];
      --count;
    } else {
      ++slot;
    }
  }
  if (count > 0) return;
  if (hadBugs) ++extinctions;
  // Leaves count at 0, on which SimulationTick ends the tick before any draw.
  if (restartIfAllDie) return;
  for (int i = 1; i <= newCreatureCount; ++i) CreateBug(table[i], maxX, maxY);
  count = static_cast<std::uint8_t>(newCreatureCount);
  totalFissions = 0;
  currentGeneration = 1;
  totalDied = 0;
}

inline void Mutate(std::int8_t genes[6]) {
  // The sign is drawn before the gene; swapping the two would change the outcome for the same
  // seed.
  const int s = RandomReal() < 0.5 ? 1 : -1;
  const int g = RandomInt(6);
  genes[g] = static_cast<std::int8_t>(genes[g] + s);
}

inline void SimulationTick(BugTable& table, std::uint8_t& count, std::int16_t lastColumn, std::int16_t lastRow) {
  reference::RemoveDeadBugs(table, count);
  if (count == 0) return;
  std::uint8_t newCount = count;
  reference::ReplenishBacteria(reference::ReplenishCount(count), lastColumn, lastRow);
  // Fixed before the loop, so daughters appended during this tick first move in the next one.
  const int toProcess = count;
  for (int k = 1; k <= toProcess; ++k) {
    Bug& bug = table[k];
    reference::EraseBug(bug);
    reference::MoveBug(bug, lastColumn, lastRow);
    reference::FeedAndDrawBug(bug);
    // Paid after feeding: a bug at 0 that finds no food drops to -1 and is removed at the start of
    // the next tick.
    bug.energy = static_cast<std::int16_t>(bug.energy - 1);
    bug.age = static_cast<std::int16_t>(bug.age + 1);
    if (bug.age >= 800 && bug.energy >= 1000 && newCount < kMaxBugs) {
      totalFissions = static_cast<std::int16_t>(totalFissions + 1);
      ++newCount;
      // Copied while the parent still has its full energy, so both get the same half: 1001 gives
      // 500 each. The daughter's heading and mutation are drawn before the parent's.
      Bug daughter = bug;
      daughter.energy = static_cast<std::int16_t>(bug.energy / 2);
      daughter.age = 0;
      daughter.direction = static_cast<std::int16_t>(RandomInt(6));
      reference::Mutate(daughter.genes);
      daughter.generation = static_cast<std::int16_t>(bug.generation + 1);
      table[newCount] = daughter;
      bug.energy = static_cast<std::int16_t>(bug.energy / 2);
      bug.age = 0;
      bug.direction = static_cast<std::int16_t>(RandomInt(6));
      reference::Mutate(bug.genes);
      bug.generation = static_cast<std::int16_t>(bug.generation + 1);
      if (bug.generation > currentGeneration) currentGeneration = bug.generation;
    }
  }
  count = newCount;
}

}  // namespace reference
