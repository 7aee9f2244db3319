// vantrel-lab's flags: the world's parameters from the shared table, and what
// to run and report.
#pragma once

#include <cstdint>
#include <string>

#include "core/world_parameters.h"
#include "lab/stop_condition.h"
#include "snapshot/snapshot.h"

struct LabOptions {
  WorldParameters world = DefaultWorldParameters();
  bool seedGiven = false;
  std::string adapterName = "vga";
  long long ticks = 10000;
  bool dump = false;
  std::string csvPath;
  long long every = 100;
  std::string pngPath;
  long long pngEvery = 0;  // 0: no numbered frames
  std::string pngDir;
  bool summary = false;
  bool summaryHeader = false;
  std::string loadPath;   // --load: the world file to start from instead of a new world
  SnapshotBranch branch;  // the replenishment flags given, which a loaded world takes
  std::string savePath;   // --save: the world file written after the last tick
  std::string lineagePath;  // --lineage: every birth, gene change and death written to this CSV file
  long long saveEvery = 0;  // --save-every K DIR; 0: none
  std::string saveDir;
  bool quiet = false;  // --quiet: no progress line on a terminal
  bool counts = false;  // --counts, left out of --help: the run's work counts (bench/regimes.sh --floor)
  StopCondition until;       // --until: the run ends at the first tick checked where it holds
  long long untilEvery = 0;  // --until-every K: check every K ticks; 0: every --every ticks

  // The interval --until is checked at.
  long long UntilInterval() const { return untilEvery > 0 ? untilEvery : every; }
};

enum class ParseResult { kRun, kHelp, kVersion, kError };

// Reads the flags; on kError, message names the flag and what it accepts.
ParseResult ParseLabOptions(int argc, char** argv, LabOptions& options, std::string& message);
const std::string& LabUsage();
// A world at `tick` may run `ticks` more only up to kLastWorldTick; false with
// one line naming --ticks otherwise.
bool CheckTicksFrom(std::uint64_t tick, long long ticks, std::string& message);
