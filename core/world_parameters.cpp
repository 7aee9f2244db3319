// The world's parameters: the defaults from the table, and the one copy
// between the record and the program-wide variables, both ways.
#include "core/world_parameters.h"

#include "core/globals.h"
#include "core/parameters.h"
#include "platform/adapters.h"

WorldParameters DefaultWorldParameters() {
  WorldParameters p{};
  for (const WorldParameter& row : WorldParameterTable())
    if (row.number != nullptr) p.*row.number = row.labDefault;
  p.restart = false;
  p.adapter = kVga;
  p.seed = 0;
  return p;
}

void TakeWorldParameters(const WorldParameters& world) {
  worldSeed = world.seed;
  replenishStandard = world.standard;
  replenishMultiplier = world.multiplier;
  replenishRate = world.rate;
  restartIfAllDie = world.restart;
  newCreatureCount = world.newCount;
}

WorldParameters WorldParametersInForce(std::int16_t initialBugs) {
  return {initialBugs,      replenishStandard, replenishMultiplier, replenishRate,
          restartIfAllDie,  newCreatureCount,  graphDriver,         worldSeed};
}
