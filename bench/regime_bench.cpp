// The world's seven regimes, each a whole seeded run shortened from its full
// length (bench/regimes.sh times the full runs), and the three operations the
// regimes are made of: a draw, a placement attempt on a nearly full screen,
// and a bug's tick.
#include <benchmark/benchmark.h>

#include "bacteria/attempt_scan.h"
#include "bench/lively_world.h"
#include "core/cpu.h"
#include "core/globals.h"
#include "core/random.h"
#include "control/world.h"
#include "lab/lab_run.h"
#include "platform/video.h"
#include "population/bug_step.h"
#include "population/drawing.h"
#include "population/movement.h"

namespace {

struct Regime {
  std::int16_t adapter;
  std::uint32_t seed;
  std::int16_t bugCount, standard, multiplier, rate, newCount;
  long long ticks;  // a tenth or so of the full regime
};

void RunRegime(benchmark::State& state, const Regime& r) {
  WorldParameters w = DefaultWorldParameters();
  w.adapter = r.adapter;
  w.seed = r.seed;
  w.bugs = r.bugCount;
  w.standard = r.standard;
  w.multiplier = r.multiplier;
  w.rate = r.rate;
  w.newCount = r.newCount;
  long long ticks = 0;
  for (auto _ : state) {
    if (!StartWorld(w)) state.SkipWithError(GraphErrorText().c_str());
    ticks += RunLabTicks(r.ticks, [](long long) {}).ticksRun;
  }
  state.counters["ticks/s"] = benchmark::Counter(static_cast<double>(ticks), benchmark::Counter::kIsRate);
}

// The flags of bench/regimes.sh, fewer ticks.
BENCHMARK_CAPTURE(RunRegime, lively, Regime{kVga, 3, 20, 50, 10, 100, 20, 20000})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RunRegime, heavy, Regime{kVga, 1, 10, 50, 10, 100, 10, 300})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RunRegime, crowd100, Regime{kVga, 5, 100, 100, 49, 100, 100, 20000})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RunRegime, big1024, Regime{kIbm8514, 7, 50, 60, 20, 100, 50, 20000})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RunRegime, cgamixed, Regime{kCga, 9, 20, 50, 10, 100, 20, 20000})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RunRegime, fullscreen, Regime{kVga, 1, 1, 100, 49, 100, 1, 50})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RunRegime, extinct, Regime{kVga, 22, 2, 1, 1, 1, 2, 1000000})->Unit(benchmark::kMillisecond);

// One draw scaled as a column: the generator's share of every rule.
void BM_Draw(benchmark::State& state) {
  SeedRandom(1);
  std::int32_t sum = 0;
  for (auto _ : state) {
    sum += RandomInt(640);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK(BM_Draw);

// The generator's next block, twisted and tempered, per word: on the plain
// path (0), with AVX2 (1) and with AVX-512 (2), where the CPU has them.
void BM_NextBlock(benchmark::State& state) {
  const VectorCode before = WidestVectorCode(), path = static_cast<VectorCode>(state.range(0));
  if (ForceVectorCode(path) != path) {
    state.SkipWithError("this CPU has not got the path");
    ForceVectorCode(before);
    return;
  }
  SeedRandom(1);
  for (auto _ : state) {
    random_source::NextBlock();
    benchmark::ClobberMemory();
  }
  ForceVectorCode(before);
  const double words = static_cast<double>(state.iterations()) * random_source::kBlockWords;
  state.counters["time/word"] = benchmark::Counter(words, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_NextBlock)->ArgName("path")->DenseRange(0, 2);

// Attempts of three draws each on a screen where one pixel in `spacing` is
// empty: a block's worth of them per iteration, the twist of the block
// included. With few empty pixels the search goes by their bands, as
// placement searches once few are left.
void PlacementAttempts(benchmark::State& state, int spacing, bool banded) {
  WorldParameters w = LivelyWorld();
  if (!StartWorld(w)) state.SkipWithError(GraphErrorText().c_str());
  for (int y = 0; y <= maxY; ++y)
    for (int x = 0; x <= maxX; ++x)
      PutPixel(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), (x * 7 + y * 13) % spacing == 0 ? 0 : foodColor);
  if (banded && !MarkFewEmptySpots()) state.SkipWithError("more empty pixels than the bands are for");
  constexpr int kAttempts = random_source::kBlockWords / 3;
  int found = 0;
  for (auto _ : state) {
    random_source::NextBlock();
    found += FirstEmptyAttempt(random_source::outputs, kAttempts, maxX, maxY);
    benchmark::DoNotOptimize(found);
  }
  ForgetFewEmptySpots();
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kAttempts);
}
void BM_PlacementAttempt(benchmark::State& state) { PlacementAttempts(state, 2000, false); }
BENCHMARK(BM_PlacementAttempt);
// Sixteen empty pixels on the VGA screen.
void BM_PlacementAttemptFewEmpty(benchmark::State& state) { PlacementAttempts(state, 19200, true); }
BENCHMARK(BM_PlacementAttemptFewEmpty);

// Move, erase, feed and draw, burn and age, for every bug of a settled lively
// world, as the tick does them (without the sweep and the fissions, with the
// energy held up): on the vector path, and on the plain one.
template <bool kVector>
void BM_BugTick(benchmark::State& state) {
  if (!StartWorld(LivelyWorld())) state.SkipWithError(GraphErrorText().c_str());
  RunLabTicks(20000, [](long long) {});
  for (auto _ : state) {
    const drawing::SquareScreen screen = drawing::CurrentScreen();
    const PageSteps steps = PageStepsOf(screen);
    const int count = population;
    std::uint32_t empty = EmptyPixelCount();
    std::uint32_t position = random_source::position;
    for (int k = 1; k <= count; ++k) {
      Bug& bug = bugs[k];
      empty += static_cast<std::uint32_t>(StepBug<kVector>(bug, turnLimits[k], position, screen, steps, maxX, maxY).emptyChange);
      bug.energy = 800;
    }
    random_source::position = position;
    *surface::activeEmpty = empty;
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * population);
}
BENCHMARK(BM_BugTick<true>)->Name("BM_BugTick");
BENCHMARK(BM_BugTick<false>)->Name("BM_BugTickPlain");

// The same squares by the routines the death sweep and the tests call, each
// reading the screen for itself.
void BM_BugTickByRoutines(benchmark::State& state) {
  if (!StartWorld(LivelyWorld())) state.SkipWithError(GraphErrorText().c_str());
  RunLabTicks(20000, [](long long) {});
  for (auto _ : state) {
    for (int k = 1; k <= population; ++k) {
      Bug& bug = bugs[k];
      EraseBug(bug);
      MoveBug(bug, maxX, maxY);
      FeedAndDrawBug(bug);
      bug.energy = 800;
      bug.age = static_cast<std::int16_t>(bug.age + 1);
    }
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * population);
}
BENCHMARK(BM_BugTickByRoutines);

}  // namespace
