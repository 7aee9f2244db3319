// What frontends asked of the run through the panel's feed (feed/feed_run.h),
// carried out by the run driver between two ticks: the timeline's jumps, the
// live changes, the saves and exports, and a new world.
#pragma once

#include <string>

#include "snapshot/snapshot.h"

// Takes the feed's queue and carries out each request on run; false when a
// new world asked for cannot start (message says why; the program then ends).
bool CarryOutRequests(SnapshotRun& run, std::string& message);
// The world kept in a new world file named after its seed and tick, under the
// first name nothing has (a file or a link is never replaced nor written
// through): true with the file's name in `said`, else false with why.
bool SaveWorldOf(const SnapshotRun& run, std::string& said);
