// The run: program-wide state, the random source, set-up and the main loop.
#pragma once

#include <cstdint>
#include <string>

#include "population/population.h"

// ---------------------------------------------------------------- program-wide state
// Width, meaning, and who writes each.

extern BugTable bugs;                     // live bugs in slots 1..population; population/
extern std::uint8_t population;           // live bugs 0..100; dialog, tick, death sweep
extern std::int16_t totalFissions;        // fissions since the last reset; tick, counter reset
extern std::int16_t totalDied;            // deaths since the last reset; death sweep, counter reset
extern std::int16_t currentGeneration;    // highest generation since the last reset; tick, counter reset
extern std::uint8_t lastKey;              // key code read by the latest loop pass; run driver

extern std::int16_t replenishStandard;    // population at which the replenish factor is 1; dialog
extern std::int16_t replenishMultiplier;  // bacteria per replenishment at the standard; dialog
extern std::int16_t replenishRate;        // chance in percent per tick of a replenishment; dialog
extern bool restartIfAllDie;              // extinction returns to the dialog; dialog
extern std::int16_t newCreatureCount;     // bugs created after an extinction; dialog

extern std::int16_t maxX, maxY;           // largest column and row; display set-up
extern std::int16_t maxColor;             // largest colour index of the mode; display set-up
extern std::int16_t foodColor;            // colour of a bacterium, never 0; display set-up
extern std::int16_t bugColor;             // colour of a bug's body, never 0; display set-up
extern std::int16_t graphDriver;          // detected adapter's driver number; display set-up
extern std::int16_t graphMode;            // mode passed to InitGraph; display set-up

extern std::uint32_t worldSeed;           // seed of the current world; Randomize, SeedRandom

// ---------------------------------------------------------------- random source
// One 32-bit Mersenne Twister serves the whole world; each call takes one output.

// Seeds from the time of day, or from the fixed seed of the settings.
void Randomize();
void SeedRandom(std::uint32_t seed);
// 0..n-1, or 0 when n <= 0.
std::int32_t RandomInt(std::int32_t n);
// 0 <= r < 1.
double RandomReal();

// ---------------------------------------------------------------- settings

// Reads VANTREL_ADAPTER, VANTREL_SEED and VANTREL_TPS; false with a one-line
// message naming the setting when one is invalid.
bool ReadSettings(std::string& message);
// Used by Randomize: the seed VANTREL_SEED fixed, if any.
extern bool seedIsFixed;
extern std::uint32_t fixedSeed;

// ---------------------------------------------------------------- set-up and run

// currentGeneration 1, totalFissions 0, totalDied 0.
void ResetCounters();
// Graphics mode for the detected adapter, page 0, geometry and colours; false
// when graphics mode cannot be entered (GraphErrorText says why).
bool EnterGraphicsMode(std::int16_t& maxX, std::int16_t& maxY, std::int16_t& maxColor);
// RunSetup's display step: clears the text screen, then EnterGraphicsMode; when
// graphics mode cannot be entered the program ends with exit code 1.
void SetUpDisplay(std::int16_t& maxX, std::int16_t& maxY, std::int16_t& maxColor);
// Creates bugs for slots 1..population and seeds the bacteria on the fresh screen.
void PopulateWorld();
// The dialog, the display, the initial bugs and the bacteria.
void RunSetup(std::int16_t& maxX, std::int16_t& maxY, std::int16_t& maxColor, std::uint8_t& population);
// True for the adapters whose mode has a page for the statistics.
bool HasStatisticsPage(std::int16_t driver);
// The entry point's whole work; returns the exit code.
int RunProgram();
