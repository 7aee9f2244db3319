// The run's side of the panel's feed: what the run driver (control/) tells the
// feed as the world goes, and the queue of what frontends asked of the run,
// which the driver takes and carries out between two ticks. The feed itself
// only reads the world; frontends never call these (feed/panel_feed.h is theirs).
#pragma once

#include <cstdint>

#include "core/world_parameters.h"
#include "feed/panel_feed.h"
#include "snapshot/snapshot.h"

// A world has started (or was loaded, or the timeline was made afresh) at
// run.tick: the history starts afresh from it, the controls are let go.
void StartPanelFeed(const SnapshotRun& run);
// After every tick, with the run's tick: the one compare on the common path,
// unless a sample or a look at the inspected bug is due.
void NoteTick(std::int64_t tick);
// The timeline put the world at tick (restored and replayed, or jumped to
// another branch): the picture is drawn anew, the inspected bug let go; the
// history keeps what it holds (a tick sampled once is not sampled twice).
void FeedWorldMoved(std::int64_t tick);
// A new branch goes on from tick, where the world stands: the history after
// it is forgotten, and the tick's own sample kept or taken again.
void FeedBranchAt(std::int64_t tick);
// The timeline as it stands now; the feed keeps tick and frontierTick up to
// date between two publications from the ticks it is told of.
void PublishTimeline(const FeedTimeline& timeline);
// After every key poll: true while the world is held (paused, and no step
// asked for). A step asked for is used up by the call that answers false for
// it, so exactly one tick follows each.
bool WorldHeld();

// What frontends asked of the run since the last take, the latest of each kind.
struct FeedRequests {
  bool change = false;  // a live change of the replenishment
  std::int16_t standard = 0, multiplier = 0, rate = 0;
  bool goTo = false;  // the world at goToTick
  std::int64_t goToTick = 0;
  bool runTo = false;  // the world run on to runToTick
  std::int64_t runToTick = 0;
  bool switchBranch = false;  // the world on branch `branch`
  std::int32_t branch = 0;
  bool undo = false;
  bool overlay = false;  // the charts overlay overlayBranch (0: none)
  std::int32_t overlayBranch = 0;
  bool save = false, exportCsv = false;
  bool newWorld = false, sameSeed = false;
  bool newWorldWith = false;  // a new world of `answers` (checked by the table)
  WorldParameters answers{};
  bool endAnswered = false, end = false;  // the answer while the desktop asks before ending
  bool questions = false;  // the page's dialog again, after a world died out
};
FeedRequests TakeFeedRequests();
// Whether anything was asked since the last take: the common path between two
// ticks asks only this.
bool FeedRequestsWaiting();
// The next tick at which NoteTick does more than note it: a run ahead in
// stretches stops there.
std::int64_t NextFeedEventTick();
// The branches as the timeline holds them now.
void PublishBranches(const FeedBranches& branches);
// The history of the branch the world leaves, kept whole in slot (one per
// branch, 0..kMostBranches-1); the history of the one it goes to, taken back
// from its slot. The overlay, when it shows the slot kept, is made anew.
void FeedKeepHistory(int slot);
void FeedTakeHistory(int slot);
// The charts overlay the history kept in slot, of branch id (id 0: none).
void FeedShowOverlay(int slot, std::int32_t id);
// The run under way to a tick, or none (0).
void FeedRunningTo(std::int64_t tick);
// The desktop asks before ending (the world held meanwhile), or no longer.
void FeedAskingToEnd(bool asking);
// The page's world has ended and stays (held), or a new one has started;
// diedOut: every bug died with a restart asked for.
void FeedWorldEnded(bool ended, bool diedOut);

// The statistics page is on the screen or gone.
void FeedStatisticsShown(bool shown);
