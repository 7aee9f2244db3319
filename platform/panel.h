// The control panel beside the emulated screen: what it shows of the world and
// how the run obeys its pause and step. The platform knows nothing of bugs; the
// run hands it a plain record through a callback the window calls only when it
// draws a frame, never per tick.
#pragma once

#include <cstdint>
#include <string>

// A fixed series the panel charts: count samples, oldest first, one every
// ticksPerSample ticks.
struct PanelSeries {
  const float* values = nullptr;
  int count = 0;
};

struct PanelReadout {
  std::int64_t tick = 0;  // ticks since this world started
  std::int64_t population = 0, generation = 0;
  std::int64_t fissions = 0, died = 0, extinctions = 0;
  std::int64_t food = 0;          // pixels in the food colour
  std::int64_t screenPixels = 0;  // of the world's page
  std::uint32_t seed = 0;
  // The dialog's answers.
  int bugs = 0, standard = 0, multiplier = 0, rate = 0, newCount = 0;
  bool restart = false;
  // The live bugs' mean probability of turning by 0..5 places; meaningless
  // when no bug lives (population 0).
  double turn[6] = {};
  PanelSeries populationHistory, foodHistory;
  std::int64_t historyFromTick = 0;  // the tick of the first sample
  std::int64_t ticksPerSample = 1;
};

// Run driver, once before the first world: the routine that fills the record.
// Called by the window only while it draws the panel.
void SetPanelFeed(void (*fill)(PanelReadout& readout));

// Run driver, once before the first world: what the panel's Save world button
// calls, between two ticks. It saves the world and gives the file's name, or
// why it could not, in one line. Without it the button is off.
void SetPanelSaveAction(bool (*save)(std::string& said));

// Run driver, after every key poll while a world runs: true while the user
// holds the world (paused, and no single step asked for). A step asked for is
// used up by the call that answers false for it, so exactly one tick follows.
// Always false without a window.
bool WorldHeld();

// Program start: whether the window shows the panel at first (VANTREL_PANEL).
void ShowPanelAtStart(bool shown);
