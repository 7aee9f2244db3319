// The display set-up: detect the adapter, choose its mode, enter it, and fix the
// geometry and the two colours the world is made of.
#include "core/display_setup.h"

#include "core/globals.h"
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

void ChooseColours(std::int16_t largestColour, std::int16_t& food, std::int16_t& bug) {
  if (largestColour < 2) { food = 1; bug = 1; }
  else if (largestColour == 2) { food = 1; bug = 2; }
  else if (largestColour <= 4) { food = 2; bug = 3; }
  else { food = 5; bug = 3; }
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
  ChooseColours(largestColour, foodColor, bugColor);
  return true;
}

bool DescribeWorldScreen(std::int16_t driver, WorldScreen& screen) {
  screen.graphMode = ChooseMode(driver, DetectedMode(driver));
  ModeGeometry mode{};
  if (driver < 0 || !DescribeMode(driver, screen.graphMode, mode)) return false;
  screen.width = mode.width;
  screen.height = mode.height;
  screen.maxColor = mode.maxColor;
  ChooseColours(mode.maxColor, screen.foodColor, screen.bugColor);
  return true;
}

bool HasStatisticsPage(std::int16_t driver) {
  return driver == kEga || driver == kIbm8514 || driver == kHercMono || driver == kVga;
}
