// A small fixture for tests of the world: a headless screen in a chosen mode
// and the program-wide parameters set to known values.
#pragma once

#include <gtest/gtest.h>

#include "control/display_setup.h"
#include "control/world.h"
#include "core/globals.h"
#include "core/random.h"
#include "platform/testing.h"
#include "platform/video.h"
#include "core/bug.h"

// Enters the mode of the given adapter headless and seeds the random source.
// A failure is the caller's to stop on, as a helper's own assertion would only
// return from the helper: ASSERT_TRUE(EnterWorld(...)).
[[nodiscard]] inline ::testing::AssertionResult EnterWorld(std::int16_t driver = kVga, std::uint32_t seed = 1) {
  SelectAdapter(driver);
  SeedRandom(seed);
  if (!EnterGraphicsMode(maxX, maxY, maxColor))
    return ::testing::AssertionFailure() << "cannot enter " << AdapterName(driver) << " mode: " << GraphErrorText();
  return ::testing::AssertionSuccess();
}

// The parameters of a test's world, the rest the lab's defaults; a test
// changes what it needs and starts it with StartWorld, as the program does.
inline WorldParameters TestWorld(std::int16_t driver, std::uint32_t seed, int bugCount) {
  WorldParameters world = DefaultWorldParameters();
  world.adapter = driver;
  world.seed = seed;
  world.bugs = static_cast<std::int16_t>(bugCount);
  world.newCount = 30;
  return world;
}

// A bug at (x, y) with all genes 0 and the given energy.
inline Bug MakeBug(std::int16_t x, std::int16_t y, std::int16_t energy = 500) {
  Bug bug{};
  bug.x = x;
  bug.y = y;
  bug.energy = energy;
  bug.generation = 1;
  return bug;
}

// Counts pixels of page 0 in a colour.
inline int CountColour(std::int16_t colour) {
  SetActivePage(0);
  int n = 0;
  for (int y = 0; y <= maxY; ++y)
    for (int x = 0; x <= maxX; ++x) n += GetPixel(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)) == colour;
  return n;
}
