// The lineage as observers see it: a phylogeny pruned as lines die out and
// merged oldest first when its budget is full, the clades shown and their
// nested shares with their history, and the census, on small tables the
// tests split and kill by hand and on a lively world of many generations.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

#include "core/globals.h"
#include "lineage/lineage.h"
#include "population/death_sweep.h"
#include "population/fission.h"
#include "population/lineage_record.h"
#include "population/tick.h"
#include "tests/support/world.h"

namespace {

class LineageModel : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(EnterWorld(kVga, 21));
    restartIfAllDie = false;
    newCreatureCount = 2;
  }
  void TearDown() override {
    ObserveLineage(false, 0);
    SetCladeThreshold(kDefaultCladeThreshold);
  }

  // n created bugs along a row, observed from tick 0 and folded in.
  void Start(int n) {
    population = static_cast<std::uint8_t>(n);
    for (int i = 1; i <= n; ++i) bugs[i] = MakeBug(static_cast<std::int16_t>(10 + 5 * i), 80);
    ObserveLineage(true, 0);
    tick_ = 0;
    Fold();
  }
  static int SlotOf(std::uint64_t number) {
    for (int slot = 1; slot <= population; ++slot)
      if (identities[slot].number == number) return slot;
    ADD_FAILURE() << "bug " << number << " is not alive";
    return 1;
  }
  // The bug splits; gives its daughter's number.
  static std::uint64_t Split(std::uint64_t number) {
    const int slot = SlotOf(number);
    bugs[slot].energy = 1200;
    bugs[slot].age = 900;
    SplitBug(bugs, bugs[slot], turnLimits[slot], population);
    return identities[population].number;
  }
  static void Kill(std::uint64_t number) {
    bugs[SlotOf(number)].energy = -1;
    RemoveDeadBugs(bugs, population);
  }
  void Fold() { NoteLineageTick(++tick_); }
  // On to the next tick a sample is taken at.
  void Sample() {
    tick_ = (tick_ / kCladeSampleEvery + 1) * kCladeSampleEvery;
    NoteLineageTick(tick_);
  }
  static const LineageNode* Node(std::uint64_t number) {
    const int n = PhylogenyNodeOf(number);
    return n < 0 ? nullptr : &Lineage().phylogeny.nodes[n];
  }
  // The entry of the clade a bug founds, or -1.
  static int CladeOf(std::uint64_t founder) {
    for (int c = 0; c < kMostClades; ++c)
      if (Lineage().clades.clades[c].shown && Lineage().clades.clades[c].founder == founder) return c;
    return -1;
  }
  static const CladeSample& Latest() {
    const CladeRecent& r = Lineage().clades.recent;
    return r.samples[(r.first + r.count - 1) % kCladeRecentSize];
  }

  std::int64_t tick_ = 0;
};

}  // namespace

TEST_F(LineageModel, ALineIsPrunedAsItDiesOutAndKeptWhileItHasALivingDescendant) {
  Start(3);
  const Phylogeny& tree = Lineage().phylogeny;
  EXPECT_EQ(tree.kept, 3);
  const std::uint64_t a = Split(1);
  Fold();
  EXPECT_EQ(tree.kept, 4);
  Kill(a);
  Fold();
  EXPECT_EQ(Node(a), nullptr);
  EXPECT_EQ(Node(1)->children, 0);
  EXPECT_EQ(tree.kept, 3);

  // 2 -> b -> c: with 2 and b dead, both stay for c.
  const std::uint64_t b = Split(2);
  const std::uint64_t c = Split(b);
  Kill(2);
  Kill(b);
  Fold();
  EXPECT_EQ(tree.kept, 5);
  ASSERT_NE(Node(2), nullptr);
  EXPECT_FALSE(Node(2)->alive);
  EXPECT_EQ(Node(c)->parent, PhylogenyNodeOf(b));
  EXPECT_EQ(Node(b)->parent, PhylogenyNodeOf(2));
  EXPECT_EQ(Node(c)->parentNumber, b);
  EXPECT_EQ(Node(c)->birthTick, tick_);

  // The last of the line goes, and its dead ancestors with it.
  Kill(c);
  Fold();
  EXPECT_EQ(Node(c), nullptr);
  EXPECT_EQ(Node(b), nullptr);
  EXPECT_EQ(Node(2), nullptr);
  EXPECT_EQ(tree.kept, 2);
  EXPECT_EQ(tree.pruned, 4);
  EXPECT_EQ(tree.merged, 0);
}

TEST_F(LineageModel, AFullBudgetMergesTheOldestSingleChildLinksAndKeepsTheBranches) {
  Start(2);
  // A dead bug with two living lines: never merged.
  Split(2);
  Split(2);
  Kill(2);
  // A line of one living bug whose every ancestor died: a dead record a generation.
  std::uint64_t line = 1;
  constexpr int kGenerations = kPhylogenyBudget + 500;
  for (int g = 0; g < kGenerations; ++g) {
    const std::uint64_t daughter = Split(line);
    Kill(line);
    line = daughter;
    Fold();
  }
  const Phylogeny& tree = Lineage().phylogeny;
  EXPECT_GT(tree.merged, 0);
  EXPECT_GT(tree.lastMergeTick, 0);
  EXPECT_LE(tree.kept, kPhylogenyBudget);
  ASSERT_NE(Node(2), nullptr);
  EXPECT_EQ(Node(2)->children, 2);
  EXPECT_EQ(Node(1), nullptr);  // the oldest link went first
  // Up the line the generations merged away are counted, and the nearest are all kept.
  int generations = 0, steps = 0, unmergedNearest = 0;
  for (int n = PhylogenyNodeOf(line); n >= 0; n = tree.nodes[n].parent, ++steps) {
    generations += 1 + tree.nodes[n].merged;
    if (steps < 1000) unmergedNearest += tree.nodes[n].merged == 0;
  }
  EXPECT_EQ(generations, kGenerations + 1);
  EXPECT_EQ(unmergedNearest, 1000);
  EXPECT_EQ(tree.merged, kGenerations + 1 - steps);
}

TEST_F(LineageModel, CladesNestAndShareThePopulationWithTheRest) {
  SetCladeThreshold(25);
  Start(8);
  Sample();
  EXPECT_EQ(Lineage().clades.shown, 0);
  // 1 -> 9 -> 10: three bugs of ten, 30%; 9's two are 20%.
  const std::uint64_t nine = Split(1);
  const std::uint64_t ten = Split(nine);
  Sample();
  EXPECT_EQ(Lineage().clades.shown, 1);
  const int one = CladeOf(1);
  ASSERT_GE(one, 0);
  EXPECT_EQ(Latest().own[one], 3);
  EXPECT_EQ(Latest().other, 7);
  // 10 -> 11 -> 12: of twelve, 1 holds five, 9 four and 10 three; 11's two are too few.
  const std::uint64_t eleven = Split(ten);
  Split(eleven);
  Sample();
  const int c9 = CladeOf(nine), c10 = CladeOf(ten);
  ASSERT_GE(c9, 0);
  ASSERT_GE(c10, 0);
  EXPECT_EQ(CladeOf(eleven), -1);
  const Clade* clades = Lineage().clades.clades;
  EXPECT_EQ(clades[one].parent, -1);
  EXPECT_EQ(clades[c9].parent, one);
  EXPECT_EQ(clades[c10].parent, c9);
  EXPECT_LT(clades[one].serial, clades[c9].serial);
  const CladeSample& s = Latest();
  EXPECT_EQ(s.population, 12);
  EXPECT_EQ(s.own[one], 1);
  EXPECT_EQ(s.own[c9], 1);
  EXPECT_EQ(s.own[c10], 3);
  EXPECT_EQ(s.other, 7);
  EXPECT_EQ(CladeBugs(s, one), 5);
  EXPECT_EQ(CladeBugs(s, c9), 4);
  EXPECT_EQ(CladeBugs(s, c10), 3);
  EXPECT_EQ(clades[one].living, 5);
  EXPECT_EQ(clades[one].peak, 5);
  EXPECT_DOUBLE_EQ(clades[one].peakShare, 5.0 / 12);
  // Its founder dead, a clade stays shown while it has living bugs.
  Kill(1);
  Sample();
  EXPECT_EQ(CladeOf(1), one);
  EXPECT_EQ(CladeBugs(Latest(), one), 4);
  EXPECT_EQ(clades[one].living, 4);
  EXPECT_EQ(clades[one].peak, 5);
}

TEST_F(LineageModel, ADeadBugWithOneLivingLineIsNotShownForItself) {
  SetCladeThreshold(50);
  Start(4);
  const std::uint64_t five = Split(1);
  Kill(1);
  Split(Split(five));
  Sample();
  // 1 and 5 both hold 5, 6 and 7 of the six bugs; the clade is 5's.
  ASSERT_NE(Node(1), nullptr);
  EXPECT_EQ(CladeOf(1), -1);
  const int c = CladeOf(five);
  ASSERT_GE(c, 0);
  EXPECT_EQ(Lineage().clades.shown, 1);
  EXPECT_EQ(CladeBugs(Latest(), c), 3);
}

TEST_F(LineageModel, TheHistoryKeepsTheRecentStretchAndTheWholeRunInItsBuckets) {
  Start(3);
  for (int i = 0; i < 2000; ++i) Sample();
  const CladeRecent& recent = Lineage().clades.recent;
  EXPECT_EQ(recent.count, kCladeRecentSize);
  for (int i = 0; i < recent.count; ++i)
    EXPECT_EQ(recent.samples[(recent.first + i) % kCladeRecentSize].tick, (2000 - 1023 + i) * kCladeSampleEvery);
  const CladeRun& run = Lineage().clades.run;
  EXPECT_EQ(run.width, 4 * kCladeSampleEvery);
  EXPECT_EQ(run.fromTick, 0);
  EXPECT_EQ(run.count, 501);
  for (int i = 1; i < run.count; ++i) EXPECT_EQ(run.buckets[i].tick, run.fromTick + i * run.width);
}

TEST_F(LineageModel, AFullTableForgetsTheLeastWeightyCladeGoneIntoTheOneItLayIn) {
  SetCladeThreshold(1);
  Start(2);
  // Round after round a clade of two grows from bug 1 and dies out, each
  // standing out from 1's own clade for one sample.
  std::vector<std::uint64_t> founders;
  for (int round = 0; round < kMostClades + 3; ++round) {
    const std::uint64_t x = Split(1);
    const std::uint64_t y = Split(x);
    Sample();
    Kill(x);
    Kill(y);
    Fold();
    founders.push_back(x);
  }
  const int base = CladeOf(1);
  ASSERT_GE(base, 0);
  EXPECT_EQ(Lineage().clades.shown, kMostClades);
  EXPECT_EQ(Lineage().clades.waiting, 0);
  // The first four rounds' clades went, oldest first: the rest are all of one weight.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(CladeOf(founders[static_cast<std::size_t>(i)]), -1) << "round " << i;
  for (std::size_t i = 4; i < founders.size(); ++i) EXPECT_GE(CladeOf(founders[i]), 0) << "round " << i;
  // Their samples now count their bugs to 1's clade, and every sample still adds up.
  const CladeRecent& recent = Lineage().clades.recent;
  for (int i = 0; i < recent.count; ++i) {
    const CladeSample& s = recent.samples[(recent.first + i) % kCladeRecentSize];
    int sum = s.other;
    for (int c = 0; c < kMostClades; ++c) sum += s.own[c];
    EXPECT_EQ(sum, s.population) << "sample " << i;
    if (i >= 1 && i <= 4) {
      EXPECT_EQ(s.own[base], 3) << "sample " << i;
    }
  }
}

namespace {

std::uint64_t GeneKeyOf(const std::int8_t genes[6]) {
  std::uint64_t key = 0;
  std::memcpy(&key, genes, 6);
  return key;
}

}  // namespace

// Many generations of a lively world, looked at every 20,000 ticks: the
// living records are the table's bugs, every dead record has a living
// descendant, each sample parts the population among the clades, each
// clade's share is its founder's living descendants, and the census is the
// table's gene sets. The clades' table fills and forgets on the way.
TEST_F(LineageModel, ALivelyWorldKeepsItsLineageWhole) {
  WorldParameters world = TestWorld(kVga, 3, 20);
  world.standard = 50;
  world.multiplier = 10;
  world.rate = 100;
  world.newCount = 20;
  ObserveLineage(true, 0);
  ASSERT_TRUE(StartWorld(world));
  std::uint32_t highestSerial = 0;
  for (int t = 1; t <= 300000; ++t) {
    SimulationTick(bugs, population, maxX, maxY);
    NoteLineageTick(t);
    if (t % 20000 != 0) continue;
    SCOPED_TRACE(testing::Message() << "tick " << t);
    const LineageView& view = Lineage();
    ASSERT_EQ(view.lost, 0);
    const Phylogeny& tree = view.phylogeny;
    int alive = 0, used = 0;
    for (const LineageNode& node : tree.nodes) {
      if (node.number == 0) continue;
      ++used;
      alive += node.alive;
      EXPECT_TRUE(node.alive || node.children > 0) << "bug " << node.number;
      EXPECT_GT(node.living, 0) << "bug " << node.number;
    }
    EXPECT_EQ(used, tree.kept);
    ASSERT_EQ(alive, population);
    std::map<std::uint64_t, int> sets;
    for (int slot = 1; slot <= population; ++slot) {
      const LineageNode* node = Node(identities[slot].number);
      ASSERT_NE(node, nullptr);
      EXPECT_TRUE(node->alive);
      ++sets[GeneKeyOf(bugs[slot].genes)];
    }
    ASSERT_EQ(view.census.count, static_cast<int>(sets.size()));
    for (int i = 0; i < view.census.count; ++i)
      EXPECT_EQ(view.census.sets[i].bugs, sets[GeneKeyOf(view.census.sets[i].genes)]);
    const CladeSample& s = Latest();
    ASSERT_EQ(s.tick, t);
    int sum = s.other;
    for (int c = 0; c < kMostClades; ++c) sum += s.own[c];
    EXPECT_EQ(sum, population);
    for (int c = 0; c < kMostClades; ++c) {
      const Clade& clade = view.clades.clades[c];
      if (!clade.shown) {
        EXPECT_EQ(s.own[c], 0);
        continue;
      }
      highestSerial = std::max(highestSerial, clade.serial);
      EXPECT_EQ(CladeBugs(s, c), clade.living) << "clade " << c;
      if (clade.parent >= 0) {
        EXPECT_TRUE(view.clades.clades[clade.parent].shown);
      }
      if (clade.node >= 0) {
        EXPECT_EQ(tree.nodes[clade.node].number, clade.founder);
      }
    }
  }
  EXPECT_GT(highestSerial, static_cast<std::uint32_t>(kMostClades));
}
