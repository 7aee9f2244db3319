// The display set-up: the graphics mode for the detected adapter entered, and
// the geometry and colours the world is made of fixed.
#pragma once

#include <cstdint>

// Graphics mode for the detected adapter, page 0 active and shown, and the
// screen's largest column, row and colour; foodColor and bugColor follow. False
// when graphics mode cannot be entered (GraphErrorText says why).
bool EnterGraphicsMode(std::int16_t& lastColumn, std::int16_t& lastRow, std::int16_t& largestColour);
// True for the adapters whose mode has a page for the statistics.
bool HasStatisticsPage(std::int16_t driver);
