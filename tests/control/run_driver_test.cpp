// The run driver: one tick and one keyboard look per pass, Esc, the statistics
// key, restarts and exit codes, on the headless platform.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "control/run_driver.h"
#include "control/timeline.h"
#include "core/globals.h"
#include "feed/feed_run.h"
#include "feed/panel_feed.h"
#include "control/world.h"
#include "lab/lab_report.h"
#include "lab/lab_run.h"
#include "platform/testing.h"
#include "platform/video.h"
#include "snapshot/snapshot.h"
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

// A fresh directory for one test, removed with whatever is left in it.
struct Scratch {
  std::string dir;
  Scratch() {
    char name[] = "/tmp/run-driver-test-XXXXXX";
    dir = mkdtemp(name);
  }
  ~Scratch() { std::system(("rm -rf '" + dir + "'").c_str()); }
};

// VANTREL_SAVE was checked at start; by the end its directory may be gone. The
// world not kept is no success: one line naming the setting, and exit code 1.
TEST(RunDriver, SaveAtTheEndDecidesTheExitCode) {
  const Scratch tmp;
  const std::string kept = tmp.dir + "/kept.world", lost = tmp.dir + "/gone/w.world";
  const struct {
    const std::string& path;
    int code;
    std::string said;
  } cases[] = {
      {kept, 0, ""},
      {lost, 1, "vantrel: VANTREL_SAVE: " + lost + ": cannot create a file beside it: No such file or directory\n"},
      {tmp.dir, 1, "vantrel: VANTREL_SAVE: " + tmp.dir + ": is a directory\n"},
  };
  for (const auto& c : cases) {
    saveSetting = c.path.c_str();
    QueueKey(27);
    testing::internal::CaptureStderr();
    const int code = RunWith(kVga, kAnswers);
    const std::string said = testing::internal::GetCapturedStderr();
    saveSetting = nullptr;
    EXPECT_EQ(code, c.code) << c.path;
    EXPECT_EQ(said, c.said) << c.path;
  }
  WorldParameters saved{};
  std::string message;
  ASSERT_TRUE(ReadSnapshot(kept, saved, message)) << message;
  EXPECT_EQ(saved.seed, 3u);
}

// A FIFO would hold the program before its window, waiting for a writer; the
// alarm turns such a wait into a failure here.
TEST(RunDriverDeathTest, FifoAsTheWorldFileEndsWithExitCodeOne) {
  const Scratch tmp;
  const std::string fifo = tmp.dir + "/fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  EXPECT_EXIT(
      {
        alarm(10);
        std::exit(RunProgram(fifo));
      },
      ::testing::ExitedWithCode(1), "^vantrel: " + fifo + ": not a regular file\n$");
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

// The world's state as the lab dumps it, at the tick the panel's feed counts.
std::string DumpNow() {
  std::FILE* file = std::tmpfile();
  WriteDump(file, WorldTick());
  std::rewind(file);
  std::string text;
  for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) text += static_cast<char>(c);
  std::fclose(file);
  return text;
}

std::string dumpAtPoll;

TEST(RunDriver, AWorldTheCallerStartedGoesOnFromItsTickAsTheStraightRun) {
  WorldParameters world = DefaultWorldParameters();
  world.seed = 5;
  world.adapter = kCga;
  ASSERT_TRUE(StartWorld(world));
  RunLabTicks(301, [](long long) {});
  StartPanelFeed(SnapshotRun{world.bugs, 301, 0});
  const std::string straight = DumpNow();

  ASSERT_TRUE(StartWorld(world));
  const SnapshotRun run = RunLabTicks(300, [](long long) {});
  // The first poll, after the program's first tick, takes the Esc.
  SetPollObserver([] { dumpAtPoll = DumpNow(); });
  QueueKey(27);
  ConsoleScript none("");
  const SnapshotRun at{world.bugs, run.tick, 0};
  StartTimeline(at);
  EXPECT_EQ(RunProgramFrom(at), 0);
  SetPollObserver(nullptr);
  EXPECT_EQ(dumpAtPoll, straight);
}

TEST(RunDriverDeathTest, AWorldThatDiedOutOnTheWayAsksTheDialog) {
  EXPECT_EXIT(
      {
        SetEndOfInputHook(nullptr);  // the dialog ends with the empty input
        std::FILE* in = std::tmpfile();
        SetConsoleFiles(in, stderr);
        // On this seed a hundred bugs starve in under 3000 ticks.
        WorldParameters world = DefaultWorldParameters();
        world.seed = 8;
        world.adapter = kCga;
        world.bugs = 100;
        world.standard = world.multiplier = world.rate = 1;
        world.restart = true;
        if (!StartWorld(world)) std::exit(3);
        SnapshotRun run{world.bugs};
        RunLabTicks(run, 5000, [](long long) {});
        if (population != 0) std::exit(4);
        QuitAfterPolls(100000);
        const SnapshotRun at = run;
        StartTimeline(at);
        RunProgramFrom(at);
      },
      ::testing::ExitedWithCode(0), "VANTREL V1.0.*Initial number of bugs: ");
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

namespace {

// What the polls saw, for the tests of the end below.
struct Seen {
  long polls = 0;
  bool asked = false, ended = false, heldWhileAsked = true;
  long askedAtPoll = 0;
};
Seen seen;

}  // namespace

// Esc with a live change kept in no file asks first: another key goes on, Esc
// again ends (and so does Enter). The change is made at the first poll.
TEST(RunDriver, EscAsksFirstWhenTheWorldHoldsALiveChangeKeptInNoFile) {
  const struct {
    std::uint8_t answer;  // the key after the first Esc
    long polls;           // polls to the end
  } cases[] = {{'c', 5}, {'\r', 3}, {27, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    seen = {};
    QueueKey('b');  // dropped: the CGA has no statistics page
    QueueKey(27);
    QueueKey(c.answer);
    if (c.answer == 'c') {
      QueueKey(27);
      QueueKey(27);
    }
    SetPollObserver([] {
      if (++seen.polls == 1) FeedChangeReplenishment(50, 10, 40);
      if (Feed().controls.askingToEnd) {
        seen.asked = true;
        seen.heldWhileAsked = seen.heldWhileAsked && Feed().controls.paused;
      }
    });
    const long before = PollCount();
    EXPECT_EQ(RunWith(kCga, kAnswers), 0);
    SetPollObserver(nullptr);
    EXPECT_EQ(PollCount() - before, c.polls);
    EXPECT_TRUE(seen.asked);
    EXPECT_TRUE(seen.heldWhileAsked);
  }
}

// A world with nothing a file would keep (its straight run) ends at the first Esc.
TEST(RunDriver, EscEndsAtOnceAWorldThatIsItsSeedAndAnswers) {
  QueueKey(27);
  const long before = PollCount();
  EXPECT_EQ(RunWith(kCga, kAnswers), 0);
  EXPECT_EQ(PollCount() - before, 1);
}

// The page's way: Esc leaves the world, held, until something else is asked.
TEST(RunDriver, ThePageKeepsItsWorldWhenEscEndsIt) {
  seen = {};
  KeepEndedWorlds(true);
  QueueKey(27);
  SetPollObserver([] {
    ++seen.polls;
    if (!Feed().controls.ended) return;
    if (!seen.ended) seen.askedAtPoll = seen.polls;
    seen.ended = true;
    // Held there for some polls, then the desktop's way again, and Esc.
    if (seen.polls == seen.askedAtPoll + 20) {
      KeepEndedWorlds(false);
      QueueKey(27);
    }
  });
  EXPECT_EQ(RunWith(kCga, kAnswers), 0);
  SetPollObserver(nullptr);
  KeepEndedWorlds(false);
  EXPECT_TRUE(seen.ended);
  EXPECT_EQ(seen.askedAtPoll, 2) << "ended by the first poll's Esc, seen at the next";
  EXPECT_EQ(seen.polls, seen.askedAtPoll + 20);
}
