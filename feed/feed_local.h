// Shared only among the panel feed's files: the feed itself, the run it moves
// with, and the routines each file offers the others.
#pragma once

#include <cstdint>

#include "feed/panel_feed.h"

namespace feed {

extern PanelFeed state;
extern SnapshotRun* run;          // the run's record, moved with the world
extern WorldParameters answers;   // the answers in force (live changes included)
extern std::int64_t nextEventTick;  // NoteTick does more only from this tick on

// Works out nextEventTick from what is due next.
void ScheduleNextEvent();
// The feed's tick, and its move when the timeline jumps.
std::int64_t Tick();
void SetTick(std::int64_t to);

// feed_history.cpp: the sample of the world as it stands, and the history.
void TakeSample(FeedSample& sample);
std::int32_t FoodNow();
void StartFoodCount();
void ClearHistory(std::int64_t fromTick);
void AddSample(const FeedSample& sample);
// Forgets every sample after tick, where the world stands (a new branch
// starts there); the tick's own sample stays or is taken again.
void CutHistoryAfter(std::int64_t tick);
std::int64_t NextSampleTick();

// feed_timeline.cpp: the snapshots and the live changes.
void ClearTimeline(std::int64_t fromTick);
void KeepSnapshot();
std::int64_t NextSnapshotTick();
std::int64_t NextChangeTick();
void ApplyChangesAt(std::int64_t tick);
void GoToTick(std::int64_t tick);
void ChangeReplenishment(std::int16_t standard, std::int16_t multiplier, std::int16_t rate);

// followed_bug.cpp: the inspected bug followed from tick to tick.
void FollowInspected();
std::int64_t NextInspectedLook();
void RefreshInspected();

// feed_export.cpp
void SaveWorld();
void ExportCsv();

void Say(const char* text, bool failed);

}  // namespace feed
