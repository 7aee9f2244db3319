// Starting a world from its parameters: the same steps for the program, the
// lab, the benchmarks and the tests.
#include "control/world.h"

#include "bacteria/seeding.h"
#include "control/display_setup.h"
#include "core/globals.h"
#include "core/random.h"
#include "platform/video.h"
#include "population/creation.h"
#include "population/drawing.h"
#include "population/lineage_record.h"
#include "population/movement.h"

bool StartWorld(const WorldParameters& parameters) {
  SeedRandom(parameters.seed);
  TakeWorldParameters(parameters);
  SelectAdapter(parameters.adapter);
  if (!EnterGraphicsMode(maxX, maxY, maxColor)) return false;
  // The bugs first, then the bacteria on the still empty screen, then the
  // bugs are drawn and eat what lies under them.
  population = static_cast<std::uint8_t>(parameters.bugs);
  CreateInitialPopulation(bugs, population, maxX, maxY);
  StartLineageRecord(0);
  SeedBacteria(maxX, maxY);
  DrawAllBugs(bugs, population);
  RebuildTurnLimits(bugs, population);
  ResetCounters();
  extinctions = 0;
  return true;
}

void ResetCounters() {
  currentGeneration = 1;
  totalFissions = 0;
  totalDied = 0;
}

bool InstallWorld(const std::string& name, const WorldParameters& saved, const SnapshotBranch& branch,
                  SnapshotRun& run, std::string& message) {
  SelectAdapter(saved.adapter);
  if (!EnterGraphicsMode(maxX, maxY, maxColor)) {
    message = name + ": cannot start graphics mode: " + GraphErrorText();
    return false;
  }
  return InstallSnapshot(branch, run, message);
}

bool LoadWorld(const std::string& path, const SnapshotBranch& branch, SnapshotRun& run, std::string& message) {
  WorldParameters saved{};
  return ReadSnapshot(path, saved, message) && InstallWorld(path, saved, branch, run, message);
}
