// What following the lineage costs: a tick of the lively world with the
// lineage off, with its record kept (what the lab's --lineage adds to the
// world), and with the record folded into the phylogeny, the clades and the
// census (what a panel adds); and the lineage file's rows, a million at a time.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/lively_world.h"
#include "core/globals.h"
#include "lab/lineage_file.h"
#include "lineage/lineage.h"
#include "platform/video.h"
#include "population/lineage_record.h"
#include "population/tick.h"

namespace {

enum Observed { kOff, kRecord, kFolded };

// A settled world first, so that every measured tick is a lively one.
void BM_LivelyTick(benchmark::State& state) {
  const auto observed = static_cast<Observed>(state.range(0));
  ObserveLineage(observed != kOff, 0);
  if (!StartWorld(LivelyWorld())) state.SkipWithError(GraphErrorText().c_str());
  std::int64_t tick = 0;
  const auto run = [&] {
    SimulationTick(bugs, population, maxX, maxY);
    ++tick;
    if (observed == kRecord) LineageTickDone(tick);
    else if (observed == kFolded) NoteLineageTick(tick);
  };
  for (int t = 0; t < 30000; ++t) run();
  for (auto _ : state) run();
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
  ObserveLineage(false, 0);
}
BENCHMARK(BM_LivelyTick)->ArgName("observed")->Arg(kOff)->Arg(kRecord)->Arg(kFolded);

// The entries of a lively world's first 200,000 ticks, as its record logs them.
std::vector<LineageEvent> LivelyEntries() {
  std::vector<LineageEvent> entries;
  ObserveLineage(true, 0);
  StartWorld(LivelyWorld());
  for (std::int64_t t = 1; t <= 200000; ++t) {
    entries.insert(entries.end(), LineageLog(), LineageLog() + LineageLogCount());
    LineageTickDone(t - 1);
    SimulationTick(bugs, population, maxX, maxY);
  }
  ObserveLineage(false, 0);
  return entries;
}

// A million rows into a file, as the lab writes them a tick's entries at a time.
void BM_LineageFileMillionRows(benchmark::State& state) {
  const std::vector<LineageEvent> entries = LivelyEntries();
  const std::string path = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/lineage_bench.csv";
  constexpr int kRows = 1000000, kTick = 4;
  std::string message;
  for (auto _ : state) {
    LineageFile file;
    if (!file.Open(path, message)) state.SkipWithError(message.c_str());
    for (int done = 0; done < kRows; done += kTick)
      if (!file.Append(&entries[static_cast<std::size_t>(done) % (entries.size() - kTick)], kTick, message))
        state.SkipWithError(message.c_str());
    if (!file.Close(message)) state.SkipWithError(message.c_str());
  }
  std::remove(path.c_str());
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kRows);
}
BENCHMARK(BM_LineageFileMillionRows)->Unit(benchmark::kMillisecond);

}  // namespace
