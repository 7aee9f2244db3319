// Starting a seeded world without a dialog or a terminal.
#include "control/control.h"
#include "lab/lab.h"
#include "platform/platform.h"

// Turns the parsed flags into a running world: the generator is seeded first, the settings go into
// globals, and graphics mode has to open before the bugs are placed and drawn.
bool StartLabWorld(const LabOptions& options, std::string& message) {
  SeedRandom(options.seed);
  SelectAdapter(options.driver);
  replenishStandard = static_cast<std::int16_t>(options.standard);
  replenishMultiplier = static_cast<std::int16_t>(options.multiplier);
  replenishRate = static_cast<std::int16_t>(options.rate);
  restartIfAllDie = options.restart;
  newCreatureCount = static_cast<std::int16_t>(options.newCount);
  // On failure the function returns here, with population not yet set and no bug placed.
  if (!EnterGraphicsMode(maxX, maxY, maxColor)) {
    message = "cannot start graphics mode: " + GraphErrorText();
    return false;
  }
  population = static_cast<std::uint8_t>(options.bugs);
  PopulateWorld();
  DrawAllBugs(bugs, population);
  ResetCounters();
  return true;
}
