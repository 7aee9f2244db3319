// The screen a world gets on each adapter: its mode and its two colours.
#include "core/world_screen.h"

#include "platform/adapters.h"

std::int16_t WorldMode(std::int16_t driver, std::int16_t detected) {
  switch (driver) {
    case kCga: case kMcga: case kAtt400: return 3;
    case kEga64: case kVga: return 1;
    default: return detected;
  }
}

// Both colours are written on every path, and a largest colour below 2 leaves them alike at 1. A
// largest colour of 3 gives food 2 and bug 3.
void WorldColours(std::int16_t largestColour, std::int16_t& food, std::int16_t& bug) {
  if (largestColour < 2) { food = 1; bug = 1; }
  else if (largestColour == 2) { food = 1; bug = 2; }
  else if (largestColour <= 4) { food = 2; bug = 3; }
  else { food = 5; bug = 3; }
}

// The mode goes into screen.graphMode before the driver is checked, so a false return leaves that
// field changed and the others as they were.
bool DescribeWorldScreen(std::int16_t driver, WorldScreen& screen) {
  screen.graphMode = WorldMode(driver, DetectedMode(driver));
  ModeGeometry mode{};
  if (driver < 0 || !DescribeMode(driver, screen.graphMode, mode)) return false;
  screen.width = mode.width;
  screen.height = mode.height;
  screen.maxColor = mode.maxColor;
  WorldColours(mode.maxColor, screen.foodColor, screen.bugColor);
  return true;
}
