// The first bacteria of a set-up.
#pragma once

#include <cstdint>

// Fills the fresh screen with one bacterium for every ten of lastColumn * lastRow.
void SeedBacteria(std::int16_t lastColumn, std::int16_t lastRow);
