// The lineage's record: identities given where bugs are made and moved with
// them by both death sweeps, the log of each tick, and a world that runs the
// same at every level with the record on or off.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "control/world.h"
#include "core/globals.h"
#include "core/random.h"
#include "population/death_sweep.h"
#include "population/fission.h"
#include "population/lineage_record.h"
#include "population/tick.h"
#include "tests/support/kernel_levels.h"
#include "tests/support/world.h"
#include "tests/support/world_state.h"

namespace {

// Starts each test from seed 12 in a world that refills itself with four bugs when all die. The
// record, bugs and population are globals, so TearDown turns the record off to keep it from
// running on into the next test.
class LineageRecord : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(EnterWorld(kVga, 12));
    restartIfAllDie = false;
    newCreatureCount = 4;
  }
  void TearDown() override { ObserveLineage(false, 0); }

  // Bugs 1..n along a row, each with its own genes, observed from tick `tick`.
  static void Fill(int n, std::int64_t tick) {
    // Slots are counted from 1, and the bugs must be in place before ObserveLineage, which numbers
    // the bugs it finds.
    population = static_cast<std::uint8_t>(n);
    for (int i = 1; i <= n; ++i) {
      bugs[i] = MakeBug(static_cast<std::int16_t>(12 * i), 60);
      for (int g = 0; g < 6; ++g) bugs[i].genes[g] = static_cast<std::int8_t>(i + g);
    }
    ObserveLineage(true, tick);
  }
  // Copies the entries out, because LineageTickDone empties the log.
  static std::vector<LineageEvent> Logged() { return {LineageLog(), LineageLog() + LineageLogCount()}; }
  static std::vector<std::uint64_t> Numbers() {
    std::vector<std::uint64_t> numbers;
    for (int i = 1; i <= population; ++i) numbers.push_back(identities[i].number);
    return numbers;
  }
  // The bug in slot splits now, its daughter going into the next slot.
  static void Split(int slot) {
    // Energy 1200 and age 900 exceed the 1000 and 800 at which a tick splits a bug. SplitBug is
    // called directly, so no move or sweep adds to what is logged.
    bugs[slot].energy = 1200;
    bugs[slot].age = 900;
    SplitBug(bugs, bugs[slot], turnLimits[slot], population);
  }
};

// The length is written out because an array parameter is really a pointer, and sizeof would give
// the pointer's size.
bool SameGenes(const std::int8_t a[6], const std::int8_t b[6]) { return std::memcmp(a, b, 6) == 0; }

}  // namespace

TEST_F(LineageRecord, AStartNumbersTheBugsInSlotOrderAndLogsTheirBirths) {
  ObserveLineage(true, 0);
  ASSERT_TRUE(StartWorld(TestWorld(kVga, 5, 6)));
  const std::vector<LineageEvent> log = Logged();
  // One start entry and six births. The start takes index 0, so the birth of the bug in slot n is
  // log[n].
  ASSERT_EQ(log.size(), 7u);
  EXPECT_EQ(log[0].kind, LineageEventKind::kStart);
  for (int slot = 1; slot <= 6; ++slot) {
    const BugIdentity& id = identities[slot];
    EXPECT_EQ(id.number, static_cast<std::uint64_t>(slot));
    // Numbers begin at 1, which leaves 0 free to mean no parent, just as gene -1 means no
    // mutation.
    EXPECT_EQ(id.parent, 0u);
    EXPECT_EQ(id.birthTick, 0);
    EXPECT_EQ(id.changedGene, -1);
    const LineageEvent& birth = log[static_cast<std::size_t>(slot)];
    EXPECT_EQ(birth.kind, LineageEventKind::kBirth);
    EXPECT_EQ(birth.number, id.number);
    EXPECT_EQ(birth.tick, 0);
    EXPECT_EQ(birth.parent, 0u);
    EXPECT_TRUE(SameGenes(birth.genes, bugs[slot].genes));
  }
  // Turned on in a running world, the record starts afresh from its bugs at the tick given.
  LineageTickDone(40);
  ObserveLineage(true, 41);
  EXPECT_EQ(Logged().size(), 7u);
  // Numbering begins again at 1: slot 6 holds number 6, not 12.
  EXPECT_EQ(identities[6].number, 6u);
  EXPECT_EQ(identities[6].birthTick, 41);
}

TEST_F(LineageRecord, OffItGivesNoIdentityAndLogsNothing) {
  ASSERT_TRUE(StartWorld(TestWorld(kVga, 3, 20)));
  for (int t = 0; t < 3000; ++t) SimulationTick(bugs, population, maxX, maxY);
  // Without splits and deaths in the run, an empty log would prove nothing.
  ASSERT_GT(totalFissions, 0);
  ASSERT_GT(totalDied, 0);
  EXPECT_EQ(LineageLogCount(), 0);
  // Covers the whole array, so a number left behind by an earlier test in the same process would
  // fail here too.
  for (const BugIdentity& id : identities) EXPECT_EQ(id.number, 0u);
}

TEST_F(LineageRecord, ASplitLogsTheDaughtersBirthAndThenItsParentsChange) {
  // Genes at the ends of eight bits, so that the mutations wrap either way.
  for (const std::int8_t gene : {std::int8_t{127}, std::int8_t{-128}, std::int8_t{0}}) {
    for (std::uint32_t seed = 1; seed <= 6; ++seed) {
      SCOPED_TRACE(testing::Message() << "gene " << int{gene} << ", seed " << seed);
      // Refilling on each pass puts the population back to 3 and restarts the numbers, so the
      // daughter is number 4 in slot 4 every time.
      Fill(3, 0);
      SeedRandom(seed);
      for (std::int8_t& g : bugs[2].genes) g = gene;
      const Bug before = bugs[2];
      // Empties the log of Fill's start and births, and dates what follows one tick later, at 8.
      LineageTickDone(7);
      Split(2);
      ASSERT_EQ(population, 4);
      const BugIdentity& born = identities[4];
      EXPECT_EQ(born.number, 4u);
      EXPECT_EQ(born.parent, 2u);
      EXPECT_EQ(born.birthTick, 8);
      // Must stop the test on failure: -1 would index before the start of expected below.
      ASSERT_GE(born.changedGene, 0);
      ASSERT_TRUE(born.delta == 1 || born.delta == -1);
      std::int8_t expected[6];
      std::memcpy(expected, before.genes, 6);
      // The sum is made as an int and cast back to eight bits: 127 + 1 becomes -128, and -128 - 1
      // becomes 127.
      expected[born.changedGene] = static_cast<std::int8_t>(expected[born.changedGene] + born.delta);
      EXPECT_TRUE(SameGenes(bugs[4].genes, expected));
      EXPECT_EQ(identities[2].number, 2u);  // the parent keeps its number

      const std::vector<LineageEvent> log = Logged();
      ASSERT_EQ(log.size(), 2u);
      EXPECT_EQ(log[0].kind, LineageEventKind::kBirth);
      EXPECT_EQ(log[0].number, 4u);
      EXPECT_EQ(log[0].parent, 2u);
      EXPECT_EQ(log[0].tick, 8);
      EXPECT_EQ(log[0].gene, born.changedGene);
      EXPECT_EQ(log[0].delta, born.delta);
      EXPECT_TRUE(SameGenes(log[0].genes, bugs[4].genes));
      EXPECT_EQ(log[1].kind, LineageEventKind::kChange);
      EXPECT_EQ(log[1].number, 2u);
      EXPECT_EQ(log[1].tick, 8);
      ASSERT_GE(log[1].gene, 0);
      // The parent's mutation is its own and starts from the genes before the split, not from the
      // daughter's changed ones.
      std::memcpy(expected, before.genes, 6);
      expected[log[1].gene] = static_cast<std::int8_t>(expected[log[1].gene] + log[1].delta);
      EXPECT_TRUE(SameGenes(bugs[2].genes, expected));
      EXPECT_TRUE(SameGenes(log[1].genes, bugs[2].genes));
    }
  }
}

TEST_F(LineageRecord, BothSweepsMoveTheIdentitiesWithTheirBugsAndLogTheDeaths) {
  for (const auto sweep : {&RemoveDeadBugs, &RemoveDeadBugsAsRead}) {
    Fill(9, 0);
    LineageTickDone(30);
    // Covers a single gap, two dead neighbours and the last slot.
    for (const int slot : {2, 5, 6, 9}) bugs[slot].energy = -1;
    // Copied first, since the sweep moves a living bug into slot 5.
    const Bug dead5 = bugs[5];
    sweep(bugs, population);
    // Survivors close up in order, so slot 2 now holds number 3 and slot 5 holds number 8.
    EXPECT_EQ(Numbers(), (std::vector<std::uint64_t>{1, 3, 4, 7, 8}));
    const std::vector<LineageEvent> log = Logged();
    ASSERT_EQ(log.size(), 4u);
    const std::uint64_t died[] = {2, 5, 6, 9};
    for (std::size_t i = 0; i < 4; ++i) {
      EXPECT_EQ(log[i].kind, LineageEventKind::kDeath);
      EXPECT_EQ(log[i].number, died[i]);
      EXPECT_EQ(log[i].tick, 31);
    }
    // The entry for number 5 keeps the dead bug's genes, 5 to 10, not the 8 to 13 of the bug now
    // in its slot.
    EXPECT_TRUE(SameGenes(log[1].genes, dead5.genes));
  }
}

TEST_F(LineageRecord, ARefillNumbersTheNewBugsOnAsCreatedOnes) {
  Fill(3, 0);
  Split(1);  // bug 4
  LineageTickDone(99);
  for (int slot = 1; slot <= population; ++slot) bugs[slot].energy = -5;
  RemoveDeadBugs(bugs, population);
  // Four bugs before and four after, so only the new numbers show that the sweep replaced them
  // all.
  ASSERT_EQ(population, 4);
  EXPECT_EQ(Numbers(), (std::vector<std::uint64_t>{5, 6, 7, 8}));
  const std::vector<LineageEvent> log = Logged();
  ASSERT_EQ(log.size(), 8u);
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(log[i].kind, LineageEventKind::kDeath);
  for (int slot = 1; slot <= 4; ++slot) {
    // Deaths fill entries 0 to 3, so the birth for slot 1 is entry 4.
    const LineageEvent& birth = log[static_cast<std::size_t>(3 + slot)];
    EXPECT_EQ(birth.kind, LineageEventKind::kBirth);
    EXPECT_EQ(birth.number, identities[slot].number);
    EXPECT_EQ(birth.parent, 0u);
    EXPECT_EQ(birth.gene, -1);
    EXPECT_EQ(birth.tick, 100);
    EXPECT_EQ(identities[slot].birthTick, 100);
    EXPECT_TRUE(SameGenes(birth.genes, bugs[slot].genes));
  }
}

TEST_F(LineageRecord, AFullLogKeepsWhatItHoldsAndCountsWhatItLoses) {
  Fill(2, 0);
  // A split and the daughter's death, over and over within one tick: three entries each.
  const int rounds = kLineageLogSize / 3 + 10;
  for (int r = 0; r < rounds; ++r) {
    Split(1);
    bugs[3].energy = -1;
    RemoveDeadBugs(bugs, population);
  }
  EXPECT_EQ(LineageLogCount(), kLineageLogSize);
  // Fill logs a start and two births, and each round a birth, a change and a death. The ten extra
  // rounds overfill the log whatever the remainder of dividing its size by three.
  EXPECT_EQ(LineageEventsLost(), 3 + 3 * rounds - kLineageLogSize);
  // LineageTickDone is not called here, so nothing empties the log and the last entry kept still
  // belongs to tick 1.
  EXPECT_EQ(LineageLog()[kLineageLogSize - 1].tick, 1);
  StartLineageRecord(5);
  EXPECT_EQ(LineageEventsLost(), 0);
}

namespace {

// Every entry of the record as the world runs, each tick's read before the next.
struct Recorded {
  std::vector<LineageEvent> events;
  WorldState world;
};

// Runs a world with the record on and gathers its whole log. Each pass saves the entries so far
// before LineageTickDone empties them, so the first pass takes those of StartWorld and the read
// after the loop takes the last tick's.
Recorded RunObserved(const WorldParameters& parameters, int ticks, bool asRead) {
  Recorded r;
  ObserveLineage(true, 0);
  EXPECT_TRUE(StartWorld(parameters));
  for (int t = 1; t <= ticks && population > 0; ++t) {
    r.events.insert(r.events.end(), LineageLog(), LineageLog() + LineageLogCount());
    LineageTickDone(t - 1);
    if (asRead) SimulationTickAsRead(bugs, population, maxX, maxY);
    else SimulationTick(bugs, population, maxX, maxY);
  }
  r.events.insert(r.events.end(), LineageLog(), LineageLog() + LineageLogCount());
  r.world = CaptureWorld();
  // A lost entry would leave a gap in events and make comparing two runs meaningless.
  EXPECT_EQ(LineageEventsLost(), 0);
  ObserveLineage(false, 0);
  return r;
}

bool SameEvent(const LineageEvent& a, const LineageEvent& b) {
  return a.kind == b.kind && a.tick == b.tick && a.number == b.number && a.parent == b.parent &&
         SameGenes(a.genes, b.genes) && a.gene == b.gene && a.delta == b.delta;
}

class LineageAtLevel : public AtKernelLevel {};

}  // namespace

// Every level calls the same hooks through its own step and sweep: the same
// entries tick by tick as the rules as read, and the same world as with the
// record off. A lively world that splits, and one that dies out and refills.
TEST_P(LineageAtLevel, EveryLevelLogsTheLineageOfTheRulesAsReadAndRunsTheSameWorld) {
  WorldParameters lively = TestWorld(kVga, 3, 20);
  lively.standard = 50;
  lively.multiplier = 10;
  lively.rate = 100;
  lively.newCount = 20;
  WorldParameters dying = TestWorld(kVga, 22, 2);
  dying.standard = dying.multiplier = dying.rate = 1;
  dying.newCount = 2;
  for (const auto& [parameters, ticks] : {std::pair{lively, 6000}, std::pair{dying, 14000}}) {
    const Recorded fast = RunObserved(parameters, ticks, false);
    const Recorded read = RunObserved(parameters, ticks, true);
    // The third run has the record off, as RunObserved left it, and the same stopping rule, so all
    // three end at the same tick.
    ASSERT_TRUE(StartWorld(parameters));
    for (int t = 1; t <= ticks && population > 0; ++t) SimulationTick(bugs, population, maxX, maxY);
    EXPECT_TRUE(SameWorld(fast.world, CaptureWorld())) << "the record changed the world";
    EXPECT_TRUE(SameWorld(fast.world, read.world));
    // Must stop the test on failure, as the loop below indexes both lists by the size of the
    // first.
    ASSERT_EQ(fast.events.size(), read.events.size());
    for (std::size_t i = 0; i < fast.events.size(); ++i)
      ASSERT_TRUE(SameEvent(fast.events[i], read.events[i])) << "entry " << i;
    int births = 0, deaths = 0, changes = 0;
    for (const LineageEvent& e : fast.events) {
      births += e.kind == LineageEventKind::kBirth;
      deaths += e.kind == LineageEventKind::kDeath;
      changes += e.kind == LineageEventKind::kChange;
    }
    EXPECT_GT(changes, 0);
    EXPECT_GT(deaths, 0);
    // Starting bugs, daughters and refills all log births, so births less deaths are the bugs
    // alive. In the refill test above, 3 + 1 + 4 births less 4 deaths leave 4.
    EXPECT_EQ(births - deaths, population);
  }
  // Shows that a world really died out, so the refill path was compared too.
  EXPECT_GT(extinctions, 0);
}

// A TEST_P suite runs no tests until it is instantiated; this gives it one run per level.
INSTANTIATE_AT_EVERY_KERNEL_LEVEL(LineageAtLevel);
