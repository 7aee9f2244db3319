// The display set-up: detect the adapter, choose its mode, enter it, and fix the
// geometry and the two colours the world is made of.
#include <cstdio>
#include <cstdlib>

#include "control/control.h"
#include "platform/platform.h"

namespace {

// Some adapters' default modes are overridden to give the world colours.
std::int16_t ChooseMode(std::int16_t driver, std::int16_t detected) {
  switch (driver) {
    case kCga: case kMcga: case kAtt400: return 3;
    case kEga64: case kVga: return 1;
    default: return detected;
  }
}

void ChooseColours(std::int16_t maxColor) {
  if (maxColor < 2) { foodColor = 1; bugColor = 1; }
  else if (maxColor == 2) { foodColor = 1; bugColor = 2; }
  else if (maxColor <= 4) { foodColor = 2; bugColor = 3; }
  else { foodColor = 5; bugColor = 3; }
}

}  // namespace

bool EnterGraphicsMode(std::int16_t& maxX, std::int16_t& maxY, std::int16_t& maxColor) {
  DetectGraph(graphDriver, graphMode);
  graphMode = ChooseMode(graphDriver, graphMode);
  InitGraph(graphDriver, graphMode, "");
  if (GraphResult() != 0) return false;
  SetActivePage(0);
  SetVisualPage(0);
  maxX = GetMaxX();
  maxY = GetMaxY();
  maxColor = GetMaxColor();
  ChooseColours(maxColor);
  return true;
}

void SetUpDisplay(std::int16_t& maxX, std::int16_t& maxY, std::int16_t& maxColor) {
  ClrScr();
  if (EnterGraphicsMode(maxX, maxY, maxColor)) return;
  // A silent exit would leave the user guessing, so say why in one line.
  std::fprintf(stderr, "vantrel: cannot start graphics mode: %s\n", GraphErrorText().c_str());
  std::exit(1);
}

bool HasStatisticsPage(std::int16_t driver) {
  return driver == kEga || driver == kIbm8514 || driver == kHercMono || driver == kVga;
}
