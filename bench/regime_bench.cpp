// The world's seven regimes, each a whole seeded run shortened from its full
// length (bench/regimes.sh times the full runs), and the three operations the
// regimes are made of: a draw, a placement attempt on a roomy and on a nearly
// full screen, and a bug's tick, each at every kernel level the CPU has; and
// the memory work of a bug's tick and of a roomy attempt alone, the floor
// under them (bench/regimes.sh --floor).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "bacteria/attempt_scan.h"
#include "bench/lively_world.h"
#include "core/kernels.h"
#include "core/globals.h"
#include "core/random.h"
#include "control/world.h"
#include "lab/lab_run.h"
#include "platform/page_view.h"
#include "platform/video.h"
#include "population/drawing.h"
#include "population/movement.h"
#include "population/tick.h"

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
    ticks += static_cast<long long>(RunLabTicks(r.ticks, [](long long) {}).tick);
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

// Benchmarks of one kernel at one level: the level named by the argument
// (1 plain, 2 sse2, 3 avx2, 4 avx512), skipped where the CPU has it not.
bool AtLevel(benchmark::State& state) {
  const auto level = static_cast<KernelLevel>(state.range(0));
  if (CpuHasKernelLevel(level) && UseKernelLevel(level) == level) return true;
  state.SkipWithError("this CPU has not got the level");
  return false;
}
void LevelArgs(benchmark::internal::Benchmark* b) {
  b->ArgName("level");
  for (int level = 1; level < kKernelLevels; ++level) b->Arg(level);
}

// The generator's next block, twisted and tempered, per word.
void BM_NextBlock(benchmark::State& state) {
  if (!AtLevel(state)) return;
  SeedRandom(1);
  for (auto _ : state) {
    random_source::NextBlock();
    benchmark::ClobberMemory();
  }
  UseKernelLevel(ChosenKernelLevel());
  const double words = static_cast<double>(state.iterations()) * random_source::kBlockWords;
  state.counters["time/word"] = benchmark::Counter(words, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_NextBlock)->Apply(LevelArgs);

// Attempts of three draws each on a screen where one pixel in `spacing` is
// empty: a block's worth of them per iteration, the twist of the block
// included. With few empty pixels the search goes by their bands, as
// placement searches once few are left.
void PlacementAttempts(benchmark::State& state, int spacing, bool banded) {
  if (!AtLevel(state)) return;
  WorldParameters w = LivelyWorld();
  if (!StartWorld(w)) state.SkipWithError(GraphErrorText().c_str());
  for (int y = 0; y <= maxY; ++y)
    for (int x = 0; x <= maxX; ++x)
      PutPixel(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), (x * 7 + y * 13) % spacing == 0 ? 0 : foodColor);
  if (banded && !MarkFewEmptySpots()) state.SkipWithError("more empty pixels than the bands are for");
  constexpr int kAttempts = random_source::kBlockWords / 3;
  const SpotMap map = banded ? SpotMap::kFewSpotBands : SpotMap::kNone;
  int found = 0;
  for (auto _ : state) {
    random_source::NextBlock();
    found += FirstEmptyAttempt(random_source::outputs, kAttempts, map);
    benchmark::DoNotOptimize(found);
  }
  UseKernelLevel(ChosenKernelLevel());
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kAttempts);
}
void BM_PlacementAttempt(benchmark::State& state) { PlacementAttempts(state, 2000, false); }
BENCHMARK(BM_PlacementAttempt)->Apply(LevelArgs);
// Sixteen empty pixels on the VGA screen.
void BM_PlacementAttemptFewEmpty(benchmark::State& state) { PlacementAttempts(state, 19200, true); }
BENCHMARK(BM_PlacementAttemptFewEmpty)->Apply(LevelArgs);
// Two, as a full screen has after a bug's step.
void BM_PlacementAttemptTwoEmpty(benchmark::State& state) { PlacementAttempts(state, 153600, true); }
BENCHMARK(BM_PlacementAttemptTwoEmpty)->Apply(LevelArgs);

// A screen with room to spare: two pixels in three empty, the others food.
void PaintRoomyScreen() {
  for (int y = 0; y <= maxY; ++y)
    for (int x = 0; x <= maxX; ++x)
      PutPixel(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), (x * 7 + y * 13) % 3 == 0 ? foodColor : 0);
}

// The roomy placement kernel's attempts, per attempt: 4096 bacteria placed on
// the roomy screen per iteration, which is then put back as it was (untimed),
// so that every iteration meets the same screen.
void BM_PlacementAttemptRoomy(benchmark::State& state) {
  if (!AtLevel(state)) return;
  if (!StartWorld(LivelyWorld())) state.SkipWithError(GraphErrorText().c_str());
  PaintRoomyScreen();
  const PageView page = ActivePage();
  const std::size_t cells = static_cast<std::size_t>(page.stride) * static_cast<std::size_t>(page.height);
  std::vector<surface::Pixel> kept(page.cells, page.cells + cells);
  const std::uint32_t keptEmpty = *page.empty;
  const std::int64_t attemptsBefore = roomyAttempts;
  for (auto _ : state) {
    kernels.placeOnRoomyScreen(4096);
    state.PauseTiming();
    std::copy(kept.begin(), kept.end(), page.cells);
    *page.empty = keptEmpty;
    state.ResumeTiming();
  }
  UseKernelLevel(ChosenKernelLevel());
  const auto attempts = static_cast<double>(roomyAttempts - attemptsBefore);
  state.counters["time/attempt"] = benchmark::Counter(attempts, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PlacementAttemptRoomy)->Apply(LevelArgs);

// The least an attempt on a roomy screen must do to memory: its spot scaled
// from the block's draws, the three rows around it read a word each and the
// spot written back, attempt after attempt over a block of them (the floor
// under BM_PlacementAttemptRoomy; the draws themselves are the blocks').
void BM_RoomyAttemptMemoryWork(benchmark::State& state) {
  if (!StartWorld(LivelyWorld())) state.SkipWithError(GraphErrorText().c_str());
  PaintRoomyScreen();
  random_source::NextBlock();
  const PageView page = ActivePage();
  const auto columns = static_cast<std::uint64_t>(maxX - 1), rows = static_cast<std::uint64_t>(maxY - 1);
  constexpr int kAttempts = random_source::kBlockWords / 3;
  for (auto _ : state) {
    for (int k = 0; k < kAttempts; ++k) {
      const std::uint32_t* attempt = random_source::outputs + 3 * k;
      // Inside the screen's edges, as nearly all attempts are.
      const auto x = static_cast<std::int32_t>((attempt[0] * columns) >> 32) + 1;
      const auto y = static_cast<std::int32_t>((attempt[1] * rows) >> 32) + 1;
      surface::Pixel* const spot = page.At(x, y);
      std::uint32_t around[3];
      for (int r = 0; r < 3; ++r) std::memcpy(&around[r], spot + (r - 1) * page.stride - 1, 4);
      benchmark::DoNotOptimize(around);
      *spot = static_cast<surface::Pixel>(around[1] >> 8);
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kAttempts);
}
BENCHMARK(BM_RoomyAttemptMemoryWork);

// Move, erase, feed and draw, burn and age, for every bug of a settled lively
// world, as the tick's bug step kernel does them (without the sweep, with the
// energy held up between ticks so that no bug dies or splits), per level.
void BM_BugTick(benchmark::State& state) {
  if (!AtLevel(state)) return;
  if (!StartWorld(LivelyWorld())) state.SkipWithError(GraphErrorText().c_str());
  RunLabTicks(20000, [](long long) {});
  const int count = population;
  for (auto _ : state) {
    std::uint8_t newCount = population;
    kernels.stepBugs(bugs, count, newCount);
    for (int k = 1; k <= count; ++k) bugs[k].energy = 800;
  }
  UseKernelLevel(ChosenKernelLevel());
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * count);
}
BENCHMARK(BM_BugTick)->Apply(LevelArgs);

// The same squares as the rules read (StepBugsAsRead), each pixel through
// GetPixel and PutPixel and each turn by real arithmetic.
void BM_BugTickAsRead(benchmark::State& state) {
  if (!StartWorld(LivelyWorld())) state.SkipWithError(GraphErrorText().c_str());
  RunLabTicks(20000, [](long long) {});
  const int count = population;
  for (auto _ : state) {
    std::uint8_t newCount = population;
    StepBugsAsRead(bugs, count, newCount, maxX, maxY);
    for (int k = 1; k <= count; ++k) bugs[k].energy = 800;
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * count);
}
BENCHMARK(BM_BugTickAsRead);

// The least a bug's tick must do to memory, and nothing else: for every bug of
// the settled lively world, its record read and written, its square's three
// rows and those of the square a step away read and written back a word each
// (the floor under BM_BugTick).
void BM_BugSquaresMemoryWork(benchmark::State& state) {
  if (!StartWorld(LivelyWorld())) state.SkipWithError(GraphErrorText().c_str());
  RunLabTicks(20000, [](long long) {});
  const int count = population;
  const std::ptrdiff_t stride = maxX + 1;
  auto* page = const_cast<std::uint8_t*>(PagePixels(0));
  for (auto _ : state) {
    for (int k = 1; k <= count; ++k) {
      Bug& bug = bugs[k];
      std::uint8_t* const square = page + (bug.y - 1) * stride + (bug.x - 1);
      std::uint8_t* const next = square + movement::kSteps[k % 6].dy * stride + movement::kSteps[k % 6].dx;
      std::uint32_t rows[6];
      for (int r = 0; r < 3; ++r) {
        std::memcpy(&rows[r], square + r * stride, 4);
        std::memcpy(&rows[3 + r], next + r * stride, 4);
      }
      benchmark::DoNotOptimize(rows);
      for (int r = 0; r < 3; ++r) {
        std::memcpy(square + r * stride, &rows[r], 4);
        std::memcpy(next + r * stride, &rows[3 + r], 4);
      }
      bug.age = static_cast<std::int16_t>(bug.age + 0);
      benchmark::DoNotOptimize(bug);
    }
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * count);
}
BENCHMARK(BM_BugSquaresMemoryWork);

}  // namespace
