// The death sweep at the start of every tick, and the refill of an emptied table.
#include "control/control.h"
#include "population/population.h"

namespace {

void RemoveSlot(BugTable& table, std::uint8_t& population, int slot) {
  for (int i = slot; i < population; ++i) table[i] = table[i + 1];
  --population;
}

void Refill(BugTable& table, std::uint8_t& population) {
  for (int i = 1; i <= newCreatureCount; ++i) CreateBug(table[i], maxX, maxY);
  population = static_cast<std::uint8_t>(newCreatureCount);
  totalFissions = 0;
  currentGeneration = 1;
  totalDied = 0;
}

}  // namespace

void RemoveDeadBugs(BugTable& table, std::uint8_t& population) {
  int slot = 1;
  while (slot <= population) {
    if (table[slot].energy < 0) {
      EraseBug(table[slot]);
      totalDied = static_cast<std::int16_t>(totalDied + 1);
      RemoveSlot(table, population, slot);  // the same slot now holds the next bug
    } else {
      ++slot;
    }
  }
  if (population == 0 && !restartIfAllDie) Refill(table, population);
}
