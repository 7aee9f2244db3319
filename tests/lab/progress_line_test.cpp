// The lab's progress line: its text, and that it stays off the streams that
// are no terminal. Drawing it in place is seen in a real terminal by
// progress_test.sh.
#include "lab/progress_line.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "tests/lab/run_lab.h"

namespace {

TEST(ProgressLine, TextGivesTheTicksTheSpeedAndTheTimeLeft) {
  const struct {
    long long done, total;
    double ticksPerSecond;
    int width;
    const char* text;
  } cases[] = {
      {0, 1000, 0, 80, "tick 0 of 1,000 (0%)"},  // no speed measured yet: no time left either
      {1234567, 10000000, 930000, 80, "tick 1,234,567 of 10,000,000 (12%), 930,000 ticks/s, 0:00:09 left"},
      {999, 1000, 1, 80, "tick 999 of 1,000 (99%), 1 ticks/s, 0:00:01 left"},
      {1000, 1000, 2000.4, 80, "tick 1,000 of 1,000 (100%), 2,000 ticks/s, 0:00:00 left"},
      {0, 1000000000000, 34067925, 100,
       "tick 0 of 1,000,000,000,000 (0%), 34,067,925 ticks/s, 8:09:13 left"},
      {0, 1000000, 1, 80, "tick 0 of 1,000,000 (0%), 1 ticks/s, 277:46:40 left"},  // hours grow past two digits
      {999999, 1000000, 0.5, 80, "tick 999,999 of 1,000,000 (99%), 1 ticks/s, 0:00:02 left"},
      // Cut short of the last column, which would wrap the line.
      {1234567, 10000000, 930000, 29, "tick 1,234,567 of 10,000,000"},
      {5, 10, 0, 1, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ProgressText(c.done, c.total, c.ticksPerSecond, c.width), c.text);
  }
}

TEST(ProgressLine, IsNeverShownOnAStreamThatIsNoTerminal) {
  std::FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  {
    ProgressLine line(file, true, 0, 1000);
    EXPECT_FALSE(line.Shown());
    for (long long t = 1; t <= 1000; ++t) line.Look(t);
    line.Clear();
  }
  EXPECT_EQ(std::ftell(file), 0);
  std::fclose(file);
}

TEST(ProgressLine, QuietIsALabFlagThatChangesNoOutput) {
  const LabOutput plain = RunLab("--seed 5 --ticks 300 --dump");
  const LabOutput quiet = RunLab("--seed 5 --ticks 300 --dump --quiet");
  ASSERT_EQ(plain.status, 0);
  EXPECT_EQ(quiet.status, 0);
  EXPECT_EQ(quiet.text, plain.text);
  EXPECT_NE(RunLab("--help").text.find("  --quiet "), std::string::npos);
}

}  // namespace
