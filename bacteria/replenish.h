// Replenishment: the tick's feedback of food on the population.
// ReplenishCount and ReplenishBacteria are what the tick calls; beside each
// stands its plain reading, which gives the very same counts and pixels.
#pragma once

#include <cstdint>

#include "core/globals.h"
#include "core/random.h"

// How many bacteria this tick adds for the live bugs; one draw decides whether any are.
std::int16_t ReplenishCount(std::uint8_t liveBugs);
// ReplenishCount in its two halves, for a tick that asks the second only when
// the first says so: the draw that decides whether any are added, and how many.
inline bool ReplenishesThisTick() { return RandomInt(100) < replenishRate; }
std::int16_t ReplenishAmount(std::uint8_t liveBugs);
// Places count bacteria on the screen up to its largest column and row
// (lastColumn and lastRow), preferring spots that touch food. The kernels read
// the edges off the page, the screen's (maxX and maxY, what the tick passes):
// other edges, which only a test gives, place them as the rule reads.
void ReplenishBacteria(std::int16_t count, std::int16_t lastColumn, std::int16_t lastRow);

// The rules as they read: the factor worked out anew by RealPower, and every
// attempt made draw by draw through RandomInt, RandomReal and GetPixel.
std::int16_t ReplenishCountAsRead(std::uint8_t liveBugs);
void ReplenishBacteriaAsRead(std::int16_t count, std::int16_t lastColumn, std::int16_t lastRow);
