// A bug's fission: the daughter into the slot after the last bug, and the
// parent renewed, each with one gene mutated.
#pragma once

#include <cstdint>

#include "core/bug.h"
#include "core/turn_limits.h"

constexpr std::int16_t kFissionAge = 800;
constexpr std::int16_t kFissionEnergy = 1000;

// Whether a bug with this age and energy after its tick splits, while the
// tick's running count of bugs is newCount.
inline bool Splits(std::int16_t age, std::int16_t energy, std::uint8_t newCount) {
  // Most bugs are younger: asked first, apart, so that the rest is a branch not taken.
  if (age < kFissionAge) [[likely]] return false;
  return energy >= kFissionEnergy && newCount < kMaxBugs;
}
// The fission of parent: counted, the daughter written into slot newCount + 1,
// six draws in their order; the turn limits of both made for their genes (the
// parent's into parentLimits, kept for its slot); and while the lineage is
// observed, the daughter's identity given and both changes logged.
void SplitBug(BugTable& table, Bug& parent, TurnLimits& parentLimits, std::uint8_t& newCount);
