// The line vantrel-lab leaves on a terminal when it was asked for no output
// and the run ended by itself: how it went, for a person (into a pipe or a
// file it says nothing).
#pragma once

#include <cstdio>
#include <string>

#include "lab/lab_options.h"
#include "snapshot/snapshot.h"

// Whether the flags ask for none of the run's outputs (--dump, --summary,
// --csv, --lineage, --png, --png-every, --save, --save-every) and leave it its say (no --quiet).
bool AsksForNothing(const LabOptions& options);
// "100,000 ticks in 0.05 s (2,000,000 ticks/s): tick 100,000, population 87,
// generation 113, 92.9% going ahead", of the world as the run from startTick left it.
std::string TerminalLine(long long startTick, const SnapshotRun& run, double seconds);
