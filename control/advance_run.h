// The one way a run goes forward: the world's tick (or a stretch of them),
// then the run's tick count, then its first extinction. The program, the
// timeline's replays and the lab all advance a run through these two.
#pragma once

#include <cstdint>

#include "core/globals.h"
#include "population/tick.h"
#include "snapshot/snapshot.h"

// A run's first extinction is the tick whose death sweep first found every bug
// dead; the world counts its extinctions, and a run that has none noted yet
// while the world has counted one has just seen it (a world file holds the
// two together, so a resumed run starts with both or neither).
inline void NoteFirstExtinction(SnapshotRun& run) {
  if (run.firstExtinctionTick == 0 && extinctions > 0) run.firstExtinctionTick = run.tick;
}

// One tick of the world, counted in its run.
inline void AdvanceRun(SnapshotRun& run) {
  SimulationTick(bugs, population, maxX, maxY);
  ++run.tick;
  NoteFirstExtinction(run);
}

// A stretch a kernel call runs at most when nothing asks for fewer: long enough
// that the call costs nothing per tick, short enough that a stop asked for
// comes soon.
constexpr std::int64_t kStretchTicks = 256;

// Up to `most` ticks in one call of the kernels, which stop after a tick that
// leaves no bug or counts an extinction, so that both are seen at their tick.
// Gives the number run.
inline std::int64_t AdvanceRun(SnapshotRun& run, std::int64_t most) {
  const std::int64_t ran = SimulationTicks(bugs, population, maxX, maxY, most);
  run.tick += static_cast<std::uint64_t>(ran);
  NoteFirstExtinction(run);
  return ran;
}
