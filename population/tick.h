// One step of the whole world.
#pragma once

#include <cstdint>

#include "core/bug.h"

// The dead go, bacteria come, every live bug moves, eats, burns, ages and
// perhaps splits; count comes back as the number of live bugs.
void SimulationTick(BugTable& table, std::uint8_t& count, std::int16_t lastColumn, std::int16_t lastRow);
