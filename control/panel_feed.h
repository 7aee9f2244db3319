// The run's side of the control panel: the tick count and history of the world
// that runs, and the readout the window asks for when it draws a frame.
#pragma once

#include <cstdint>
#include <string>

#include "core/world_parameters.h"
#include "platform/panel.h"

// Run driver, when a world has started (or was loaded at tick): the tick count,
// and an empty history with its first sample.
void StartPanelFeed(const WorldParameters& world, std::int64_t tick);
// Run driver, after every tick: counts it, and samples the history every so many.
void NoteTick();
// Ticks since the world started.
std::int64_t WorldTick();
// The panel's readout of the world as it stands (the window's feed).
void FillPanelReadout(PanelReadout& readout);
// The line the program leaves in the terminal when it ends, so that the world
// can be run again: "seed 42, answers 10 50 10 100 n 20" (after a "y" to the
// restart question the last answer is not asked, and not given).
std::string RepeatLine(const WorldParameters& world);

// The history: population and food sampled every ticksPerSample ticks from tick
// 0 on, in fixed storage. When it is full every other sample is dropped and the
// interval doubles, so the whole run always fits.
constexpr int kHistorySize = 512;
struct History {
  float population[kHistorySize];
  float food[kHistorySize];
  int count;
  std::int64_t ticksPerSample;
  std::int64_t sinceSample;
};
extern History history;
void ClearHistory();
void AddSample(float populationValue, float foodValue);
// Pixels of page 0 in the food colour.
std::int64_t FoodPixels();
