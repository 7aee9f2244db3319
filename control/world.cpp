// Starting a world from its parameters: the same steps for the program, the
// lab, the benchmarks and the tests.
#include "control/world.h"

#include "bacteria/seeding.h"
#include "control/display_setup.h"
#include "control/globals.h"
#include "control/parameters.h"
#include "control/random.h"
#include "platform/video.h"
#include "population/creation.h"
#include "population/drawing.h"
#include "population/movement.h"

namespace {

void TakeParameters(const WorldParameters& p) {
  replenishStandard = p.standard;
  replenishMultiplier = p.multiplier;
  replenishRate = p.rate;
  restartIfAllDie = p.restart;
  newCreatureCount = p.newCount;
}

}  // namespace

WorldParameters DefaultWorldParameters() {
  WorldParameters p{};
  for (const WorldParameter& row : WorldParameterTable())
    if (row.number != nullptr) p.*row.number = row.labDefault;
  p.restart = false;
  p.adapter = kVga;
  p.seed = 0;
  return p;
}

bool StartWorld(const WorldParameters& parameters) {
  SeedRandom(parameters.seed);
  TakeParameters(parameters);
  SelectAdapter(parameters.adapter);
  if (!EnterGraphicsMode(maxX, maxY, maxColor)) return false;
  // The bugs first, then the bacteria on the still empty screen, then the
  // bugs are drawn and eat what lies under them.
  population = static_cast<std::uint8_t>(parameters.bugs);
  CreateInitialPopulation(bugs, population, maxX, maxY);
  SeedBacteria(maxX, maxY);
  DrawAllBugs(bugs, population);
  ResetCounters();
  extinctions = 0;
  return true;
}

void RebuildDerivedState() {
  RebuildTurnLimits(bugs, population);
  RecountEmptyPixels();
}

void ResetCounters() {
  currentGeneration = 1;
  totalFissions = 0;
  totalDied = 0;
}
