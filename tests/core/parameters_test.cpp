// The table of the world's parameters is the one source of their ranges: the
// dialog asks again outside them and the lab refuses a flag outside them, at
// the same ends, and the lab's usage text names each flag with its range.
#include <gtest/gtest.h>

#include <string>

#include "core/globals.h"
#include "core/parameters.h"
#include "control/run_driver.h"
#include "tests/lab/run_lab.h"
#include "tests/support/console_script.h"

namespace {

// Answers for the whole dialog: `typed` at the parameter under test, an accepted
// value at every other; no restart, so that every number is asked.
std::string AnswersWith(const WorldParameter& tested, const std::string& typed) {
  std::string answers;
  for (const WorldParameter& p : WorldParameterTable()) {
    if (p.yesNo) answers += "n\n";
    else if (&p == &tested) answers += typed;
    else answers += std::to_string(p.lo) + "\n";
  }
  return answers;
}

TEST(Parameters, TheDialogAcceptsExactlyTheTablesRange) {
  for (const WorldParameter& p : WorldParameterTable()) {
    if (p.yesNo) continue;
    SCOPED_TRACE(p.question);
    for (const std::int32_t end : {p.lo, p.hi}) {
      const std::string refused = std::to_string(p.lo - 1) + "\n" + std::to_string(p.hi + 1) + "\n";
      ConsoleScript script(AnswersWith(p, refused + std::to_string(end) + "\n"));
      RunSetup();
      WorldParameters started{};
      started.bugs = population;
      started.standard = replenishStandard;
      started.multiplier = replenishMultiplier;
      started.rate = replenishRate;
      started.newCount = newCreatureCount;
      EXPECT_EQ(started.*p.number, end);
      EXPECT_EQ(Occurrences(script.Written(), p.question), 3);
    }
  }
}

TEST(Parameters, TheLabAcceptsExactlyTheTablesRange) {
  for (const WorldParameter& p : WorldParameterTable()) {
    if (p.yesNo) continue;
    SCOPED_TRACE(p.flag);
    for (const std::int32_t value : {p.lo, p.hi})
      EXPECT_EQ(RunLab(std::string("--summary-header ") + p.flag + " " + std::to_string(value)).status, 0);
    for (const std::int32_t value : {p.lo - 1, p.hi + 1}) {
      const LabOutput out = RunLab(std::string("--summary-header ") + p.flag + " " + std::to_string(value));
      EXPECT_EQ(out.status, 2);
      EXPECT_EQ(out.text, "vantrel-lab: " + std::string(p.flag) + ": \"" + std::to_string(value) + "\" is not " +
                              AcceptedText(p) + "\n");
    }
  }
}

TEST(Parameters, TheLabsUsageNamesEveryFlagWithItsRangeAndDefault) {
  const LabOutput help = RunLab("--help");
  ASSERT_EQ(help.status, 0);
  for (const WorldParameter& p : WorldParameterTable()) {
    SCOPED_TRACE(p.flag);
    EXPECT_NE(help.text.find(std::string("  ") + p.flag), std::string::npos);
    EXPECT_NE(help.text.find(p.meaning), std::string::npos);
    if (p.yesNo) continue;
    const std::string range = std::to_string(p.lo) + ".." + std::to_string(p.hi) + p.unit;
    EXPECT_NE(help.text.find(range + " (default " + std::to_string(p.labDefault) + ")"), std::string::npos);
  }
}

}  // namespace
