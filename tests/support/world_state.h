// Everything a tick can change, captured whole, so that two ways of running
// the world can be compared: the pages, the table, the counters, the empty
// count and the generator.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/globals.h"
#include "core/random.h"
#include "platform/video.h"
#include "tests/support/draws.h"

// CaptureWorld copies the globals into one of these by value, so a test can capture, run the world
// another way, capture again and hand both to SameWorld. That compares the cheapest clue to a
// reader last: pages first, then bugs, counters, empty count and generator, and it reports only
// the first difference.
struct WorldState {
  std::vector<std::uint8_t> page;
  std::vector<Bug> table;
  std::int64_t fissions, died, extinct;
  std::int16_t generation;
  std::int32_t empty;
  RandomState random;
};

inline WorldState CaptureWorld() {
  WorldState s;
  const std::uint8_t* page = PagePixels(0);
  s.page.assign(page, page + (maxX + 1) * (maxY + 1));
  // The table counts from slot 1, so slot 0 is left out and element i here is bug i + 1.
  s.table.assign(bugs + 1, bugs + 1 + population);
  s.fissions = totalFissions;
  s.died = totalDied;
  s.generation = currentGeneration;
  s.extinct = extinctions;
  s.empty = EmptyPixelCount();
  s.random = SaveRandomState();
  return s;
}

inline ::testing::AssertionResult SameWorld(const WorldState& a, const WorldState& b) {
  if (a.page != b.page) return ::testing::AssertionFailure() << "the pages differ";
  if (a.table.size() != b.table.size()) return ::testing::AssertionFailure() << "the populations differ";
  // The sizes are equal by now, so one index serves both. SameBug takes the expected bug first, so
  // b's values are reported as expected and a's as found.
  for (std::size_t i = 0; i < a.table.size(); ++i)
    if (const auto same = SameBug(b.table[i], a.table[i]); !same)
      return ::testing::AssertionFailure() << "bug " << i + 1 << ": " << same.message();
  if (a.fissions != b.fissions || a.died != b.died || a.generation != b.generation || a.extinct != b.extinct)
    return ::testing::AssertionFailure() << "the counters differ";
  if (a.empty != b.empty) return ::testing::AssertionFailure() << "the empty counts differ";
  if (a.random.position != b.random.position || std::memcmp(a.random.words, b.random.words, sizeof a.random.words) != 0)
    return ::testing::AssertionFailure() << "the generators stand at different draws";
  return ::testing::AssertionSuccess();
}
