// The panel's feed: the records a panel reads, the controls it works, and the
// run's side (the tick marker, the hold, the queue of requests the run driver
// takes between ticks).
#include "feed/panel_feed.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "core/globals.h"
#include "feed/feed_local.h"
#include "feed/feed_run.h"
#include "platform/clock.h"
#include "platform/video.h"
#include "population/movement.h"

namespace feed {

// The one record that Feed() hands out by const reference. The inspection code writes its own part
// of it directly, so a frontend holding the reference sees each change without a copy.
PanelFeed state;
std::int16_t initialBugs = 0;
// The earliest tick at which NoteTick has more to do than store the tick. ScheduleNextEvent works
// it out again after whatever may move it.
std::int64_t nextEventTick = 0;

}  // namespace feed

namespace {

using feed::state;

std::int64_t tick = 0;

// What frontends asked, until the run driver takes it; whether anything was.
FeedRequests asked;
bool anyAsked = false;

// Ticks per second over about the last second of play; a jump along the
// timeline is no play, so it moves the base with it.
std::int64_t rateFromMs = 0, rateFromTick = 0;

void MeasureRate(std::int64_t nowMs) {
  // While the world is held the base moves up at every refresh, so the time spent paused does not
  // dilute the first rate measured after it.
  if (state.controls.paused) {
    state.readout.ticksPerSecond = 0;
    state.readout.ticksPerSecondKnown = true;
    rateFromMs = nowMs;
    rateFromTick = tick;
    return;
  }
  // Under a second the old rate and base stay, which also keeps the divisor below at 1000 or more:
  // 450 ticks in 1500 ms give 300.
  if (nowMs - rateFromMs < 1000) return;
  state.readout.ticksPerSecond = (tick - rateFromTick) * 1000 / (nowMs - rateFromMs);
  state.readout.ticksPerSecondKnown = true;
  rateFromMs = nowMs;
  rateFromTick = tick;
}

// Each gene's five-number spread over the live bugs, from a count per value.
void SpreadOfGenes() {
  for (int k = 0; k < 6; ++k) {
    // One counter for each value from -128 to 127, shifted by 128 to index from 0; a gene outside
    // that range would write past the array.
    std::int32_t count[256] = {};
    double sum = 0.0;
    for (int b = 1; b <= population; ++b) {
      ++count[bugs[b].genes[k] + 128];
      sum += bugs[b].genes[k];
    }
    FeedGeneSpread& s = state.readout.spread[k];
    s = {};
    // With no bugs the spread stays all zero, and the ranks and the mean below are not worked out
    // from n = 0.
    if (population == 0) continue;
    const int n = population;
    // Ranks from 0 in sorted order, rounded down: 10 bugs give 0, 2, 4, 6 and 9.
    const int ranks[5] = {0, (n - 1) / 4, (n - 1) / 2, (3 * (n - 1)) / 4, n - 1};
    std::int32_t* fields[5] = {&s.low, &s.lowerQuartile, &s.median, &s.upperQuartile, &s.high};
    int seen = 0, next = 0;
    for (int v = 0; v < 256 && next < 5; ++v) {
      // seen is now the number of bugs whose gene is at most v, so a rank is met at the first v
      // where seen exceeds it. One value may fill several fields: with a single bug all five ranks
      // are 0 and take its gene.
      seen += count[v];
      while (next < 5 && ranks[next] < seen) *fields[next++] = v - 128;
    }
    s.mean = sum / n;
  }
}

// The parameters in force, as the world and the display set-up hold them.
void FillAnswers(FeedReadout& r) {
  const WorldParameters w = WorldParametersInForce(feed::initialBugs);
  r.seed = w.seed;
  r.adapter = w.adapter;
  r.bugs = w.bugs;
  r.standard = w.standard;
  r.multiplier = w.multiplier;
  r.rate = w.rate;
  r.restart = w.restart;
  r.newCount = w.newCount;
}

// Leaves alone the measured rate, the statistics flag and worldSerial, which are kept by other
// routines here.
void FillReadout() {
  FeedReadout& r = state.readout;
  r.tick = tick;
  r.population = population;
  r.generation = currentGeneration;
  r.fissions = totalFissions;
  r.died = totalDied;
  r.extinctions = extinctions;
  r.food = feed::FoodNow();
  r.screenPixels = static_cast<std::int64_t>(maxX + 1) * (maxY + 1);
  FillAnswers(r);
  r.alive = population > 0;
  // The same record is filled again at each refresh, so the sums must start from zero before the
  // bugs are added and divided by the population.
  for (double& t : r.turn) t = 0.0;
  for (int i = 1; i <= population; ++i) {
    double p[6];
    TurnProbabilities(bugs[i], p);
    for (int k = 0; k < 6; ++k) r.turn[k] += p[k];
  }
  for (double& t : r.turn) t = population > 0 ? t / population : 0.0;
  r.foodColour = PaletteColour(foodColor);
  r.bugColour = PaletteColour(bugColor);
  SpreadOfGenes();
}

}  // namespace

namespace feed {

// To be called after any change to the inspection or the history: a stale, later tick would make
// NoteTick skip work that is due. A dead inspected bug no longer counts.
void ScheduleNextEvent() {
  std::int64_t next = NextSampleTick();
  if (state.inspected.active && state.inspected.alive) next = std::min(next, NextInspectedLook());
  nextEventTick = next;
}

void Say(std::string_view text, bool failed) {
  // The precision bounds the read, since a string_view need not end in a null; text beyond 1023
  // characters is cut.
  std::snprintf(state.said.text, sizeof state.said.text, "%.*s", static_cast<int>(text.size()), text.data());
  state.said.failed = failed;
  ++state.said.serial;
  state.said.atMilliseconds = FeedClockMilliseconds();
}

std::int64_t Tick() { return tick; }

}  // namespace feed

const PanelFeed& Feed() { return state; }

void RefreshFeed() {
  FillReadout();
  feed::RefreshInspected();
  FeedTimeline& t = state.timeline;
  t.tick = tick;
  // After a jump back the frontier stays: at tick 3000 with a frontier of 5000 it remains 5000.
  t.frontierTick = std::max(t.frontierTick, tick);
  state.controls.ticksPerSecondCap = TicksPerSecondCap();
  MeasureRate(FeedClockMilliseconds());
}

std::int64_t FeedClockMilliseconds() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void FeedPause(bool paused) {
  state.controls.paused = paused;
  // Pausing and resuming both drop the steps not yet run, so none are left over for a later pause.
  state.controls.stepsAsked = 0;
}

void FeedStep() {
  if (state.controls.paused) ++state.controls.stepsAsked;
}

void FeedPace(std::int32_t ticksPerSecond) {
  PaceTicks(ticksPerSecond);
  state.controls.ticksPerSecondCap = ticksPerSecond;
}

// Each kind of request has one place: a second call before the driver takes them replaces the
// first tick, while requests of other kinds wait beside it.
void FeedGoToTick(std::int64_t to) {
  anyAsked = true;
  asked.goTo = true;
  asked.goToTick = to;
}

void FeedChangeReplenishment(std::int16_t standard, std::int16_t multiplier, std::int16_t rate) {
  anyAsked = true;
  asked.change = true;
  asked.standard = standard;
  asked.multiplier = multiplier;
  asked.rate = rate;
}

void FeedNewWorld(bool sameSeed) {
  anyAsked = true;
  asked.newWorld = true;
  asked.sameSeed = sameSeed;
}

void FeedRunToTick(std::int64_t to) {
  anyAsked = true;
  asked.runTo = true;
  asked.runToTick = to;
}

void FeedSwitchBranch(std::int32_t id) {
  anyAsked = true;
  asked.switchBranch = true;
  asked.branch = id;
}

void FeedUndo() { asked.undo = anyAsked = true; }

void FeedOverlayBranch(std::int32_t id) {
  anyAsked = true;
  asked.overlay = true;
  asked.overlayBranch = id;
}

void FeedAnswerEnd(bool end) {
  anyAsked = true;
  asked.endAnswered = true;
  asked.end = end;
}

void FeedAskQuestions() { asked.questions = anyAsked = true; }

bool FeedNewWorldWith(const FeedAnswers& answers, std::string& message) {
  WorldParameters world{};
  // Answers that fail the check return before the queue is touched, so a request already waiting
  // stays as it was.
  if (!feed::CheckAnswers(answers, world, message)) return false;
  asked.newWorldWith = anyAsked = true;
  asked.answers = world;
  return true;
}

void FeedSaveWorld() { asked.save = anyAsked = true; }
void FeedExportCsv() { asked.exportCsv = anyAsked = true; }
void FeedSay(std::string_view text, bool failed) { feed::Say(text, failed); }

void StartPanelFeed(const SnapshotRun& run) {
  feed::initialBugs = run.initialBugs;
  tick = static_cast<std::int64_t>(run.tick);
  rateFromTick = tick;
  rateFromMs = FeedClockMilliseconds();
  state.readout.ticksPerSecond = 0;
  state.readout.ticksPerSecondKnown = false;
  state.controls.paused = false;
  state.controls.stepsAsked = 0;
  state.controls.runningTo = 0;
  state.controls.askingToEnd = state.controls.ended = state.controls.diedOut = false;
  state.inspected = {};
  state.timeline = {};
  state.branches = {};
  feed::ClearOverlay();
  state.timeline.firstTick = state.timeline.frontierTick = state.timeline.tick = tick;
  // Counted on rather than reset with the rest, so that a frontend can tell this world from the
  // one before.
  ++state.readout.worldSerial;
  // Requests made of the former world are dropped, not carried out on this one.
  asked = {};
  anyAsked = false;
  feed::StartFoodCount();
  feed::ClearHistory(tick);
  FeedSample first;
  feed::TakeSample(first);
  feed::AddSample(first);
  feed::ScheduleNextEvent();
  RefreshFeed();
}

void NoteTick(std::int64_t now) {
  tick = now;
  // The usual way out: most of the cost of following the world is avoided on ticks with nothing
  // due.
  if (now < feed::nextEventTick) return;
  if (now == feed::NextSampleTick()) {
    FeedSample sample;
    feed::TakeSample(sample);
    feed::AddSample(sample);
  }
  if (state.inspected.active) feed::FollowInspected();
  // Without this nextEventTick would stay in the past and every later tick would go through the
  // checks above.
  feed::ScheduleNextEvent();
}

// A jump along the timeline is no play: the rate's base moves with it.
void FeedWorldMoved(std::int64_t to) {
  // Must come before tick is set, as it needs the old value. With a base of 1000, a jump from 1300
  // to 500 moves the base to 200, and the 300 ticks played still count.
  rateFromTick += to - tick;
  tick = to;
  // The inspection is held by slot, and the same slot at another tick may hold another bug.
  state.inspected = {};
  feed::ScheduleNextEvent();
}

void FeedBranchAt(std::int64_t at) {
  feed::CutHistoryAfter(at);
  // Set outright, because RefreshFeed only ever raises the frontier.
  state.timeline.frontierTick = at;
  feed::ScheduleNextEvent();
}

void PublishBranches(const FeedBranches& branches) { state.branches = branches; }

void FeedRunningTo(std::int64_t to) { state.controls.runningTo = to; }

void FeedAskingToEnd(bool asking) { state.controls.askingToEnd = asking; }

void FeedWorldEnded(bool ended, bool diedOut) {
  state.controls.ended = ended;
  state.controls.diedOut = ended && diedOut;
}

std::int64_t NextFeedEventTick() { return feed::nextEventTick; }

void PublishTimeline(const FeedTimeline& timeline) {
  state.timeline = timeline;
  // The tick kept here wins over the one in the record passed in.
  state.timeline.tick = tick;
}

// Not a plain query: while paused, each false uses up one asked step, so it should be called once
// per tick to be run. With two steps asked, three calls give false, false, true.
bool WorldHeld() {
  if (!state.controls.paused) return false;
  if (state.controls.stepsAsked == 0) return true;
  --state.controls.stepsAsked;
  return false;
}

// Copies and then clears, so each request is handed over once.
FeedRequests TakeFeedRequests() {
  const FeedRequests taken = asked;
  asked = {};
  anyAsked = false;
  return taken;
}

bool FeedRequestsWaiting() { return anyAsked; }

void FeedStatisticsShown(bool shown) { state.readout.statisticsShown = shown; }

std::int64_t WorldTick() { return tick; }
