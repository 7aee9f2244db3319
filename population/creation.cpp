// A new bug with random starting values.
#include "control/control.h"
#include "population/population.h"

void CreateBug(Bug& bug, std::int16_t maxX, std::int16_t maxY) {
  // Nine draws, always in this order, so a seed yields the same population.
  bug.x = static_cast<std::int16_t>(RandomInt(maxX - 1) + 1);
  bug.y = static_cast<std::int16_t>(RandomInt(maxY - 1) + 1);
  bug.direction = static_cast<std::int16_t>(RandomInt(6));
  for (std::int8_t& gene : bug.genes) gene = static_cast<std::int8_t>(RandomInt(5) - 2);
  bug.age = 0;
  bug.energy = 500;
  bug.generation = 1;
}
