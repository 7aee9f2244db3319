// What the panel's feed costs the world: the same ticks of the lively world
// alone, with the timeline's and the feed's marker after each (the samples,
// the timeline's snapshots), and with an inspected bug followed; and one
// snapshot made and put back. The differences between the first three are the per-tick costs.
// A sample alone, and its food count alone, is what every 100th tick pays.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/lively_world.h"
#include "control/advance_run.h"
#include "control/timeline.h"
#include "core/globals.h"
#include "feed/feed_local.h"
#include "feed/panel_feed.h"
#include "lab/lab_run.h"
#include "platform/video.h"
#include "snapshot/snapshot_memory.h"

namespace {

SnapshotRun run;
std::vector<std::uint8_t> settled;  // the settled world, so that every pass runs the same ticks
constexpr int kTicksPerPass = 20000;

void StartSettled(benchmark::State& state) {
  const WorldParameters world = LivelyWorld();
  if (!StartWorld(world)) state.SkipWithError(GraphErrorText().c_str());
  RunLabTicks(20000, [](long long) {});  // long enough to settle
  run = {world.bugs, 20000, 0};
  settled.resize(WorldImageBytes());
  KeepWorldImage(run, settled.data());
  StartTimeline(run);
}

void Tick() { AdvanceRun(run); }

// The same 20,000 ticks from the settled world each pass, the feed carried on.
template <typename AfterTick>
void Passes(benchmark::State& state, AfterTick afterTick) {
  StartSettled(state);
  for (auto _ : state) {
    state.PauseTiming();
    InstallKeptImage(settled.data(), run);
    state.ResumeTiming();
    for (int t = 0; t < kTicksPerPass; ++t) {
      Tick();
      afterTick();
    }
  }
  state.counters["ns/tick"] = benchmark::Counter(static_cast<double>(state.iterations()) * kTicksPerPass,
                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_TickAlone(benchmark::State& state) {
  Passes(state, [] {});
}
BENCHMARK(BM_TickAlone)->Unit(benchmark::kMillisecond);

void BM_TickWithFeed(benchmark::State& state) {
  Passes(state, [] { TimelineTick(run); });
}
BENCHMARK(BM_TickWithFeed)->Unit(benchmark::kMillisecond);

void BM_TickWithFeedInspecting(benchmark::State& state) {
  Passes(state, [] {
    TimelineTick(run);
    if (!Feed().inspected.alive) FeedInspectAt(bugs[population].x, bugs[population].y);
  });
}
BENCHMARK(BM_TickWithFeedInspecting)->Unit(benchmark::kMillisecond);

// One snapshot of the timeline, and one put back.
void BM_KeepWorldImage(benchmark::State& state) {
  StartSettled(state);
  std::vector<std::uint8_t> buffer(WorldImageBytes());
  for (auto _ : state) benchmark::DoNotOptimize(KeepWorldImage(run, buffer.data()));
}
BENCHMARK(BM_KeepWorldImage);

// One sample of the settled world: its counters, its food and its mean genes.
void BM_TakeSample(benchmark::State& state) {
  StartSettled(state);
  FeedSample s;
  for (auto _ : state) {
    feed::TakeSample(s);
    benchmark::DoNotOptimize(s);
  }
}
BENCHMARK(BM_TakeSample);

// The food alone: the screen's count of empty pixels less the paint under the bugs.
void BM_FoodNow(benchmark::State& state) {
  StartSettled(state);
  for (auto _ : state) benchmark::DoNotOptimize(feed::FoodNow());
}
BENCHMARK(BM_FoodNow);

void BM_InstallKeptImage(benchmark::State& state) {
  StartSettled(state);
  std::vector<std::uint8_t> buffer(WorldImageBytes());
  KeepWorldImage(run, buffer.data());
  for (auto _ : state) InstallKeptImage(buffer.data(), run);
}
BENCHMARK(BM_InstallKeptImage);

// The run ahead of the timeline (Run to tick, a link's moment) against the
// lab's run in stretches: the same ticks of the settled world, the one
// keeping the history and the snapshots on the way, the other nothing.
void BM_RunAheadWithHistory(benchmark::State& state) {
  StartSettled(state);
  for (auto _ : state) {
    state.PauseTiming();
    InstallKeptImage(settled.data(), run);
    StartTimeline(run);
    state.ResumeTiming();
    RunAhead(run, static_cast<std::int64_t>(run.tick) + kTicksPerPass, nullptr);
  }
  state.counters["ns/tick"] = benchmark::Counter(static_cast<double>(state.iterations()) * kTicksPerPass,
                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RunAheadWithHistory)->Unit(benchmark::kMillisecond);

void BM_LabStretches(benchmark::State& state) {
  StartSettled(state);
  for (auto _ : state) {
    state.PauseTiming();
    InstallKeptImage(settled.data(), run);
    state.ResumeTiming();
    RunLabStretches(run, kTicksPerPass, [] { return true; });
  }
  state.counters["ns/tick"] = benchmark::Counter(static_cast<double>(state.iterations()) * kTicksPerPass,
                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_LabStretches)->Unit(benchmark::kMillisecond);

}  // namespace
