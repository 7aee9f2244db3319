// The lab's --lineage file against the world it follows: read row by row as
// a person's script would, its births, changes and deaths must give exactly
// the bugs of the --dump, with their genes, and the world's counters; on a
// lively world, a full one and one that dies out and refills, at several
// ticks, and on a world resumed from its file. And its errors.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/lab/run_lab.h"

namespace fs = std::filesystem;

namespace {

using Genes = std::vector<int>;

// What --dump says of the world.
struct Dump {
  long long tick = 0, population = 0, fissions = 0, died = 0, extinctions = 0;
  std::vector<Genes> genes;  // slot by slot
};

Dump ReadDump(const std::string& text) {
  Dump d;
  for (const std::string& line : SplitText(text, '\n')) {
    std::istringstream in(line);
    std::string key;
    in >> key;
    if (key == "tick") in >> d.tick;
    else if (key == "population") in >> d.population;
    else if (key == "totalFissions") in >> d.fissions;
    else if (key == "totalDied") in >> d.died;
    else if (key == "extinctions") in >> d.extinctions;
    else if (key == "bug") {
      int slot, x, y, direction;
      Genes g(6);
      in >> slot >> x >> y >> direction >> g[0] >> g[1] >> g[2] >> g[3] >> g[4] >> g[5];
      d.genes.push_back(g);
    }
  }
  return d;
}

// The file read through: every rule a row must keep is checked as it comes.
struct Replay {
  std::map<long long, Genes> living;  // by number, so in slot order
  long long initial = 0;              // the births of the first tick, before anything happened
  long long births = 0, deaths = 0, daughters = 0, refilled = 0;
  long long daughtersSinceRefill = 0, deathsSinceRefill = 0;
  long long lastTick = 0;
};

int Wrapped(int gene) { return static_cast<std::int8_t>(gene); }

std::string Where(std::size_t row, const std::string& line) { return "row " + std::to_string(row) + ": " + line; }

void ReplayFile(const std::string& text, long long startTick, Replay& r) {
  const std::vector<std::string> lines = SplitText(text, '\n');
  ASSERT_FALSE(lines.empty());
  ASSERT_EQ(lines[0], "tick,event,number,parent,gene1,gene2,gene3,gene4,gene5,gene6,changed,delta");
  long long lastNumber = 0;
  long long awaitingChangeOf = 0;  // the parent of the daughter just born, whose change comes next
  bool started = false;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    SCOPED_TRACE(Where(i, line));
    const std::vector<std::string> f = SplitText(line, ',');
    ASSERT_EQ(f.size(), 12u);
    const long long tick = std::stoll(f[0]);
    const std::string& event = f[1];
    const long long number = std::stoll(f[2]);
    ASSERT_GE(tick, r.lastTick);
    r.lastTick = tick;
    Genes genes(6);
    for (int g = 0; g < 6; ++g) genes[g] = std::stoi(f[4 + g]);
    ASSERT_EQ(awaitingChangeOf != 0, event == "change") << "a daughter's birth is followed by its parent's change";
    if (event == "birth") {
      ASSERT_EQ(number, lastNumber + 1) << "numbers are given in order";
      lastNumber = number;
      ASSERT_EQ(r.living.count(number), 0u);
      const long long parent = std::stoll(f[3]);
      const int changed = std::stoi(f[10]), delta = std::stoi(f[11]);
      ++r.births;
      if (parent == 0) {
        ASSERT_EQ(changed, 0);
        ASSERT_EQ(delta, 0);
        if (tick == startTick && !started) {
          ++r.initial;
        } else {
          ++r.refilled;
          r.daughtersSinceRefill = r.deathsSinceRefill = 0;
        }
      } else {
        started = true;
        ASSERT_EQ(r.living.count(parent), 1u) << "the parent lives at its daughter's birth";
        ASSERT_GE(changed, 1);
        ASSERT_LE(changed, 6);
        ASSERT_TRUE(delta == 1 || delta == -1);
        Genes expected = r.living[parent];
        expected[changed - 1] = Wrapped(expected[changed - 1] + delta);
        ASSERT_EQ(genes, expected) << "the daughter has its parent's genes but the one change";
        ++r.daughters;
        ++r.daughtersSinceRefill;
        awaitingChangeOf = parent;
      }
      r.living[number] = genes;
    } else if (event == "change") {
      ASSERT_EQ(number, awaitingChangeOf);
      awaitingChangeOf = 0;
      const int changed = std::stoi(f[10]), delta = std::stoi(f[11]);
      ASSERT_TRUE(delta == 1 || delta == -1);
      Genes expected = r.living[number];
      expected[changed - 1] = Wrapped(expected[changed - 1] + delta);
      ASSERT_EQ(genes, expected) << "the parent has its old genes but the one change";
      r.living[number] = genes;
    } else {
      ASSERT_EQ(event, "death");
      started = true;
      ASSERT_EQ(r.living.count(number), 1u) << "only the living die";
      ASSERT_EQ(r.living[number], genes) << "a death gives the bug's last genes";
      r.living.erase(number);
      ++r.deaths;
      ++r.deathsSinceRefill;
    }
  }
  ASSERT_EQ(awaitingChangeOf, 0);
}

// The refill empties the counters: what the file told since the last one is what they count.
void ExpectConsistent(const Replay& r, const Dump& d, long long fissionsBefore, long long diedBefore) {
  EXPECT_LE(r.lastTick, d.tick);
  ASSERT_EQ(static_cast<long long>(r.living.size()), d.population);
  std::size_t slot = 0;
  for (const auto& [number, genes] : r.living) {
    EXPECT_EQ(genes, d.genes[slot]) << "slot " << slot + 1 << ", bug " << number;
    ++slot;
  }
  EXPECT_EQ(r.births - r.initial, r.daughters + r.refilled);
  EXPECT_EQ(r.births - r.deaths, d.population);
  if (r.refilled == 0) {
    EXPECT_EQ(r.daughters, d.fissions - fissionsBefore);
    EXPECT_EQ(r.deaths, d.died - diedBefore);
  } else {
    EXPECT_EQ(r.daughtersSinceRefill, d.fissions);
    EXPECT_EQ(r.deathsSinceRefill, d.died);
  }
}

class LineageFile : public testing::Test {
 protected:
  void SetUp() override {
    char name[] = "/tmp/lineage-file-test-XXXXXX";
    root_ = mkdtemp(name);
  }
  void TearDown() override { fs::remove_all(root_); }
  std::string At(const std::string& name) const { return root_ + "/" + name; }
  // The run with its lineage file and dump, both read back.
  void Run(const std::string& flags, Replay& replay, Dump& dump, long long startTick = 0) {
    const LabOutput out = RunLab(flags + " --quiet --dump --lineage " + At("lineage.csv"));
    ASSERT_EQ(out.status, 0) << out.text;
    dump = ReadDump(out.text);
    ReplayFile(ReadWholeFile(At("lineage.csv")), startTick, replay);
  }

  std::string root_;
};

struct Regime {
  const char* name;
  const char* flags;
  std::vector<long long> ticks;
  long long newCount;
};

// The regimes of bench/regimes.sh, each looked at a few ticks along.
const Regime kRegimes[] = {
    {"lively", "--seed 3 --adapter vga --bugs 20 --standard 50 --multiplier 10 --rate 100 --new 20",
     {5000, 60000, 200000}, 20},
    {"crowd100", "--seed 5 --adapter vga --bugs 100 --standard 100 --multiplier 49 --rate 100 --new 100",
     {1000, 200000}, 100},
    {"extinct", "--seed 22 --adapter vga --bugs 2 --standard 1 --multiplier 1 --rate 1 --new 2",
     {13000, 400000, 3000000}, 2},
};

}  // namespace

TEST_F(LineageFile, TellsTheLivingBugsTheirGenesAndTheCountersOfEveryRegime) {
  for (const Regime& regime : kRegimes) {
    for (const long long ticks : regime.ticks) {
      SCOPED_TRACE(std::string(regime.name) + " at tick " + std::to_string(ticks));
      Replay replay;
      Dump dump;
      Run(std::string(regime.flags) + " --ticks " + std::to_string(ticks), replay, dump);
      if (HasFatalFailure()) return;
      ASSERT_EQ(dump.tick, ticks);
      EXPECT_EQ(replay.initial, std::stoll(SplitText(regime.flags, ' ')[5]));
      ExpectConsistent(replay, dump, 0, 0);
      EXPECT_EQ(replay.refilled, dump.extinctions * regime.newCount);
    }
  }
}

TEST_F(LineageFile, OfTheRegimesTellsFissionsDeathsAndRefills) {
  // What each regime is there to show, so that the checks above are not idle.
  Replay lively, extinct;
  Dump dump;
  Run(std::string(kRegimes[0].flags) + " --ticks 60000", lively, dump);
  EXPECT_GT(lively.daughters, 1000);
  EXPECT_GT(lively.deaths, 1000);
  Run(std::string(kRegimes[2].flags) + " --ticks 400000", extinct, dump);
  EXPECT_GT(dump.extinctions, 100);
  EXPECT_GT(extinct.refilled, 200);
}

TEST_F(LineageFile, OfAResumedWorldStartsAfreshFromTheBugsItHolds) {
  const std::string lively = kRegimes[0].flags;
  const LabOutput saved = RunLab(lively + " --quiet --ticks 30000 --dump --save " + At("day1.world"));
  ASSERT_EQ(saved.status, 0) << saved.text;
  const Dump before = ReadDump(saved.text);
  Replay replay;
  Dump dump;
  Run("--load " + At("day1.world") + " --ticks 20000", replay, dump, 30000);
  ASSERT_EQ(dump.tick, 50000);
  EXPECT_EQ(replay.initial, before.population);
  ExpectConsistent(replay, dump, before.fissions, before.died);
  // Its first rows are the saved bugs, numbered from 1 in slot order.
  const std::vector<std::string> rows = SplitText(ReadWholeFile(At("lineage.csv")), '\n');
  EXPECT_EQ(rows[1].rfind("30000,birth,1,0,", 0), 0u) << rows[1];
}

TEST_F(LineageFile, ThatCannotBeWrittenIsOneLineNamingIt) {
  fs::create_directories(At("dir"));
  const struct {
    std::string flags;
    int status;
    std::string said;
  } cases[] = {
      {"--lineage " + At("dir"), 2, "vantrel-lab: --lineage: " + At("dir") + ": "},
      {"--lineage " + At("none/x.csv"), 2, "vantrel-lab: --lineage: " + At("none/x.csv") + ": "},
      {"--lineage ''", 2, "vantrel-lab: --lineage: the file name must not be empty"},
      {"--lineage", 2, "vantrel-lab: --lineage: needs a value"},
      {"--lineage /dev/full", 1, "vantrel-lab: --lineage: /dev/full: cannot write: No space left on device"},
      {"--csv " + At("a.csv") + " --lineage " + At("dir/../a.csv"), 2,
       "vantrel-lab: --lineage: " + At("dir/../a.csv") + " is the same file as --csv " + At("a.csv")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flags);
    const LabOutput out = RunLab("--seed 3 --rate 100 --ticks 2000 --quiet " + c.flags);
    EXPECT_EQ(out.status, c.status);
    EXPECT_EQ(out.text.rfind(c.said, 0), 0u) << out.text;
    EXPECT_EQ(SplitText(out.text, '\n').size(), 1u) << out.text;
  }
}
