// The one way to start a world: StartWorld takes a plain record of its
// parameters (core/world_parameters.h). The dialog, the lab's flags and the
// tests all fill the record; everything after that is the same.
#pragma once

#include "core/world_parameters.h"

// Seeds the random source, takes the parameters, enters the adapter's graphics
// mode, creates the bugs, seeds the bacteria, draws the bugs and resets the
// counters. False when graphics mode cannot be entered (GraphErrorText says why).
bool StartWorld(const WorldParameters& parameters);

// currentGeneration 1, totalFissions 0, totalDied 0.
void ResetCounters();
