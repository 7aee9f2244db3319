// vantrel-lab --summary: the line of a seeded run is the same byte for byte,
// agrees with the run's own CSV, and tells an extinction the same way whether
// the world is refilled or not.
//
// A golden file is the lab's output for its case's flags with --summary-header
// --summary prepended; when one changes, find out why before writing it anew.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "tests/lab/run_lab.h"

namespace {

// One summary line by column name, from a header line and a data line.
std::map<std::string, std::string> Columns(const std::string& header, const std::string& line) {
  const auto names = SplitText(header, ','), values = SplitText(line, ',');
  EXPECT_EQ(names.size(), values.size()) << line;
  std::map<std::string, std::string> row;
  for (std::size_t i = 0; i < names.size() && i < values.size(); ++i) row[names[i]] = values[i];
  return row;
}

double Number(const std::string& text) { return std::strtod(text.c_str(), nullptr); }

const char* const kHeader =
    "seed,adapter,bugs,standard,multiplier,rate,restart,new,ticks,ticks_run,extinct,extinct_tick,extinctions,"
    "population,totalFissions,totalDied,currentGeneration,food,"
    "gene1,gene2,gene3,gene4,gene5,gene6,turn0,turn1,turn2,turn3,turn4,turn5";

struct GoldenCase {
  const char* name;
  const char* file;
  const char* flags;
};

const GoldenCase kGoldenCases[] = {
    {"Lively", "summary-lively.csv",
     "--seed 3 --adapter vga --bugs 20 --standard 50 --multiplier 10 --rate 100 --new 20 --ticks 5000"},
    {"RestartExtinct", "summary-restart-extinct.csv",
     "--seed 3 --adapter cga --bugs 1 --standard 1 --multiplier 1 --rate 1 --restart --ticks 20000"},
    {"RefilledAfterExtinction", "summary-refilled.csv",
     "--seed 3 --adapter cga --bugs 1 --standard 1 --multiplier 1 --rate 1 --new 5 --ticks 8000"},
    {"ZeroTicks", "summary-zero-ticks.csv",
     "--seed 7 --adapter ega --bugs 35 --standard 80 --multiplier 3 --rate 25 --new 9 --ticks 0"},
};

void PrintTo(const GoldenCase& c, std::ostream* out) { *out << c.name; }

class GoldenSummary : public ::testing::TestWithParam<GoldenCase> {
 protected:
  std::string Golden() const { return ReadWholeFile(std::string(VANTREL_GOLDEN_DIR) + "/" + GetParam().file); }
};

TEST_P(GoldenSummary, MatchesTheGoldenFileByteForByte) {
  const std::string golden = Golden();
  ASSERT_FALSE(golden.empty()) << "missing golden file " << GetParam().file;
  const LabOutput withHeader = RunLab(std::string("--summary-header --summary ") + GetParam().flags);
  EXPECT_EQ(withHeader.status, 0);
  EXPECT_EQ(withHeader.text, golden);
  // Without the header, the line alone; the flags' order does not matter.
  const LabOutput alone = RunLab(std::string(GetParam().flags) + " --summary");
  EXPECT_EQ(alone.status, 0);
  EXPECT_EQ(alone.text, golden.substr(golden.find('\n') + 1));
}

TEST_P(GoldenSummary, LineIsWholeAndItsTurnsSumToOne) {
  const auto lines = SplitText(Golden(), '\n');
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], kHeader);
  auto row = Columns(lines[0], lines[1]);
  EXPECT_LE(Number(row["ticks_run"]), Number(row["ticks"]));
  EXPECT_EQ(row["extinct"] == "1", !row["extinct_tick"].empty());
  EXPECT_EQ(row["restart"] == "1", row["new"].empty());
  if (row["population"] == "0") {
    for (const char* mean : {"gene1", "gene6", "turn0", "turn5"}) EXPECT_EQ(row[mean], "") << mean;
    return;
  }
  double sum = 0;
  for (int k = 0; k < 6; ++k) {
    const double p = Number(row["turn" + std::to_string(k)]);
    EXPECT_GT(p, 0.0);
    EXPECT_LT(p, 1.0);
    sum += p;
  }
  EXPECT_NEAR(sum, 1.0, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Runs, GoldenSummary, ::testing::ValuesIn(kGoldenCases),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(Summary, HeaderAloneChecksTheFlagsAndRunsNothing) {
  // A trillion ticks would never end if they were run.
  const LabOutput header = RunLab("--summary-header --seed 1 --ticks 1000000000000");
  EXPECT_EQ(header.status, 0);
  EXPECT_EQ(header.text, std::string(kHeader) + "\n");

  const LabOutput bad = RunLab("--summary-header --rate 0");
  EXPECT_EQ(bad.status, 2);
  EXPECT_EQ(bad.text, "vantrel-lab: --rate: \"0\" is not a whole number 1..100 (per cent)\n");
}

// With a restart the run ends at the extinction; refilled, the same world has
// drawn the same numbers up to that tick, so it must report the same tick.
TEST(Summary, RefilledRunReportsTheTickARestartStopsAt) {
  const std::string world = "--seed 5 --adapter cga --bugs 2 --standard 1 --multiplier 1 --rate 1 --ticks 30000";
  const LabOutput restart = RunLab("--summary-header --summary --restart " + world);
  const LabOutput refill = RunLab("--summary-header --summary --new 3 " + world);
  ASSERT_EQ(restart.status, 0);
  ASSERT_EQ(refill.status, 0);
  const auto r = SplitText(restart.text, '\n'), f = SplitText(refill.text, '\n');
  ASSERT_EQ(r.size(), 2u);
  ASSERT_EQ(f.size(), 2u);
  auto stopped = Columns(r[0], r[1]), refilled = Columns(f[0], f[1]);
  ASSERT_EQ(stopped["extinct"], "1");
  EXPECT_EQ(stopped["extinct_tick"], stopped["ticks_run"]);
  EXPECT_EQ(stopped["population"], "0");
  EXPECT_EQ(refilled["extinct"], "1");
  EXPECT_EQ(refilled["extinct_tick"], stopped["ticks_run"]);
  EXPECT_EQ(refilled["ticks_run"], "30000");
  EXPECT_NE(refilled["population"], "0");
}

TEST(Summary, AgreesWithTheLastCsvRow) {
  const std::string csv = ::testing::TempDir() + "summary-" + std::to_string(getpid()) + ".csv";
  const LabOutput run =
      RunLab("--seed 11 --rate 80 --ticks 3000 --every 500 --csv '" + csv + "' --summary-header --summary");
  ASSERT_EQ(run.status, 0);
  const auto csvLines = SplitText(ReadWholeFile(csv), '\n');
  std::filesystem::remove(csv);
  ASSERT_EQ(csvLines.size(), 8u);  // header and ticks 0, 500, ..., 3000
  auto last = Columns(csvLines.front(), csvLines.back());
  const auto lines = SplitText(run.text, '\n');
  ASSERT_EQ(lines.size(), 2u);
  auto summary = Columns(lines[0], lines[1]);
  EXPECT_EQ(last["tick"], summary["ticks_run"]);
  for (const char* counter : {"population", "totalFissions", "totalDied", "currentGeneration", "food"})
    EXPECT_EQ(last[counter], summary[counter]) << counter;
  // The CSV has fewer places than the summary.
  for (int k = 1; k <= 6; ++k) {
    const std::string gene = "gene" + std::to_string(k);
    EXPECT_NEAR(Number(last[gene]), Number(summary[gene]), 5e-5) << gene;
  }
  for (int k = 0; k < 6; ++k) {
    const std::string turn = "turn" + std::to_string(k);
    EXPECT_NEAR(Number(last[turn]), Number(summary[turn]), 5e-7) << turn;
  }
}

TEST(Summary, UnseededRunReportsTheSeedItDrew) {
  const LabOutput run = RunLab("--ticks 0 --summary");
  ASSERT_EQ(run.status, 0);
  const auto lines = SplitText(run.text, '\n');
  ASSERT_EQ(lines.size(), 2u);
  ASSERT_EQ(lines[0].rfind("vantrel-lab: seed ", 0), 0u) << lines[0];
  EXPECT_EQ(lines[0].substr(18), SplitText(lines[1], ',')[0]);
}

}  // namespace
