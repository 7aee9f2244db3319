// The display set-up: detect the adapter, enter the mode a world gets on it
// (core/world_screen.h), and fix the geometry and the two colours.
#include "control/display_setup.h"

#include "core/globals.h"
#include "core/world_screen.h"
#include "platform/video.h"

bool EnterGraphicsMode(std::int16_t& lastColumn, std::int16_t& lastRow, std::int16_t& largestColour) {
  DetectGraph(graphDriver, graphMode);
  graphMode = WorldMode(graphDriver, graphMode);
  InitGraph(graphDriver, graphMode, "");
  if (GraphResult() != 0) return false;
  SetActivePage(0);
  SetVisualPage(0);
  lastColumn = GetMaxX();
  lastRow = GetMaxY();
  largestColour = GetMaxColor();
  WorldColours(largestColour, foodColor, bugColor);
  return true;
}

bool HasStatisticsPage(std::int16_t driver) {
  return driver == kEga || driver == kIbm8514 || driver == kHercMono || driver == kVga;
}
