// The bacteria: food pixels on the world page, seeded once per set-up and
// replenished by the tick with a feedback on the population.
#pragma once

#include <cstdint>

// Fills the fresh screen with one bacterium for every ten of maxX * maxY.
void SeedBacteria(std::int16_t maxX, std::int16_t maxY);
// How many bacteria this tick adds; one draw decides whether any are.
std::int16_t ReplenishCount(std::uint8_t population);
// Places count bacteria, preferring spots that touch food.
void ReplenishBacteria(std::int16_t count, std::int16_t maxX, std::int16_t maxY);
