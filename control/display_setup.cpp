// The display set-up: detect the adapter, choose its mode, enter it, and fix the
// geometry and the two colours the world is made of.
#include "control/display_setup.h"

#include "control/globals.h"
#include "platform/video.h"

namespace {

// Some adapters' default modes are overridden to give the world colours.
std::int16_t ChooseMode(std::int16_t driver, std::int16_t detected) {
  switch (driver) {
    case kCga: case kMcga: case kAtt400: return 3;
    case kEga64: case kVga: return 1;
    default: return detected;
  }
}

void ChooseColours(std::int16_t largestColour) {
  if (largestColour < 2) { foodColor = 1; bugColor = 1; }
  else if (largestColour == 2) { foodColor = 1; bugColor = 2; }
  else if (largestColour <= 4) { foodColor = 2; bugColor = 3; }
  else { foodColor = 5; bugColor = 3; }
}

}  // namespace

bool EnterGraphicsMode(std::int16_t& lastColumn, std::int16_t& lastRow, std::int16_t& largestColour) {
  DetectGraph(graphDriver, graphMode);
  graphMode = ChooseMode(graphDriver, graphMode);
  InitGraph(graphDriver, graphMode, "");
  if (GraphResult() != 0) return false;
  SetActivePage(0);
  SetVisualPage(0);
  lastColumn = GetMaxX();
  lastRow = GetMaxY();
  largestColour = GetMaxColor();
  ChooseColours(largestColour);
  return true;
}

bool HasStatisticsPage(std::int16_t driver) {
  return driver == kEga || driver == kIbm8514 || driver == kHercMono || driver == kVga;
}
