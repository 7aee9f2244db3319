// The world file's fields, described once: each part of the file as the list
// of its fields in the order they lie there, walked alike by the writer
// (snapshot_encode.cpp) and the reader (snapshot_decode.cpp). A field's type
// is its width in the file: 8, 16, 32 and 64 bits, signed or not, and a bool
// as one byte, 0 or 1. Shared only inside snapshot/.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "snapshot/snapshot_format.h"

namespace snapshot_fields {

// After magic, version and length: the parameters, the counters, the generator.
// Image is WorldImage, const for the writer; so for the parts below.
template <typename Walk, typename Image>
constexpr void Header(Walk& walk, Image& image) {
  auto& p = image.world;
  walk(p.adapter);
  walk(image.graphMode);
  walk(image.width);
  walk(image.height);
  walk(p.seed);
  walk(p.bugs);
  walk(p.standard);
  walk(p.multiplier);
  walk(p.rate);
  walk(p.restart);
  walk(p.newCount);
  walk(image.tick);
  walk(image.totalFissions);
  walk(image.totalDied);
  walk(image.extinctions);
  walk(image.firstExtinctionTick);
  walk(image.currentGeneration);
  walk(image.population);
  for (auto& word : image.random.words) walk(word);
  walk(image.random.position);
}

// One live bug's record; the table's slots 1..population follow the header.
template <typename Walk, typename B>
constexpr void BugRecord(Walk& walk, B& bug) {
  walk(bug.x);
  walk(bug.y);
  walk(bug.direction);
  for (auto& gene : bug.genes) walk(gene);
  walk(bug.age);
  walk(bug.energy);
  walk(bug.generation);
}

// A branched world's origin, after the pages (version 2 only).
template <typename Walk, typename O>
constexpr void Origin(Walk& walk, O& origin) {
  walk(origin.tick);
  walk(origin.standard);
  walk(origin.multiplier);
  walk(origin.rate);
  walk(origin.restart);
  walk(origin.newCount);
}

// Counts the bytes of the fields it is shown, so that the parts' lengths
// that the format names are those of the lists above.
struct Count {
  std::size_t bytes = 0;
  template <typename T>
  constexpr void operator()(const T&) {
    bytes += std::is_same_v<T, bool> ? 1 : sizeof(T);
  }
};

constexpr std::size_t HeaderBytes() {
  Count count;
  const WorldImage image{};
  Header(count, image);
  return count.bytes;
}

constexpr std::size_t BugBytes() {
  Count count;
  const Bug bug{};
  BugRecord(count, bug);
  return count.bytes;
}

constexpr std::size_t OriginBytes() {
  Count count;
  const SnapshotOrigin origin{};
  Origin(count, origin);
  return count.bytes;
}

// Magic, version and length come before the header's fields.
static_assert(sizeof kSnapshotMagic + 4 + 4 + HeaderBytes() == kSnapshotHeaderBytes);
static_assert(BugBytes() == kSnapshotBugBytes);
static_assert(OriginBytes() == kSnapshotOriginBytes);

}  // namespace snapshot_fields
