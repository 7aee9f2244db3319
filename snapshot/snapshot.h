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

// Whether a world is still the straight run of its seed and the answers it
// was started with, and where it left it if not: settings other than those
// answers in force from the tick after `tick` (a branch of a loaded world, a
// live change, or either before its file was saved). The seed, the adapter
// and the bugs never change, so only the answers that may are kept.
struct SnapshotOrigin {
  bool branched = false;
  std::uint64_t tick = 0;  // the tick it was branched at; 0 while it was not
  std::int16_t standard = 0, multiplier = 0, rate = 0;  // the answers it was started with
  bool restart = false;
  std::int16_t newCount = 0;
};

// What the run that drives the world knows beyond the program-wide state.
struct SnapshotRun {
  std::int16_t initialBugs = 0;           // the number of bugs the world was started with
  std::uint64_t tick = 0;                 // ticks run since the world started
  std::uint64_t firstExtinctionTick = 0;  // the first tick that found every bug dead; 0 if none
  SnapshotOrigin origin{};                // moved by NoteSettingsChanged, kept in the world's files
};

// The answers the world was started with, as a record of its parameters:
// `world`'s own (its seed, adapter and bugs, and while it is on its straight
// run the rest) with those the origin keeps once it branched.
WorldParameters StartedAnswers(const SnapshotOrigin& origin, const WorldParameters& world);
// After the settings in force changed between two ticks, at run.tick, from
// `before`: a world on its straight run leaves it there, unless nothing that
// a tick reads changed; one that left it at this very tick and has its
// answers back is on it again, since no tick ran on the others.
void NoteSettingsChanged(SnapshotRun& run, const WorldParameters& before);
// The one way the settings in force of a running world change, between two
// ticks at run.tick: the program-wide settings take next's (its seed, adapter
// and bugs are the world's and stay), and the change is noted in run's origin.
// A world file's branch and the panel's live changes both change them so.
void ChangeSettingsInForce(SnapshotRun& run, const WorldParameters& next);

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
// branch's settings (a branch that changes them is noted in run.origin). False, with one line naming path and what is wrong, when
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
