// What the placement kernels (bacteria/placement_*.cpp) share with the rest of
// replenishment (bacteria/replenish.cpp, which defines these).
#pragma once

#include <cstdint>

// An attempt's real draw gives r < 0.9, so that the neighbours are asked,
// exactly when the draw lies below this (bacteria/replenish.cpp).
extern const std::uint64_t kNeighbourTestBelow;
// The rule's attempt for an empty spot anywhere, the edges included, where
// some of its neighbours lie beyond the screen: whether it takes the spot at
// (x, y) for this real draw. Paints nothing.
bool TakesSpotAt(std::int16_t x, std::int16_t y, std::uint32_t realDraw);
