// The random source: the pinned generator and its two derivations.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "core/globals.h"
#include "core/random.h"
#include "tests/support/kernel_levels.h"

namespace {

// Holds the program's generator against std::mt19937 with the same seed, drawing from both in
// step, so that one draw too many or too few shows at the next comparison. RandomInt, RandomReal
// and RandomWord each use up one output of the same global state, which is why the tests that draw
// seed it first. Saved states are loaded back to check that the sequence resumes, and
// RandomAtLevel repeats the comparison for each kernel level.
TEST(Random, RandomIntScalesOneOutputOfTheTwister) {
  for (std::uint32_t seed : {0u, 1u, 5489u, 4294967295u}) {
    SeedRandom(seed);
    std::mt19937 reference(seed);
    for (std::int32_t n : {1, 2, 5, 6, 100, 320, 639, 1024, 2147483647}) {
      const std::uint64_t out = reference();
      EXPECT_EQ(RandomInt(n), static_cast<std::int32_t>((out * static_cast<std::uint64_t>(n)) >> 32));
    }
  }
}

TEST(Random, RandomIntOfNothingIsZeroAndStillTakesAnOutput) {
  SeedRandom(9);
  std::mt19937 reference(9);
  EXPECT_EQ(RandomInt(0), 0);
  EXPECT_EQ(RandomInt(-3), 0);
  // One output for each of the two calls above, which return 0 without using the value but still
  // move the sequence on.
  reference();
  reference();
  const std::uint64_t next = reference();
  EXPECT_EQ(RandomInt(100), static_cast<std::int32_t>((next * 100) >> 32));
}

TEST(Random, RandomRealIsTheOutputTimesTwoToTheMinus32) {
  SeedRandom(42);
  std::mt19937 reference(42);
  for (int i = 0; i < 1000; ++i) {
    const double r = RandomReal();
    // Exact equality is right here: a 32-bit integer fits a double's 53 bits, and dividing by a
    // power of two loses nothing.
    EXPECT_EQ(r, static_cast<double>(reference()) / 4294967296.0);
    EXPECT_GE(r, 0.0);
    EXPECT_LT(r, 1.0);
  }
}

TEST(Random, KnownValuesGuardAgainstAChangedGenerator) {
  // The 10000th output of the default-seeded twister is fixed by the language standard.
  SeedRandom(5489);
  // RandomInt(1) can only return 0 but takes an output, so 9999 calls leave the 10000th for
  // RandomReal.
  for (int i = 0; i < 9999; ++i) RandomInt(1);
  EXPECT_EQ(RandomReal(), 4123659995.0 / 4294967296.0);
}

TEST(Random, RandomizeGivesTheFixedSeedWhenOneIsSetAndSeedsNothing) {
  SeedRandom(77);
  const RandomState before = SaveRandomState();
  seedIsFixed = true;
  fixedSeed = 1234;
  EXPECT_EQ(Randomize(), 1234u);
  EXPECT_EQ(Randomize(), 1234u);
  // The generator and the world's seed are StartWorld's to set.
  EXPECT_EQ(worldSeed, 77u);
  const RandomState after = SaveRandomState();
  EXPECT_EQ(after.position, before.position);
  EXPECT_EQ(std::memcmp(after.words, before.words, sizeof after.words), 0);
  // The flag is global and would otherwise fix the seed for later tests.
  seedIsFixed = false;
}

}  // namespace

namespace {

TEST(Random, FollowsTheStandardTwisterOverManyBlocks) {
  SeedRandom(20261222);
  std::mt19937 reference(20261222);
  for (int i = 0; i < 5 * 624 + 17; ++i)
    ASSERT_EQ(RandomReal(), static_cast<double>(reference()) * 0x1p-32) << i;
}

TEST(Random, ASavedStateGoesOnWithTheSameDrawsWhereverInTheBlock) {
  // A block is 624 words, so these positions are the start, just inside, one word before the end,
  // the end, the first word of the second block, and the middle of the fourth.
  for (const int drawn : {0, 1, 623, 624, 625, 2000}) {
    SCOPED_TRACE(drawn);
    SeedRandom(77);
    for (int i = 0; i < drawn; ++i) RandomInt(1);
    const RandomState saved = SaveRandomState();
    // More than one block, so the replay has to twist the loaded words at least once from each
    // position.
    double expected[700];
    for (double& r : expected) r = RandomReal();
    SeedRandom(1);  // somewhere else entirely
    ASSERT_TRUE(LoadRandomState(saved));
    for (const double r : expected) ASSERT_EQ(RandomReal(), r);
  }
}

TEST(Random, AStateWithAPositionBeyondTheBlockIsRefused) {
  SeedRandom(5);
  RandomState bad = SaveRandomState();
  bad.position = 625;
  // Looks at the next draw and puts the state back, so the last check can show that the refused
  // load changed nothing.
  const double next = [] {
    const RandomState here = SaveRandomState();
    const double r = RandomReal();
    LoadRandomState(here);
    return r;
  }();
  EXPECT_FALSE(LoadRandomState(bad));
  EXPECT_EQ(RandomReal(), next);
}

}  // namespace

namespace {

// The twist kernel of every level the CPU has, against the standard twister
// and against each other.
class RandomAtLevel : public AtKernelLevel {};

TEST_P(RandomAtLevel, FollowsTheStandardTwisterOverAMillionDraws) {
  for (const std::uint32_t seed : {0u, 5489u, 4294967295u}) {
    SeedRandom(seed);
    std::mt19937 reference(seed);
    for (int i = 0; i < 1000000; ++i) ASSERT_EQ(RandomWord(), reference()) << "seed " << seed << ", draw " << i;
  }
}

// A block twisted at one level goes on alike at every other, whichever was used before.
TEST_P(RandomAtLevel, AStateSavedAtOneLevelGoesOnAlikeAtEvery) {
  for (const int drawn : {0, 3, 623, 624, 1250}) {
    SCOPED_TRACE(drawn);
    // Set again on each pass, because the loop over levels below leaves another level in use.
    UseKernelLevel(GetParam());
    SeedRandom(31);
    for (int i = 0; i < drawn; ++i) RandomWord();
    const RandomState saved = SaveRandomState();
    std::mt19937 reference(31);
    reference.discard(static_cast<unsigned long long>(drawn));
    for (const KernelLevel level : kEveryKernelLevel) {
      if (!CpuHasKernelLevel(level)) continue;
      UseKernelLevel(level);
      ASSERT_TRUE(LoadRandomState(saved));
      // A copy for each level, so reference itself stays at the saved position.
      std::mt19937 twin = reference;
      for (int i = 0; i < 3 * 624; ++i) ASSERT_EQ(RandomWord(), twin()) << "on to " << KernelLevelName(level) << ", " << i;
    }
  }
}

// The levels taking turns block by block, as after a load on another machine.
TEST_P(RandomAtLevel, LevelsTakingTurnsGiveTheStandardBlocks) {
  SeedRandom(8);
  std::mt19937 reference(8);
  for (int turn = 0; turn < 16; ++turn) {
    // Even turns use the level under test; odd turns go through the first four entries, turn 5
    // taking entry 2. UseKernelLevel narrows a level the CPU lacks, so none needs skipping.
    const KernelLevel level = turn % 2 == 0 ? GetParam() : kEveryKernelLevel[turn / 2 % 4];
    UseKernelLevel(level);
    for (int i = 0; i < 624; ++i) ASSERT_EQ(RandomWord(), reference()) << "turn " << turn << ", " << i;
  }
}

INSTANTIATE_AT_EVERY_KERNEL_LEVEL(RandomAtLevel);

TEST(Random, RealDrawsBelowTurnsARealThresholdIntoAnIntegerOne) {
  for (const double limit : {0.0, 0x1p-40, 0.1, 0.5, 0.9, 16.0 / 33.0, 1.0 - 0x1p-53, 1.0}) {
    // The threshold is the number of 32-bit draws that fall below limit: 2^31 for 0.5, and 1 for
    // 2^-40, since only draw 0 is below it.
    const std::uint64_t below = RealDrawsBelow(limit);
    SCOPED_TRACE(limit);
    // The draws on either side of the integer threshold.
    for (const std::uint64_t w : {below - 1, below}) {
      // Skips neighbours that are no 32-bit draw: for limit 0.0 below - 1 wraps round to 2^64 - 1,
      // and for 1.0 below is 2^32.
      if (w > 0xFFFFFFFFu) continue;
      EXPECT_EQ(static_cast<double>(w) * 0x1p-32 < limit, w < below) << w;
    }
  }
}

}  // namespace
