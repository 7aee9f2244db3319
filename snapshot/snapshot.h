// World files: the running world saved whole, and a world started from one,
// perhaps with other replenishment settings (a branch).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "core/world_parameters.h"

// The last tick a world counts to. No run comes near it (a million ticks a
// second for thirty years), and it lies far enough below 2^63 that no count
// built on it overflows: the reader refuses a file past it, and the lab a run
// that would go past it.
constexpr std::uint64_t kLastWorldTick = 1'000'000'000'000'000;

// What the run that drives the world knows beyond the program-wide state.
struct SnapshotRun {
  std::int16_t initialBugs = 0;           // the number of bugs the world was started with
  std::uint64_t tick = 0;                 // ticks run since the world started
  std::uint64_t firstExtinctionTick = 0;  // the first tick that found every bug dead; 0 if none
};

// Settings a resumed world takes instead of its own; those left empty keep the
// saved ones. Adapter, pages and bugs belong to the world and cannot change.
struct SnapshotBranch {
  std::optional<std::int16_t> standard, multiplier, rate;
  std::optional<bool> restart;
  std::optional<std::int16_t> newCount;  // also turns restart off
};

// Saves the world as it stands between two ticks. False, with one line naming
// path, when it cannot be written; a file already there is then left as it was.
bool SaveSnapshot(const std::string& path, const SnapshotRun& run, std::string& message);
// Saves it the same way as a new file only: a name already there (a link too)
// is left as it is, and the save fails with one line naming path.
bool SaveNewSnapshot(const std::string& path, const SnapshotRun& run, std::string& message);
// A world from its file, in two halves around the display set-up, which
// enters the saved adapter's graphics mode (LoadWorld, control/world.h, does
// all three): reads and checks the whole file and gives its parameters, with
// the running state untouched; then installs the world last read, with the
// branch's settings. False, with one line naming path and what is wrong, when
// the file is bad, or when the mode entered is not the saved one.
bool ReadSnapshot(const std::string& path, WorldParameters& saved, std::string& message);
bool InstallSnapshot(const SnapshotBranch& branch, SnapshotRun& run, std::string& message);

// The same halves for a file's bytes already in memory (the fuzz target's),
// named `name` in messages: they must stay as they are until InstallSnapshot.
bool ReadSnapshotBytes(const std::uint8_t* data, std::size_t size, const std::string& name, WorldParameters& saved,
                       std::string& message);
// The world as it stands, encoded as SaveSnapshot would write it, into a buffer
// of this file's own that the next save or read reuses; returns the length.
std::size_t EncodeRunningWorld(const SnapshotRun& run, const std::uint8_t*& bytes);
