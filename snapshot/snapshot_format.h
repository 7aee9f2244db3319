// The world file's contents as plain values, and their encoding: magic and
// version, fixed-width little-endian fields, the pages, a CRC-32 of the whole.
// Nothing here touches the running world, so the reader can be fuzzed alone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/random.h"
#include "core/world_parameters.h"
#include "core/bug.h"
#include "snapshot/snapshot.h"

constexpr char kSnapshotMagic[8] = {'V', 'A', 'N', 'T', 'R', 'E', 'L', 'W'};
// A world on its straight run is written as version 1, as every file was
// before worlds told whether they had branched; a branched one as version 2,
// the same with its origin after the pages, which only the newer reader reads.
constexpr std::uint32_t kSnapshotVersion = 1;
constexpr std::uint32_t kSnapshotBranchedVersion = 2;
// Magic, version and length, the parameters, the counters and the generator.
constexpr std::size_t kSnapshotHeaderBytes = 2582;
constexpr std::size_t kSnapshotBugBytes = 18;
// The tick of the branch and the five answers the world was started with.
constexpr std::size_t kSnapshotOriginBytes = 17;
constexpr std::size_t kSnapshotCrcBytes = 4;
// The largest world: a full table and two pages of the largest mode, branched.
constexpr std::size_t kSnapshotMaxBytes = kSnapshotHeaderBytes + kMaxBugs * kSnapshotBugBytes + 2 * 1024 * 768 +
                                          kSnapshotOriginBytes + kSnapshotCrcBytes;

// Everything that makes a world between two ticks.
struct WorldImage {
  // The world's parameters: bugs is the initial number it was started with,
  // adapter its driver number. newCount means nothing while restart is set.
  WorldParameters world{};
  std::int16_t graphMode = 0;
  std::int16_t width = 0, height = 0;
  std::uint64_t tick = 0;        // ticks run since the world started, 0..kLastWorldTick
  std::int64_t totalFissions = 0, totalDied = 0;  // each at most 100 a tick
  std::int64_t extinctions = 0;                    // at most one a tick
  std::uint64_t firstExtinctionTick = 0;  // 0 while there was none
  std::int16_t currentGeneration = 1;     // 1.., at least every live bug's generation
  std::uint8_t population = 0;
  BugTable table{};              // slots 1..population
  RandomState random{};
  // width * height colour indices each, rows top to bottom. The encoder reads
  // them; the decoder points them into the bytes it was given.
  const std::uint8_t* pages[2] = {nullptr, nullptr};
  SnapshotOrigin origin{};  // a version 1 file's: not branched
};

// The file's length for a world of this many bugs on a screen of this size,
// on its straight run; and for the image's world, branched or not.
std::size_t SnapshotBytes(std::uint8_t population, std::int16_t width, std::int16_t height);
std::size_t SnapshotBytes(const WorldImage& image);
// Writes the file's bytes into out (SnapshotBytes(image) of them, which the caller
// makes room for) and returns how many.
std::size_t EncodeSnapshot(const WorldImage& image, std::uint8_t* out);
// Checks every byte of a file and fills image; false with one line saying what
// is wrong. On false image holds nothing of meaning.
bool DecodeSnapshot(const std::uint8_t* data, std::size_t size, WorldImage& image, std::string& message);
