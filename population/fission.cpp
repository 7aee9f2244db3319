// A bug's fission, as the rule reads.
#include "population/fission.h"

#include "core/globals.h"
#include "core/random.h"
#include "population/lineage_record.h"
#include "population/movement.h"

namespace {

// Flips one randomly chosen gene by one; a sign draw, then an index draw.
void Mutate(std::int8_t genes[6]) {
  const int s = RandomReal() < 0.5 ? 1 : -1;
  const int g = RandomInt(6);
  genes[g] = static_cast<std::int8_t>(genes[g] + s);  // wraps at the ends of 8 bits
}

}  // namespace

void SplitBug(BugTable& table, Bug& parent, TurnLimits& parentLimits, std::uint8_t& newCount) {
  ++totalFissions;
  ++newCount;
  const Bug before = parent;
  Bug daughter = parent;
  daughter.energy = static_cast<std::int16_t>(parent.energy / 2);
  daughter.age = 0;
  daughter.direction = static_cast<std::int16_t>(RandomInt(6));
  Mutate(daughter.genes);
  daughter.generation = static_cast<std::int16_t>(parent.generation + 1);
  table[newCount] = daughter;

  parent.energy = static_cast<std::int16_t>(parent.energy / 2);
  parent.age = 0;
  parent.direction = static_cast<std::int16_t>(RandomInt(6));
  Mutate(parent.genes);
  parent.generation = static_cast<std::int16_t>(parent.generation + 1);
  if (parent.generation > currentGeneration) currentGeneration = parent.generation;
  // Both halves turn by their new genes from their next step on.
  movement::MakeTurnLimits(parent, parentLimits);
  movement::MakeTurnLimits(table[newCount], turnLimits[newCount]);
  if (lineageOn) [[unlikely]] RecordSplit(table, static_cast<int>(&parent - table), newCount, before.genes);
}
