// SimulationTick in a settled, lively world (the population swings between
// about 50 and 100), and the pixel operations it is made of.
#include <benchmark/benchmark.h>

#include "bench/lively_world.h"
#include "core/globals.h"
#include "core/random.h"
#include "lab/lab_run.h"
#include "platform/video.h"
#include "population/drawing.h"
#include "population/movement.h"
#include "population/tick.h"

namespace {

// The 20000 settling ticks run before the timed loop, so they are not measured. The world goes on
// from one iteration to the next, so the result is an average over many different ticks.
void BM_SimulationTick(benchmark::State& state) {
  if (!StartWorld(LivelyWorld())) state.SkipWithError(GraphErrorText().c_str());
  RunLabTicks(20000, [](long long) {});  // long enough to settle
  long long bugTicks = 0;
  for (auto _ : state) {
    SimulationTick(bugs, population);
    // Read after the tick, so it includes that tick's births and deaths; dividing the sum by the
    // iterations gives the mean population.
    bugTicks += population;
  }
  state.counters["ticks/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["bugs"] = benchmark::Counter(static_cast<double>(bugTicks) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_SimulationTick);

void BM_MoveBug(benchmark::State& state) {
  SeedRandom(1);
  Bug bug{};
  bug.x = 100;
  bug.y = 100;
  // Gives the six genes -2, -1, 0, 1, 2 and 3.
  for (int k = 0; k < 6; ++k) bug.genes[k] = static_cast<std::int8_t>(k - 2);
  for (auto _ : state) {
    MoveBug(bug, 639, 349);
    benchmark::DoNotOptimize(bug);
  }
}
BENCHMARK(BM_MoveBug);

void BM_FeedAndDrawBug(benchmark::State& state) {
  if (!StartWorld(LivelyWorld())) state.SkipWithError(GraphErrorText().c_str());
  // A copy, so changes made through the argument don't reach the bug in the table.
  Bug bug = bugs[1];
  for (auto _ : state) {
    FeedAndDrawBug(bug);
    EraseBug(bug);
    benchmark::DoNotOptimize(bug);
  }
}
BENCHMARK(BM_FeedAndDrawBug);

}  // namespace
