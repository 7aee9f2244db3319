// The program-wide state: every variable the world, the dialog and the run share,
// declared once. Each line gives the width, the meaning, and who writes it.
#pragma once

#include <cstdint>

#include "core/bug.h"
#include "core/bug_identity.h"
#include "core/turn_limits.h"

extern BugTable bugs;                     // live bugs in slots 1..population; creation, tick, death sweep
extern std::uint8_t population;           // live bugs 0..100; world start, tick, death sweep
// The two totals are only shown, never read by the world, so they count in 64
// bits and never roll over.
extern std::int64_t totalFissions;        // fissions since the last reset; tick, counter reset, refill
extern std::int64_t totalDied;            // deaths since the last reset; death sweep, counter reset, refill
extern std::int16_t currentGeneration;    // highest generation since the last reset; tick, counter reset, refill
extern std::int64_t extinctions;          // death sweeps that found every bug dead since the world started;
                                          // death sweep, world start
extern std::uint8_t lastKey;              // key code read by the latest loop pass; run driver

extern std::int16_t replenishStandard;    // population at which the replenish factor is 1; world start
extern std::int16_t replenishMultiplier;  // bacteria per replenishment at the standard; world start
extern std::int16_t replenishRate;        // chance in percent per tick of a replenishment; world start
extern bool restartIfAllDie;              // extinction returns to the dialog; world start
extern std::int16_t newCreatureCount;     // bugs created after an extinction; world start

extern std::int16_t maxX, maxY;           // largest column and row; display set-up
extern std::int16_t maxColor;             // largest colour index of the mode; display set-up
extern std::int16_t foodColor;            // colour of a bacterium, never 0; display set-up
extern std::int16_t bugColor;             // colour of a bug's body, never 0; display set-up
extern std::int16_t graphDriver;          // detected adapter's driver number; display set-up
extern std::int16_t graphMode;            // mode passed to InitGraph; display set-up

extern std::uint32_t worldSeed;           // seed of the current world; SeedRandom, TakeWorldParameters
extern bool seedIsFixed;                  // VANTREL_SEED was given; settings
extern std::uint32_t fixedSeed;           // the seed VANTREL_SEED gave; settings
extern std::int16_t adapterSetting;       // the adapter VANTREL_ADAPTER chose (VGA unset); settings,
                                          // a world started from a file
extern bool adapterIsSet;                 // VANTREL_ADAPTER was given; settings
extern const char* saveSetting;           // the world file VANTREL_SAVE names, or nullptr; settings

// The lineage, only observed: the world never reads it, and runs the same with
// it on or off (population/lineage_record.h keeps it).
extern bool lineageOn;                    // bugs are given identities, and their births, changes and deaths are
                                          // logged; ObserveLineage: the lab's --lineage, a panel
extern BugIdentity identities[kMaxBugs + 1];  // per slot, its bug's identity while lineageOn (slot 0 unused),
                                             // given where bugs are made: the lineage's start (StartWorld, a
                                             // world installed), SplitBug, the refill; moved with their bugs by
                                             // the death sweeps

// The work a run has done, only counted for the floor of its speed (vantrel-lab
// --counts, bench/regimes.sh --floor): the world never reads these.
extern std::int64_t blocksTwisted;        // the generator's blocks made; NextBlock
extern std::int64_t bugStepsTaken;        // bugs moved, fed and drawn by the ticks; the ticks kernels
extern std::int64_t roomyAttempts;        // attempts of placement on a screen with room to spare; the roomy
                                          // placement kernels (the reference level places by the rule alone)

// Derived state: worked out from the table, kept beside it for speed, and made
// anew from it by RebuildDerivedState (world.h) after a table is loaded.
extern TurnLimits turnLimits[kMaxBugs + 1];  // per slot, the integer turn thresholds of its bug's genes (slot 0
                                             // unused), made wherever genes are made or changed: StartWorld,
                                             // SplitBug, the refill, RebuildTurnLimits; moved with their bugs
                                             // by the death sweeps
constexpr std::int32_t kEmptySquaresPerRow = 512;  // 2x2 squares across the widest page
extern std::uint32_t emptySquares[kEmptySquaresPerRow * 384 / 32];  // a bit per 2x2 square of the active page, row
                                             // by row: 1 when it held an empty pixel as the current placement
                                             // began; MapEmptySquares (ReplenishBacteria)
