// A twin of the world's random source, for predicting the values an operation
// draws and for checking how many draws it took; and a field-by-field Bug check.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <random>

#include "core/globals.h"
#include "core/random.h"
#include "core/bug.h"

// The same generator and derivations as the world's source, kept apart from it.
class ReferenceRandom {
 public:
  explicit ReferenceRandom(std::uint32_t seed) : twister_(seed) {}

  std::uint32_t Output() { return static_cast<std::uint32_t>(twister_()); }
  std::int32_t Int(std::int32_t n) {
    const std::uint64_t output = Output();
    return n <= 0 ? 0 : static_cast<std::int32_t>((output * static_cast<std::uint64_t>(n)) >> 32);
  }
  double Real() { return Output() * 0x1p-32; }
  void Skip(unsigned long long outputs) { twister_.discard(outputs); }

 private:
  std::mt19937 twister_;
};

// The world's next raw output; RandomReal scales it exactly, so nothing is lost.
inline std::uint32_t NextWorldOutput() { return static_cast<std::uint32_t>(RandomReal() * 0x1p32); }

// Passes when the world's source, seeded with seed, has since given exactly
// `taken` outputs: its next two outputs must be those of a twin advanced as far.
// Uses up two outputs of the world's source.
inline ::testing::AssertionResult DrawsTaken(std::uint32_t seed, unsigned long long taken) {
  ReferenceRandom twin(seed);
  twin.Skip(taken);
  const std::uint32_t expected[2] = {twin.Output(), twin.Output()};
  const std::uint32_t actual[2] = {NextWorldOutput(), NextWorldOutput()};
  if (expected[0] == actual[0] && expected[1] == actual[1]) return ::testing::AssertionSuccess();
  // Say how many draws were taken, when that is near the expectation.
  ReferenceRandom probe(seed);
  const unsigned long long from = taken > 64 ? taken - 64 : 0;
  probe.Skip(from);
  for (unsigned long long n = from; n <= taken + 64; ++n)
    if (probe.Output() == actual[0]) {
      return ::testing::AssertionFailure() << "expected " << taken << " draws, found " << n;
    }
  return ::testing::AssertionFailure() << "expected " << taken << " draws, found a number far from it";
}

inline ::testing::AssertionResult SameBug(const Bug& expected, const Bug& actual) {
  auto fail = [](const char* field, int e, int a) {
    return ::testing::AssertionFailure() << field << ": expected " << e << ", found " << a;
  };
  if (expected.x != actual.x) return fail("x", expected.x, actual.x);
  if (expected.y != actual.y) return fail("y", expected.y, actual.y);
  if (expected.direction != actual.direction) return fail("direction", expected.direction, actual.direction);
  for (int k = 0; k < 6; ++k)
    if (expected.genes[k] != actual.genes[k]) return fail("a gene", expected.genes[k], actual.genes[k]);
  if (expected.age != actual.age) return fail("age", expected.age, actual.age);
  if (expected.energy != actual.energy) return fail("energy", expected.energy, actual.energy);
  if (expected.generation != actual.generation) return fail("generation", expected.generation, actual.generation);
  return ::testing::AssertionSuccess();
}

// The bug CreateBug makes from the twin's next nine draws.
inline Bug ExpectedCreatedBug(ReferenceRandom& twin, std::int16_t lastColumn, std::int16_t lastRow) {
  Bug bug{};
  bug.x = static_cast<std::int16_t>(twin.Int(lastColumn - 1) + 1);
  bug.y = static_cast<std::int16_t>(twin.Int(lastRow - 1) + 1);
  bug.direction = static_cast<std::int16_t>(twin.Int(6));
  for (std::int8_t& gene : bug.genes) gene = static_cast<std::int8_t>(twin.Int(5) - 2);
  bug.energy = 500;
  bug.generation = 1;
  return bug;
}

// A live bug on a 640x350 screen: its body on the screen, its heading 0..5.
inline ::testing::AssertionResult StandsOnVgaScreen(const Bug& bug) {
  if (bug.x < 1 || bug.x > 638 || bug.y < 1 || bug.y > 348)
    return ::testing::AssertionFailure() << "at " << bug.x << "," << bug.y;
  if (bug.direction < 0 || bug.direction > 5) return ::testing::AssertionFailure() << "heading " << bug.direction;
  return ::testing::AssertionSuccess();
}
