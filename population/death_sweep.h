// The death sweep at the start of every tick.
#pragma once

#include <cstdint>

#include "core/bug.h"

// Removes bugs whose energy is below 0, keeping the order of the rest; counts an
// extinction when none is left, and refills the emptied table unless the user
// chose to restart.
void RemoveDeadBugs(BugTable& table, std::uint8_t& count);
// The sweep as the rule reads: slot by slot, each removal closing the gap.
void RemoveDeadBugsAsRead(BugTable& table, std::uint8_t& count);
