// A new bug with random starting values.
#include "population/creation.h"

#include "core/random.h"

void CreateBug(Bug& bug, std::int16_t lastColumn, std::int16_t lastRow) {
  // Nine draws, always in this order, so a seed yields the same population.
  bug.x = static_cast<std::int16_t>(RandomInt(lastColumn - 1) + 1);
  bug.y = static_cast<std::int16_t>(RandomInt(lastRow - 1) + 1);
  bug.direction = static_cast<std::int16_t>(RandomInt(6));
  for (std::int8_t& gene : bug.genes) gene = static_cast<std::int8_t>(RandomInt(5) - 2);
  bug.age = 0;
  bug.energy = 500;
  bug.generation = 1;
}

void CreateInitialPopulation(BugTable& table, std::uint8_t count, std::int16_t lastColumn, std::int16_t lastRow) {
  for (int i = 1; i <= count; ++i) CreateBug(table[i], lastColumn, lastRow);
}
