// Whether a world is the straight run of its seed and answers: the rule a
// change of settings follows, the files the lab writes of a branch and of a
// branch that changed nothing, the panel's live changes along the timeline,
// and the line the program leaves for a world loaded from a branched file.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "control/world.h"
#include "core/globals.h"
#include "control/repeat_line.h"
#include "feed/panel_feed.h"
#include "snapshot/snapshot.h"
#include "snapshot/snapshot_format.h"
#include "tests/lab/run_lab.h"
#include "tests/support/driven_world.h"
#include "tests/support/world.h"

namespace {

WorldParameters Answers(std::int16_t standard, std::int16_t multiplier, std::int16_t rate, bool restart,
                        std::int16_t newCount) {
  WorldParameters w = TestWorld(kCga, 5, 20);
  w.standard = standard;
  w.multiplier = multiplier;
  w.rate = rate;
  w.restart = restart;
  w.newCount = newCount;
  return w;
}

// The settings in force become `after` at `tick`, from what was in force.
void Change(SnapshotRun& run, std::uint64_t tick, const WorldParameters& after) {
  const WorldParameters before = WorldParametersInForce(run.initialBugs);
  TakeWorldParameters(after);
  run.tick = tick;
  NoteSettingsChanged(run, before);
}

}  // namespace

TEST(SnapshotOrigin, AChangeOfWhatATickReadsBranchesTheWorldThere) {
  const WorldParameters answers = Answers(50, 10, 100, false, 20);
  TakeWorldParameters(answers);
  SnapshotRun run{20, 0, 0};
  Change(run, 300, Answers(50, 10, 100, false, 20));
  EXPECT_FALSE(run.origin.branched) << "nothing changed";
  Change(run, 400, Answers(50, 3, 100, false, 20));
  ASSERT_TRUE(run.origin.branched);
  EXPECT_EQ(run.origin.tick, 400u);
  EXPECT_EQ(run.origin.multiplier, 10);
  EXPECT_EQ(run.origin.newCount, 20);
  // Later changes keep where it first left, and the answers it left.
  Change(run, 500, Answers(60, 4, 90, true, 20));
  EXPECT_EQ(run.origin.tick, 400u);
  EXPECT_EQ(run.origin.multiplier, 10);
  // Back on its answers after ticks that ran on others: still branched.
  Change(run, 600, answers);
  EXPECT_TRUE(run.origin.branched);
}

TEST(SnapshotOrigin, AChangeUndoneBeforeATickRanLeavesTheStraightRun) {
  const WorldParameters answers = Answers(50, 10, 100, false, 20);
  TakeWorldParameters(answers);
  SnapshotRun run{20, 0, 0};
  Change(run, 400, Answers(70, 10, 100, false, 20));
  Change(run, 400, Answers(70, 10, 40, false, 20));
  Change(run, 400, answers);
  EXPECT_FALSE(run.origin.branched);
}

// The number of new bugs is read only without a restart.
TEST(SnapshotOrigin, TheNewBugsOfAWorldThatRestartsAreNoChange) {
  TakeWorldParameters(Answers(50, 10, 100, true, 20));
  SnapshotRun run{20, 0, 0};
  Change(run, 10, Answers(50, 10, 100, true, 35));
  EXPECT_FALSE(run.origin.branched);
  Change(run, 20, Answers(50, 10, 100, false, 35));
  EXPECT_TRUE(run.origin.branched);
  EXPECT_TRUE(run.origin.restart);
}

namespace {

struct Scratch {
  std::string dir;
  Scratch() {
    char name[] = "/tmp/origin-test-XXXXXX";
    dir = mkdtemp(name);
  }
  ~Scratch() { std::system(("rm -rf '" + dir + "'").c_str()); }
  std::string operator/(const std::string& name) const { return dir + "/" + name; }
};

const std::string kWorld = "--seed 5 --adapter cga --bugs 20 --standard 40 --multiplier 10 --rate 60 --new 20";

std::uint64_t Field(const std::string& bytes, std::size_t at, int width) {
  std::uint64_t value = 0;
  for (int i = width - 1; i >= 0; --i) value = value << 8 | static_cast<std::uint8_t>(bytes[at + i]);
  return value;
}

// The origin of a version 2 file: the tick, then the answers from `at`.
std::uint64_t OriginTick(const std::string& bytes) {
  return Field(bytes, bytes.size() - kSnapshotCrcBytes - kSnapshotOriginBytes, 8);
}

}  // namespace

// Saved from a branch, the world says so and where; resumed and saved again,
// and even taken back to its answers, it keeps saying so.
TEST(SnapshotOrigin, TheLabsBranchIsKeptInItsFiles) {
  const Scratch tmp;
  ASSERT_EQ(RunLab(kWorld + " --ticks 500 --save " + tmp / "day1").status, 0);
  ASSERT_EQ(RunLab("--load " + tmp / "day1" + " --multiplier 3 --ticks 200 --save " + tmp / "b").status, 0);
  const std::string branched = ReadWholeFile(tmp / "b");
  ASSERT_EQ(branched[8], 2);
  EXPECT_EQ(OriginTick(branched), 500u);
  EXPECT_EQ(Field(branched, branched.size() - 4 - 17 + 10, 2), 10u) << "the multiplier it was started with";
  ASSERT_EQ(RunLab("--load " + tmp / "b" + " --ticks 100 --save " + tmp / "c").status, 0);
  const std::string onward = ReadWholeFile(tmp / "c");
  EXPECT_EQ(onward[8], 2);
  EXPECT_EQ(OriginTick(onward), 500u);
  ASSERT_EQ(RunLab("--load " + tmp / "c" + " --multiplier 10 --ticks 100 --save " + tmp / "d").status, 0);
  EXPECT_EQ(OriginTick(ReadWholeFile(tmp / "d")), 500u);
}

// A branch that changes nothing a tick reads, or is undone before a tick ran
// on it, leaves the straight run: its files are the straight run's, byte for byte.
TEST(SnapshotOrigin, ABranchThatChangesNothingKeepsTheStraightRunsFile) {
  const Scratch tmp;
  ASSERT_EQ(RunLab(kWorld + " --ticks 500 --save " + tmp / "day1").status, 0);
  ASSERT_EQ(RunLab(kWorld + " --ticks 800 --save " + tmp / "straight").status, 0);
  const std::string straight = ReadWholeFile(tmp / "straight");
  ASSERT_EQ(straight[8], 1);
  ASSERT_EQ(RunLab("--load " + tmp / "day1" + " --standard 40 --rate 60 --new 20 --ticks 300 --save " + tmp / "same")
                .status,
            0);
  EXPECT_TRUE(ReadWholeFile(tmp / "same") == straight);
  ASSERT_EQ(RunLab("--load " + tmp / "day1" + " --rate 30 --ticks 0 --save " + tmp / "b0").status, 0);
  EXPECT_EQ(OriginTick(ReadWholeFile(tmp / "b0")), 500u) << "branched, though no tick ran on it yet";
  ASSERT_EQ(RunLab("--load " + tmp / "b0" + " --rate 60 --ticks 300 --save " + tmp / "undone").status, 0);
  EXPECT_TRUE(ReadWholeFile(tmp / "undone") == straight);
}

namespace {

std::vector<std::uint8_t> FileOf(const SnapshotRun& run) {
  const std::uint8_t* bytes = nullptr;
  const std::size_t size = EncodeRunningWorld(run, bytes);
  return {bytes, bytes + size};
}

}  // namespace

// The panel's live change branches the world at its tick; taken back along
// the timeline before it, the world is the straight run's again, and its file too.
TEST(SnapshotOrigin, TheTimelineKeepsTheBranchOnlyAfterTheLiveChange) {
  const WorldParameters answers = Answers(40, 10, 60, false, 20);
  std::vector<std::uint8_t> straight;
  {
    DrivenWorld w(answers);
    w.Ticks(200);
    straight = FileOf(w.run);
  }
  DrivenWorld w(answers);
  w.Ticks(300);
  FeedChangeReplenishment(40, 10, 30);
  w.Answer();
  w.Ticks(100);
  std::vector<std::uint8_t> file = FileOf(w.run);
  ASSERT_EQ(file[8], 2);
  EXPECT_EQ(OriginTick(std::string(file.begin(), file.end())), 300u);
  FeedGoToTick(200);
  w.Answer();
  EXPECT_TRUE(FileOf(w.run) == straight);
  FeedGoToTick(350);
  w.Answer();
  file = FileOf(w.run);
  ASSERT_EQ(file[8], 2);
  EXPECT_EQ(OriginTick(std::string(file.begin(), file.end())), 300u);
}

// Loaded from a branched file, the world's line gives the answers it was
// started with, where it left them, and what it was loaded with.
TEST(SnapshotOrigin, TheLineOfAWorldFromABranchedFileSaysWhereItBranched) {
  DrivenWorld w(Answers(40, 10, 60, false, 20));
  w.Ticks(300);
  FeedChangeReplenishment(40, 3, 60);
  w.Answer();
  w.Ticks(200);
  const std::vector<std::uint8_t> file = FileOf(w.run);
  WorldParameters saved{};
  SnapshotRun loaded;
  std::string message;
  ASSERT_TRUE(ReadSnapshotBytes(file.data(), file.size(), "b.world", saved, message)) << message;
  ASSERT_TRUE(InstallSnapshot(SnapshotBranch{}, loaded, message)) << message;
  StartTimeline(loaded);
  EXPECT_EQ(RepeatLine(),
            "seed 5, answers 20 40 10 60 n 20; branched at tick 300 (loaded at tick 500 with answers 20 40 3 60 n 20), "
            "so these answers alone do not repeat it");
  FeedChangeReplenishment(40, 3, 90);
  ASSERT_TRUE(CarryOutRequests(loaded, TakeFeedRequests(), message)) << message;
  EXPECT_EQ(RepeatLine(),
            "seed 5, answers 20 40 10 60 n 20; branched at tick 300 (loaded at tick 500 with answers 20 40 3 60 n 20); "
            "changed live at tick 500 (standard 40, multiplier 3, rate 90), so these answers alone do not repeat it");
}
