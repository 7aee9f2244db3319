// Time as the run sees it: the time of day that seeds the world, and the
// marker and pacing of the world's ticks.
#pragma once

#include <cstdint>

// Randomize: a seed from the time of day.
std::uint32_t TimeOfDaySeed();
// Settings: at most this many ticks per second (0 = as fast as the machine allows).
void PaceTicks(std::int32_t ticksPerSecond);
// The panel's feed: the pace now (0 = unpaced).
std::int32_t TicksPerSecondCap();
// Run driver, once after every tick and before the key poll: holds a capped
// world to its rate, and counts the tick for the window's ticks per second.
void TickDone();
