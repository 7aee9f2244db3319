// The panel's feed: the records a panel reads, the controls it works, and the
// run's side (the tick marker, the hold, the requests carried out between ticks).
#include "feed/panel_feed.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstring>

#include "feed/feed_local.h"
#include "core/globals.h"
#include "platform/clock.h"
#include "platform/video.h"
#include "population/movement.h"

namespace feed {

PanelFeed state;
SnapshotRun* run = nullptr;
WorldParameters answers{};
std::int64_t nextEventTick = 0;

}  // namespace feed

namespace {

using feed::state;

std::int64_t tick = 0;
// How the world came, when it came from a file: a branched one's line says so.
SnapshotOrigin loadedOrigin;

// Requests a frontend made, carried out by the run between two ticks.
bool goToAsked = false;
std::int64_t goToTick = 0;
bool changeAsked = false;
std::int16_t askedStandard = 0, askedMultiplier = 0, askedRate = 0;
bool saveAsked = false, exportAsked = false;
FeedRequest worldAsked = FeedRequest::kNone;

// Ticks per second over about the last second of play; a jump along the
// timeline is no play, so it moves the base with it.
std::int64_t rateFromMs = 0, rateFromTick = 0;

void MeasureRate(std::int64_t nowMs) {
  if (state.controls.paused) {
    state.readout.ticksPerSecond = 0;
    state.readout.ticksPerSecondKnown = true;
    rateFromMs = nowMs;
    rateFromTick = tick;
    return;
  }
  if (nowMs - rateFromMs < 1000) return;
  state.readout.ticksPerSecond = (tick - rateFromTick) * 1000 / (nowMs - rateFromMs);
  state.readout.ticksPerSecondKnown = true;
  rateFromMs = nowMs;
  rateFromTick = tick;
}

// Each gene's five-number spread over the live bugs, from a count per value.
void SpreadOfGenes() {
  for (int k = 0; k < 6; ++k) {
    std::int32_t count[256] = {};
    double sum = 0.0;
    for (int b = 1; b <= population; ++b) {
      ++count[bugs[b].genes[k] + 128];
      sum += bugs[b].genes[k];
    }
    FeedGeneSpread& s = state.readout.spread[k];
    s = {};
    if (population == 0) continue;
    const int n = population;
    const int ranks[5] = {0, (n - 1) / 4, (n - 1) / 2, (3 * (n - 1)) / 4, n - 1};
    std::int32_t* fields[5] = {&s.low, &s.lowerQuartile, &s.median, &s.upperQuartile, &s.high};
    int seen = 0, next = 0;
    for (int v = 0; v < 256 && next < 5; ++v) {
      seen += count[v];
      while (next < 5 && ranks[next] < seen) *fields[next++] = v - 128;
    }
    s.mean = sum / n;
  }
}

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
  r.seed = feed::answers.seed;
  r.adapter = feed::answers.adapter;
  r.bugs = feed::answers.bugs;
  r.standard = replenishStandard;
  r.multiplier = replenishMultiplier;
  r.rate = replenishRate;
  r.restart = restartIfAllDie;
  r.newCount = newCreatureCount;
  r.alive = population > 0;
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

void ScheduleNextEvent() {
  std::int64_t next = std::min({NextSampleTick(), NextSnapshotTick(), NextChangeTick()});
  if (state.inspected.active && state.inspected.alive) next = std::min(next, NextInspectedLook());
  nextEventTick = next;
}

void Say(const char* text, bool failed) {
  std::snprintf(state.said.text, sizeof state.said.text, "%s", text);
  state.said.failed = failed;
  ++state.said.serial;
  state.said.atMilliseconds = FeedClockMilliseconds();
}

// The feed's own tick moves with the world's when the timeline jumps.
void SetTick(std::int64_t to) {
  rateFromTick += to - tick;
  tick = to;
}

std::int64_t Tick() { return tick; }

}  // namespace feed

const PanelFeed& Feed() { return state; }

void RefreshFeed() {
  FillReadout();
  feed::RefreshInspected();
  FeedTimeline& t = state.timeline;
  t.tick = tick;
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
  state.controls.stepsAsked = 0;
}

void FeedStep() {
  if (state.controls.paused) ++state.controls.stepsAsked;
}

void FeedPace(std::int32_t ticksPerSecond) {
  PaceTicks(ticksPerSecond);
  state.controls.ticksPerSecondCap = ticksPerSecond;
}

void FeedGoToTick(std::int64_t to) {
  goToAsked = true;
  goToTick = to;
}

void FeedChangeReplenishment(std::int16_t standard, std::int16_t multiplier, std::int16_t rate) {
  changeAsked = true;
  askedStandard = standard;
  askedMultiplier = multiplier;
  askedRate = rate;
}

void FeedNewWorld(bool sameSeed) {
  worldAsked = sameSeed ? FeedRequest::kNewWorldSameSeed : FeedRequest::kNewWorldNewSeed;
}

void FeedSaveWorld() { saveAsked = true; }
void FeedExportCsv() { exportAsked = true; }
void FeedSay(const std::string& text, bool failed) { feed::Say(text.c_str(), failed); }

void StartPanelFeed(const WorldParameters& world, SnapshotRun& runRecord) {
  feed::run = &runRecord;
  feed::answers = world;
  loadedOrigin = runRecord.origin;
  tick = static_cast<std::int64_t>(runRecord.tick);
  rateFromTick = tick;
  rateFromMs = FeedClockMilliseconds();
  state.readout.ticksPerSecond = 0;
  state.readout.ticksPerSecondKnown = false;
  state.controls.paused = false;
  state.controls.stepsAsked = 0;
  state.inspected = {};
  ++state.readout.worldSerial;
  goToAsked = changeAsked = saveAsked = exportAsked = false;
  worldAsked = FeedRequest::kNone;
  feed::StartFoodCount();
  feed::ClearHistory(tick);
  feed::ClearTimeline(tick);
  FeedSample first;
  feed::TakeSample(first);
  feed::AddSample(first);
  feed::KeepSnapshot();
  feed::ScheduleNextEvent();
  RefreshFeed();
}

void NoteTick() {
  if (++tick < feed::nextEventTick) return;
  if (tick == feed::NextSampleTick()) {
    FeedSample sample;
    feed::TakeSample(sample);
    feed::AddSample(sample);
  }
  if (tick == feed::NextSnapshotTick()) feed::KeepSnapshot();
  feed::ApplyChangesAt(tick);
  if (state.inspected.active) feed::FollowInspected();
  feed::ScheduleNextEvent();
}

bool WorldHeld() {
  if (!state.controls.paused) return false;
  if (state.controls.stepsAsked == 0) return true;
  --state.controls.stepsAsked;
  return false;
}

FeedRequest TakeFeedRequests() {
  if (changeAsked) {
    changeAsked = false;
    feed::ChangeReplenishment(askedStandard, askedMultiplier, askedRate);
  }
  if (goToAsked) {
    goToAsked = false;
    feed::GoToTick(goToTick);
  }
  if (saveAsked) {
    saveAsked = false;
    feed::SaveWorld();
  }
  if (exportAsked) {
    exportAsked = false;
    feed::ExportCsv();
  }
  const FeedRequest asked = worldAsked;
  worldAsked = FeedRequest::kNone;
  return asked;
}

void FeedStatisticsShown(bool shown) { state.readout.statisticsShown = shown; }

std::int64_t WorldTick() { return tick; }

namespace {

// The answers in the dialog's order: "10 50 10 100 n 20", or "... y".
int AnswersText(char* text, std::size_t room, const WorldParameters& a) {
  int n = std::snprintf(text, room, "%d %d %d %d %c", a.bugs, a.standard, a.multiplier, a.rate, a.restart ? 'y' : 'n');
  if (!a.restart) n += std::snprintf(text + n, room - static_cast<std::size_t>(n), " %d", a.newCount);
  return n;
}

}  // namespace

// A world loaded from a branched file gives the answers it was started with,
// where it branched, and the answers it was loaded with.
std::string RepeatLine(const WorldParameters& world) {
  constexpr std::size_t kLine = 400;
  char line[kLine];
  const auto room = [](int n) { return kLine - static_cast<std::size_t>(n); };
  const WorldParameters started = StartedAnswers(loadedOrigin, world);
  int n = std::snprintf(line, sizeof line, "seed %u, answers ", started.seed);
  n += AnswersText(line + n, room(n), started);
  if (loadedOrigin.branched) {
    n += std::snprintf(line + n, room(n), "; branched at tick %llu (loaded at tick %lld with answers ",
                       static_cast<unsigned long long>(loadedOrigin.tick), static_cast<long long>(state.timeline.firstTick));
    n += AnswersText(line + n, room(n), world);
    n += std::snprintf(line + n, room(n), ")");
  }
  const FeedTimeline& t = state.timeline;
  if (t.changeCount > 0) {
    const FeedChange& c = t.changes[t.changeCount - 1];
    n += std::snprintf(line + n, room(n), "; changed live at tick %lld%s (standard %d, multiplier %d, rate %d)",
                       static_cast<long long>(t.changes[0].tick), t.changeCount > 1 ? " and after" : "", c.standard,
                       c.multiplier, c.rate);
  }
  if (loadedOrigin.branched || t.changeCount > 0)
    std::snprintf(line + n, room(n), ", so these answers alone do not repeat it");
  return line;
}
