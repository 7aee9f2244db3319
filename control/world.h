// The one way to start a world: StartWorld takes a plain record of its
// parameters (core/world_parameters.h). The dialog, the lab's flags and the
// tests all fill the record; everything after that is the same. And the one
// way to resume a world from its file: LoadWorld.
#pragma once

#include <string>

#include "core/world_parameters.h"
#include "snapshot/snapshot.h"

// Seeds the random source, takes the parameters, enters the adapter's graphics
// mode, creates the bugs, seeds the bacteria, draws the bugs and resets the
// counters. False when graphics mode cannot be entered (GraphErrorText says why).
bool StartWorld(const WorldParameters& parameters);

// currentGeneration 1, totalFissions 0, totalDied 0.
void ResetCounters();

// Reads and checks the whole file, and only then enters the saved adapter's
// graphics mode and installs the world, with the branch's settings. False, with
// one line naming path and what is wrong, and the running state untouched when
// the file is bad. A graphics mode that cannot be entered is reported the same way.
bool LoadWorld(const std::string& path, const SnapshotBranch& branch, SnapshotRun& run, std::string& message);
// LoadWorld's second half, for a caller that acts between reading the file
// (ReadSnapshot or ReadSnapshotBytes gave `saved`) and entering its mode (the
// program names the window after the seed before it opens); `name` is the
// file's, for messages.
bool InstallWorld(const std::string& name, const WorldParameters& saved, const SnapshotBranch& branch,
                  SnapshotRun& run, std::string& message);
