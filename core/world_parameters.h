// A world's parameters as one plain record, and the one copy between it and
// the program-wide variables the rules read. The dialog, the lab's flags, the
// tests and a world file all fill the record; StartWorld (control/world.h)
// starts a world from it.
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

// The seed, the replenishment and the extinction parameters into the
// program-wide variables; the adapter is the display set-up's to take, and the
// generator is seeded (StartWorld) or loaded (a world file) by the caller.
void TakeWorldParameters(const WorldParameters& world);
// The parameters of the world that runs, as the program-wide variables, the
// generator and the display set-up hold them; initialBugs is the run's to know.
WorldParameters WorldParametersInForce(std::int16_t initialBugs);
