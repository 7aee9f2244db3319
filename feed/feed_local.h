// Shared only among the panel feed's files: the feed itself, and the routines
// each file offers the others.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "feed/feed_run.h"
#include "feed/panel_feed.h"

namespace feed {

extern PanelFeed state;
extern std::int16_t initialBugs;    // the bugs the world was started with, for its parameters in force
extern std::int64_t nextEventTick;  // NoteTick does more only from this tick on

// Works out nextEventTick from what is due next.
void ScheduleNextEvent();
// The tick the feed was last told of, where the world stands.
std::int64_t Tick();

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
// Pixels of page 0 in the food colour, counted over the whole page.
std::int64_t FoodPixels();

// The overlay shows none.
void ClearOverlay();

// feed_answers.cpp: the New world form's answers checked by the parameter
// table, into world; false with one line naming the first one out of range.
bool CheckAnswers(const FeedAnswers& answers, WorldParameters& world, std::string& message);

// followed_bug.cpp: the inspected bug followed from tick to tick.
void FollowInspected();
std::int64_t NextInspectedLook();
void RefreshInspected();

void Say(std::string_view text, bool failed);

}  // namespace feed
