// The one way to start a world: a plain record of its parameters, and the
// routine that starts a world from it. The dialog, the lab's flags and the
// tests all fill the record; everything after that is the same.
#pragma once

#include <cstdint>

struct WorldParameters {
  std::int16_t bugs;        // initial number of bugs 1..100
  std::int16_t standard;    // replenish standard 1..100
  std::int16_t multiplier;  // replenish multiplier 1..49
  std::int16_t rate;        // replenish rate 1..100, per cent per tick
  bool restart;             // an extinction ends the world (the program asks anew)
  std::int16_t newCount;    // bugs created after an extinction 1..100, when not restart
  std::int16_t adapter;     // the emulated adapter's driver number
  std::uint32_t seed;       // the random source's seed
};

// The lab's defaults from the parameter table, on VGA with seed 0.
WorldParameters DefaultWorldParameters();

// Seeds the random source, takes the parameters, enters the adapter's graphics
// mode, creates the bugs, seeds the bacteria, draws the bugs and resets the
// counters. False when graphics mode cannot be entered (GraphErrorText says why).
bool StartWorld(const WorldParameters& parameters);

// Makes everything the world keeps beside its table and its pages anew from
// them: each slot's turn limits, each page's count of empty pixels. A world
// loaded from a snapshot (bugs, population, the pages) goes on exactly once
// this has run.
void RebuildDerivedState();

// currentGeneration 1, totalFissions 0, totalDied 0.
void ResetCounters();
