// Storage for the program-wide state declared in globals.h.
#include "core/globals.h"

#include "platform/adapters.h"

// Holds the shared state at its values before any world exists: population 0 means no slot of the
// table counts as live until a world is started or loaded.
BugTable bugs;
std::uint8_t population = 0;
std::int64_t totalFissions = 0;
std::int64_t totalDied = 0;
std::int16_t currentGeneration = 1;
std::int64_t extinctions = 0;
std::uint8_t lastKey = 0;

std::int16_t replenishStandard = 0;
std::int16_t replenishMultiplier = 0;
std::int16_t replenishRate = 0;
bool restartIfAllDie = false;
std::int16_t newCreatureCount = 0;

std::int16_t maxX = 0, maxY = 0;
std::int16_t maxColor = 0;
// Both colours start at 1 because 0 is the empty pixel.
std::int16_t foodColor = 1;
std::int16_t bugColor = 1;
std::int16_t graphDriver = 0;
std::int16_t graphMode = 0;

std::uint32_t worldSeed = 0;
bool seedIsFixed = false;
std::uint32_t fixedSeed = 0;
std::int16_t adapterSetting = kVga;
bool adapterIsSet = false;
const char* saveSetting = nullptr;

bool lineageOn = false;
BugIdentity identities[kMaxBugs + 1];

std::int64_t blocksTwisted = 0;
std::int64_t bugStepsTaken = 0;
std::int64_t roomyAttempts = 0;

// Indexed by the same slot as bugs, so a bug that changes slot must take its entry along.
TurnLimits turnLimits[kMaxBugs + 1];
// 512 squares across by 384 down cover 1024x768 pixels; at 32 squares a word that is 6144 words.
std::uint32_t emptySquares[kEmptySquaresPerRow * 384 / 32];
