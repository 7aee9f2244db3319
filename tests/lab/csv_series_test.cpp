// vantrel-lab --csv FILE --every K: the rows a run's series holds, from its
// first tick to where it ends.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/lab/run_lab.h"

namespace fs = std::filesystem;

namespace {

// A world of three bugs on little food, which with --restart dies out at tick 6559.
constexpr const char* kDyingWorld = "--seed 3 --adapter cga --bugs 3 --standard 1 --multiplier 1 --rate 1 --ticks 8000";
constexpr long long kDiesAt = 6559;

class CsvSeries : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::path(::testing::TempDir()) /
            ("csv-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
             std::to_string(getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_);
  }
  void TearDown() override { fs::remove_all(root_); }

  std::string At(const std::string& name) const { return "'" + (root_ / name).string() + "'"; }

  // The tick of every row of the run's CSV.
  std::vector<long long> RowTicks(const std::string& flags) {
    const LabOutput run = RunLab(flags + " --csv " + At("run.csv") + " --quiet");
    EXPECT_EQ(run.status, 0) << flags << ": " << run.text;
    std::vector<long long> ticks;
    const std::vector<std::string> lines = SplitText(ReadWholeFile((root_ / "run.csv").string()), '\n');
    for (std::size_t i = 1; i < lines.size(); ++i) ticks.push_back(std::stoll(lines[i].substr(0, lines[i].find(','))));
    return ticks;
  }

  fs::path root_;
};

// Every K ticks from the first; and a world that dies out between two rows
// ends on a row of the tick it stopped at, once, also when that is a row's tick.
TEST_F(CsvSeries, RowsComeEveryKTicksAndARunThatDiesOutEndsOnItsLastTick) {
  const struct {
    std::string flags;
    long long every;  // the rows expected: 0, every, 2 every, ... up to the last at or before `to`
    long long to;
    long long end;  // and then this tick's row, when it is not on that grid (-1: none)
  } cases[] = {
      {std::string(kDyingWorld) + " --restart --every 100", 100, kDiesAt, kDiesAt},
      {std::string(kDyingWorld) + " --restart --every 937", 937, kDiesAt, -1},  // 6559 = 7 * 937
      {std::string(kDyingWorld) + " --restart --every 10000", 10000, kDiesAt, kDiesAt},
      {std::string(kDyingWorld) + " --new 3 --every 100", 100, 8000, -1},  // refilled: it runs its 8000 ticks
      {"--seed 1 --adapter cga --ticks 1050 --every 100", 100, 1050, -1},  // a run that ends is not stopped
  };
  for (const auto& c : cases) {
    std::vector<long long> expected;
    for (long long t = 0; t <= c.to; t += c.every) expected.push_back(t);
    if (c.end >= 0) expected.push_back(c.end);
    EXPECT_EQ(RowTicks(c.flags), expected) << c.flags;
  }
}

// Resumed from a world that had already died out, the run has no tick to add
// to the row of the tick it starts from.
TEST_F(CsvSeries, AWorldLoadedAfterItDiedOutHasTheRowOfItsTickOnce) {
  const LabOutput saved = RunLab(std::string(kDyingWorld) + " --restart --save " + At("dead.world"));
  ASSERT_EQ(saved.status, 0) << saved.text;
  EXPECT_EQ(RowTicks("--load " + At("dead.world") + " --ticks 10 --every 100"), std::vector<long long>{kDiesAt});
}

}  // namespace
