// Replenishment: the tick's feedback of food on the population.
#pragma once

#include <cstdint>

// How many bacteria this tick adds for the live bugs; one draw decides whether any are.
std::int16_t ReplenishCount(std::uint8_t liveBugs);
// Places count bacteria on the screen up to its largest column and row,
// preferring spots that touch food.
void ReplenishBacteria(std::int16_t count, std::int16_t lastColumn, std::int16_t lastRow);
