// The run driver: one tick and one keyboard look per pass, Esc, the statistics
// key, restarts and exit codes, on the headless platform.
#include <gtest/gtest.h>

#include <cstdio>

#include "control/globals.h"
#include "control/run_driver.h"
#include "platform/testing.h"
#include "platform/video.h"
#include "tests/support/console_script.h"

namespace {

constexpr const char* kAnswers = "20\n50\n10\n50\nn\n20\n";

// Runs the program on the adapter with the typed answers and queued keys.
int RunWith(std::int16_t driver, const char* answers) {
  adapterSetting = driver;
  seedIsFixed = true;
  fixedSeed = 3;
  ConsoleScript script(answers);
  QuitAfterPolls(100000);  // a safety net: a lost Esc must not hang the test
  return RunProgram();
}

TEST(RunDriver, EscAfterTheFirstTickEndsWithExitCodeZero) {
  QueueKey(27);
  const long before = PollCount();
  EXPECT_EQ(RunWith(kVga, kAnswers), 0);
  EXPECT_EQ(PollCount() - before, 1);
  EXPECT_EQ(GetMaxX(), -1);  // graphics mode was left
}

TEST(RunDriver, OneKeyIsTakenPerPassAndOtherKeysAreDroppedWithoutAStatisticsPage) {
  for (std::int16_t driver : {kCga, kMcga, kEga64, kEgaMono, kAtt400, kPc3270}) {
    for (std::uint8_t key : {'a', 'b', ' ', '\r'}) QueueKey(key);
    QueueKey(27);
    const long before = PollCount();
    EXPECT_EQ(RunWith(driver, kAnswers), 0) << driver;
    EXPECT_EQ(PollCount() - before, 5) << driver;
  }
}

TEST(RunDriver, TheSecondCodeOfATwoCodeKeyIsReadInTheNextPass) {
  QueueExtendedKey(27);  // 0, then a code equal to Esc's
  const long before = PollCount();
  EXPECT_EQ(RunWith(kCga, kAnswers), 0);
  EXPECT_EQ(PollCount() - before, 2);
}

TEST(RunDriver, AnyOtherKeyOpensTheStatisticsPageOnAdaptersThatHaveIt) {
  // 20 bugs on 350 rows: the totals, two listing pages, three key waits. The
  // function key's second code passes the first wait at once.
  for (std::int16_t driver : {kEga, kVga}) {
    QueueExtendedKey(59);
    QueueKey('x');
    QueueKey('y');
    QueueKey(27);
    const long before = PollCount();
    EXPECT_EQ(RunWith(driver, kAnswers), 0) << driver;
    // Pass 1: a poll; three waits, each answered at its first poll; pass 2: Esc.
    EXPECT_EQ(PollCount() - before, 5) << driver;
  }
}

TEST(RunDriverDeathTest, ExtinctionWithRestartAsksTheDialogAgain) {
  // On this seed a hundred bugs starve in under 3000 ticks.
  EXPECT_EXIT(
      {
        SetEndOfInputHook(nullptr);  // the second dialog ends with the typed answers
        adapterSetting = kCga;
        seedIsFixed = true;
        fixedSeed = 8;
        std::FILE* in = std::tmpfile();
        std::fputs("100\n1\n1\n1\ny\n", in);
        std::rewind(in);
        SetConsoleFiles(in, stderr);
        QuitAfterPolls(100000);
        RunProgram();
      },
      ::testing::ExitedWithCode(0), "VANTREL V1.0.*Restart if all die out\\? .*VANTREL V1.0.*Initial number of bugs: ");
}

// The end of input at a dialog: after a restart the line of the world that
// died out is left last, as Esc leaves it; the first dialog has no world to name.
TEST(RunDriverDeathTest, TheEndOfInputAfterARestartLeavesTheLineOfTheWorldThatRan) {
  const struct {
    const char* typed;
    const char* written;
  } cases[] = {
      {"100\n1\n1\n1\ny\n", "VANTREL V1.0.*Initial number of bugs: \nseed 8, answers 100 1 1 1 y\n$"},
      {"100\n1\n1\n1\n", "Restart if all die out\\? \n$"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    EXPECT_EXIT(
        {
          SetEndOfInputHook(nullptr);
          adapterSetting = kCga;
          seedIsFixed = true;
          fixedSeed = 8;
          std::FILE* in = std::tmpfile();
          std::fputs(c.typed, in);
          std::rewind(in);
          SetConsoleFiles(in, stderr);
          QuitAfterPolls(100000);
          RunProgram();
        },
        ::testing::ExitedWithCode(0), c.written);
  }
}

TEST(RunDriverDeathTest, GraphicsThatCannotStartEndWithExitCodeOne) {
  EXPECT_EXIT(RunWith(kNoAdapter, kAnswers), ::testing::ExitedWithCode(1), "no graphics adapter found");
}

}  // namespace
