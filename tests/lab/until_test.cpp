// vantrel-lab --until COND: a run ends at the first tick it looks at where the
// condition holds, the tick a straight run's CSV shows first meeting it; a run
// that never meets it is censored and says so; a bad condition is one line.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/lab/run_lab.h"

namespace fs = std::filesystem;

namespace {

// A lively world, one that dies out and is refilled, one that dies out and
// stops there, and one whose food runs short.
constexpr const char* kLively = "--seed 3 --ticks 12000";
constexpr const char* kRefilled = "--seed 3 --adapter cga --bugs 1 --standard 1 --multiplier 1 --rate 1 --new 5 "
                                  "--ticks 8000";
constexpr const char* kDying = "--seed 3 --adapter cga --bugs 1 --standard 1 --multiplier 1 --rate 1 --restart "
                               "--ticks 8000";
constexpr const char* kDwindling = "--seed 3 --standard 5 --multiplier 1 --rate 10 --ticks 8000";

struct UntilCase {
  const char* name;
  const char* world;
  const char* condition;
  // What the condition reads in a row of the CSV: the column, and the least or the most it may be.
  const char* column;
  bool atLeast;
  double bound;
};

const UntilCase kCases[] = {
    {"Extinct", kRefilled, "extinct", "extinctions", true, 1},
    {"PopulationAtMost", kDying, "population<=0", "population", false, 0},
    {"PopulationAtMostAsItDwindles", kDwindling, "population <= 12", "population", false, 12},
    {"PopulationAtLeast", kLively, "population>=60", "population", true, 60},
    {"Turn0AtLeast", kLively, "turn0>=0.5", "turn0", true, 0.5},
    {"GenerationAtLeast", kLively, "generation>=5", "currentGeneration", true, 5},
};

void PrintTo(const UntilCase& c, std::ostream* out) { *out << c.name; }

// One CSV line by column name.
std::map<std::string, std::string> Columns(const std::string& header, const std::string& line) {
  const auto names = SplitText(header, ','), values = SplitText(line, ',');
  std::map<std::string, std::string> row;
  for (std::size_t i = 0; i < names.size() && i < values.size(); ++i) row[names[i]] = values[i];
  return row;
}

class Until : public ::testing::TestWithParam<UntilCase> {
 protected:
  void SetUp() override {
    root_ = fs::path(::testing::TempDir()) / ("until-" + std::to_string(getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_);
  }
  void TearDown() override { fs::remove_all(root_); }

  std::string At(const std::string& name) const { return "'" + (root_ / name).string() + "'"; }

  // The rows of the straight run's CSV, every tick.
  std::vector<std::map<std::string, std::string>> Rows(const std::string& flags) {
    const LabOutput run = RunLab(flags + " --every 1 --quiet --csv " + At("straight.csv"));
    EXPECT_EQ(run.status, 0) << run.text;
    const auto lines = SplitText(ReadWholeFile((root_ / "straight.csv").string()), '\n');
    std::vector<std::map<std::string, std::string>> rows;
    for (std::size_t i = 1; i < lines.size(); ++i) rows.push_back(Columns(lines[0], lines[i]));
    return rows;
  }

  // The first tick that is a multiple of every (or a died-out world's last) whose row meets the case.
  static long long FirstMeeting(const std::vector<std::map<std::string, std::string>>& rows, long long every) {
    const UntilCase& c = GetParam();
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const auto& row = rows[i];
      const long long tick = std::stoll(row.at("tick"));
      const bool last = i + 1 == rows.size() && row.at("population") == "0";
      if (tick % every != 0 && !last) continue;
      const std::string& text = row.at(c.column);
      if (text.empty()) continue;
      const double value = std::strtod(text.c_str(), nullptr);
      if (c.atLeast ? value >= c.bound : value <= c.bound) return tick;
    }
    return -1;
  }

  // The summary of the run with --until and the flags given.
  static std::map<std::string, std::string> Summary(const std::string& flags) {
    const LabOutput run = RunLab(flags + " --until '" + GetParam().condition + "' --summary-header --summary");
    EXPECT_EQ(run.status, 0) << run.text;
    const auto lines = SplitText(run.text, '\n');
    EXPECT_EQ(lines.size(), 2u) << run.text;
    return lines.size() == 2 ? Columns(lines[0], lines[1]) : std::map<std::string, std::string>{};
  }

  fs::path root_;
};

TEST_P(Until, StopsAtTheTickAStraightRunFirstMeetsItAt) {
  const UntilCase& c = GetParam();
  const auto rows = Rows(c.world);
  const long long everyTick = FirstMeeting(rows, 1);
  ASSERT_GE(everyTick, 0) << "the straight run never meets " << c.condition;
  // Checked every tick, and at the rows of --every 100 (the default) and 250.
  const struct {
    std::string flags;
    long long every;
  } checks[] = {{" --until-every 1", 1}, {"", 100}, {" --every 250", 250}, {" --every 250 --until-every 1", 1}};
  for (const auto& check : checks) {
    const long long want = FirstMeeting(rows, check.every);
    ASSERT_GE(want, 0) << check.flags;
    const auto summary = Summary(c.world + check.flags);
    EXPECT_EQ(summary.at("stopped"), "1") << check.flags;
    EXPECT_EQ(summary.at("stop_tick"), std::to_string(want)) << check.flags;
    EXPECT_EQ(summary.at("ticks_run"), std::to_string(want)) << check.flags;
  }
}

// The run's own CSV ends at the tick it stopped at, with that tick's row.
TEST_P(Until, ItsCsvEndsOnTheStopTick) {
  const UntilCase& c = GetParam();
  const std::string flags = std::string(c.world) + " --every 1000 --until-every 1 --until '" + c.condition + "'";
  const LabOutput run = RunLab(flags + " --quiet --csv " + At("until.csv") + " --summary");
  ASSERT_EQ(run.status, 0) << run.text;
  const auto summary = Columns(SplitText(RunLab("--summary-header --until extinct").text, '\n')[0],
                               SplitText(run.text, '\n')[0]);
  const auto lines = SplitText(ReadWholeFile((root_ / "until.csv").string()), '\n');
  EXPECT_EQ(Columns(lines[0], lines.back()).at("tick"), summary.at("stop_tick"));
}

std::string CaseName(const ::testing::TestParamInfo<UntilCase>& c) { return c.param.name; }
INSTANTIATE_TEST_SUITE_P(Conditions, Until, ::testing::ValuesIn(kCases), CaseName);

TEST(UntilLab, ACensoredRunSaysSo) {
  const LabOutput run = RunLab("--seed 3 --ticks 500 --until 'population>=100' --summary-header --summary");
  ASSERT_EQ(run.status, 0) << run.text;
  const auto lines = SplitText(run.text, '\n');
  ASSERT_EQ(lines.size(), 2u) << run.text;
  const auto row = Columns(lines[0], lines[1]);
  EXPECT_EQ(row.at("stopped"), "0");
  EXPECT_EQ(row.at("stop_tick"), "");
  EXPECT_EQ(row.at("ticks_run"), "500");
  // Without a summary, on stderr.
  EXPECT_EQ(RunLab("--seed 3 --ticks 500 --until 'population>=100' --quiet").text,
            "vantrel-lab: --until population>=100: did not hold by tick 500: the run is censored\n");
  EXPECT_EQ(RunLab("--seed 3 --ticks 20000 --until 'turn0>=0.5' --quiet").text,
            "vantrel-lab: --until turn0>=0.5: held at tick 10000\n");
}

// A condition already met where the run starts stops it there, at no tick run.
TEST(UntilLab, AConditionMetAtTheStartRunsNoTick) {
  const LabOutput run = RunLab("--seed 3 --ticks 500 --until 'population>=20' --summary");
  ASSERT_EQ(run.status, 0) << run.text;
  const auto fields = SplitText(SplitText(run.text, '\n')[0], ',');
  EXPECT_EQ(fields[9], "0");  // ticks_run
  EXPECT_EQ(fields[fields.size() - 2] + "," + fields.back(), "1,0");
}

// Resumed from a world file, the run stops where the straight run does, with its line.
TEST(UntilLab, AResumedRunStopsAsTheStraightRun) {
  const fs::path world = fs::path(::testing::TempDir()) / ("until-resumed-" + std::to_string(getpid()) + ".world");
  ASSERT_EQ(RunLab("--seed 3 --ticks 4321 --save '" + world.string() + "'").status, 0);
  const LabOutput straight = RunLab("--seed 3 --ticks 20000 --until 'turn0>=0.5' --summary");
  const LabOutput resumed = RunLab("--load '" + world.string() + "' --ticks 15679 --until 'turn0>=0.5' --summary");
  fs::remove(world);
  EXPECT_EQ(resumed.status, 0) << resumed.text;
  EXPECT_EQ(resumed.text, straight.text);
}

// Only --until adds the two columns; the summary of any other run is as it was.
TEST(UntilLab, TheColumnsComeWithUntilAlone) {
  const std::string plain = RunLab("--summary-header").text;
  EXPECT_EQ(plain.find("stopped"), std::string::npos);
  EXPECT_EQ(RunLab("--summary-header --until extinct").text, plain.substr(0, plain.size() - 1) + ",stopped,stop_tick\n");
}

TEST(UntilLab, ABadConditionIsOneLineAndStatus2) {
  const struct {
    const char* flags;
    const char* said;
  } cases[] = {
      {"--until pop", "--until: \"pop\" is not a condition; give extinct, population<=N, population>=N, turn0>=P or "
                      "generation>=N"},
      {"--until ''", "--until: \"\" is not a condition"},
      {"--until 'population<5'", "--until: \"population<5\" is not a condition"},
      {"--until 'population<=x'", "--until: \"population<=x\" needs N, a whole number 0..100"},
      {"--until 'population>=101'", "--until: \"population>=101\" needs N, a whole number 0..100"},
      {"--until 'population>=-1'", "--until: \"population>=-1\" needs N, a whole number 0..100"},
      {"--until 'generation>=40000'", "--until: \"generation>=40000\" needs N, a whole number 0..32767"},
      {"--until 'turn0>=1.5'", "--until: \"turn0>=1.5\" needs P from 0 to 1"},
      {"--until 'turn0>=nan'", "--until: \"turn0>=nan\" needs P from 0 to 1"},
      {"--until 'turn0>='", "--until: \"turn0>=\" needs P from 0 to 1"},
      {"--until", "--until: needs a value"},
      {"--until-every 10", "--until-every: only with --until"},
      {"--until extinct --until-every 0", "--until-every: \"0\" is not a whole number 1..1000000000000"},
      {"--until extinct --until 'population<=3'", "--until: given twice"},
  };
  for (const auto& c : cases) {
    const LabOutput run = RunLab(std::string("--seed 1 --ticks 10 ") + c.flags);
    EXPECT_EQ(run.status, 2) << c.flags;
    EXPECT_EQ(run.text.rfind(std::string("vantrel-lab: ") + c.said, 0), 0u) << c.flags << ": " << run.text;
    EXPECT_EQ(run.text.find('\n'), run.text.size() - 1) << c.flags << ": " << run.text;
  }
}

}  // namespace
