// The screen a world gets on each adapter: the mode chosen for it and the two
// colours the world is made of. The display set-up enters it; the world file's
// reader checks a saved screen against it.
#pragma once

#include <cstdint>

// The mode a world runs in on a driver whose detection reports `detected`:
// some adapters' default modes are overridden to give the world colours.
std::int16_t WorldMode(std::int16_t driver, std::int16_t detected);
// The colours of bacteria and bugs in a mode whose largest colour index is given.
void WorldColours(std::int16_t largestColour, std::int16_t& food, std::int16_t& bug);

// The screen a world on a driver gets, as the display set-up enters it.
struct WorldScreen {
  std::int16_t graphMode;
  std::int16_t width, height;
  std::int16_t maxColor, foodColor, bugColor;
};
// False for a driver that no world can run on.
bool DescribeWorldScreen(std::int16_t driver, WorldScreen& screen);
