// What frontends asked of the run through the panel's feed (feed/feed_run.h),
// carried out by the run driver between two ticks: the timeline's jumps and
// runs ahead, the live changes and the branches, the saves and exports, and a
// new world.
#pragma once

#include <string>

#include "feed/feed_run.h"
#include "snapshot/snapshot.h"

// Carries out each request on run; false when a new world asked for cannot
// start (message says why; the program then ends).
bool CarryOutRequests(SnapshotRun& run, const FeedRequests& asked, std::string& message);
// The world kept in a new world file named after its seed and tick, under the
// first name nothing has (a file or a link is never replaced nor written
// through): true with the file's name in `said`, else false with why.
bool SaveWorldOf(const SnapshotRun& run, std::string& said);
// A new world of these parameters from tick 0, the feed and the timeline
// afresh; false with why when its graphics mode cannot be entered.
bool StartWorldOf(SnapshotRun& run, const WorldParameters& world, std::string& message);
