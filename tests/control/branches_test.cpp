// The timeline's branches: a live change at an earlier tick keeps what lay
// after it as a branch of its own; the world goes from branch to branch
// exactly, as the lab's runs of a saved world with other flags; Undo goes back
// to the branch a change left; room is made, or refused, as said beforehand;
// the charts overlay the branch left; and a run to a tick.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "control/timeline.h"
#include "core/globals.h"
#include "feed/panel_feed.h"
#include "lab/lab_report.h"
#include "platform/testing.h"
#include "snapshot/snapshot.h"
#include "tests/lab/run_lab.h"
#include "tests/support/driven_world.h"
#include "tests/support/world.h"

namespace {

// The world as the lab's --dump prints it, and as its world file holds it.
std::string Dump(const SnapshotRun& run) {
  char* text = nullptr;
  std::size_t size = 0;
  std::FILE* out = open_memstream(&text, &size);
  WriteDump(out, static_cast<long long>(run.tick));
  std::fclose(out);
  std::string dump(text, size);
  std::free(text);
  return dump;
}

std::string FileOf(const SnapshotRun& run) {
  const std::uint8_t* bytes = nullptr;
  const std::size_t size = EncodeRunningWorld(run, bytes);
  return std::string(reinterpret_cast<const char*>(bytes), size);
}

struct Scratch {
  std::string dir;
  Scratch() {
    char name[] = "/tmp/branches-test-XXXXXX";
    dir = mkdtemp(name);
  }
  ~Scratch() { std::system(("rm -rf '" + dir + "'").c_str()); }
  std::string operator/(const std::string& name) const { return dir + "/" + name; }
};

const std::string kLively = "--seed 3 --adapter vga --bugs 20 --standard 50 --multiplier 10 --rate 100 --new 20";

const FeedBranch* BranchNamed(std::int32_t id) {
  const FeedBranches& b = Feed().branches;
  for (int i = 0; i < b.count; ++i)
    if (b.branches[i].id == id) return &b.branches[i];
  return nullptr;
}

// The world on one branch, then on another, and back, each time the lab's
// world of its flags at that tick, file and dump byte for byte: the straight
// run, and the run of the world saved at tick 5000 with --rate 40.
TEST(Branches, TwoBranchesSwitchedBackAndForthAreTheLabsBranchesByteForByte) {
  const Scratch tmp;
  ASSERT_EQ(RunLab(kLively + " --ticks 5000 --save " + tmp / "day5000").status, 0);
  const auto lab = [&](const std::string& args, const std::string& file) {
    const LabOutput out = RunLab(args + " --dump --save " + tmp / file);
    EXPECT_EQ(out.status, 0) << out.text;
    return std::pair<std::string, std::string>(out.text, ReadWholeFile(tmp / file));
  };
  const auto straight = lab(kLively + " --ticks 9000", "straight");
  const auto rate40 = lab("--load " + tmp / "day5000" + " --rate 40 --ticks 4000", "rate40");
  const auto rate40on = lab("--load " + tmp / "day5000" + " --rate 40 --ticks 6000", "rate40on");

  DrivenWorld w(Lively());
  w.Ticks(8000);
  FeedGoToTick(5000);
  w.Answer();
  FeedChangeReplenishment(50, 10, 40);
  w.Answer();
  const FeedBranches& b = Feed().branches;
  ASSERT_EQ(b.count, 2);
  EXPECT_EQ(b.current, 2);
  EXPECT_EQ(b.branches[1].parent, 1);
  EXPECT_EQ(b.branches[1].fromTick, 5000);
  EXPECT_EQ(b.branches[1].rate, 40);
  EXPECT_EQ(b.branches[0].frontierTick, 8000) << "the first branch keeps what lay after tick 5000";
  EXPECT_STREQ(Feed().said.text, "from tick 5001: standard 50, multiplier 10, rate 40%, a new branch 2");
  FeedPause(false);
  w.Ticks(4000);

  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    FeedSwitchBranch(1);
    w.Answer();
    if (round == 0) {
      ASSERT_EQ(w.run.tick, 5000u) << "the first branch stood at tick 5000 when it was left";
      w.Ticks(4000);
    }
    ASSERT_EQ(w.run.tick, 9000u);
    EXPECT_EQ(Feed().branches.current, 1);
    EXPECT_FALSE(Feed().timeline.branched);
    EXPECT_EQ(Dump(w.run), straight.first);
    EXPECT_TRUE(FileOf(w.run) == straight.second);
    FeedSwitchBranch(2);
    w.Answer();
    ASSERT_EQ(w.run.tick, 9000u);
    EXPECT_TRUE(Feed().timeline.branched);
    EXPECT_EQ(Dump(w.run), rate40.first);
    EXPECT_TRUE(FileOf(w.run) == rate40.second);
  }
  // Each branch goes on from where it stands as its own run.
  FeedPause(false);
  w.Ticks(2000);
  EXPECT_EQ(Dump(w.run), rate40on.first);
  EXPECT_TRUE(FileOf(w.run) == rate40on.second);
  // Back along the second branch to before it left the first: the straight run's world there.
  FeedGoToTick(3000);
  w.Answer();
  EXPECT_EQ(Feed().branches.current, 2);
  EXPECT_FALSE(Feed().timeline.branched);
  const LabOutput at3000 = RunLab(kLively + " --ticks 3000 --dump");
  EXPECT_EQ(Dump(w.run), at3000.text);
}

// The history goes with its branch: each keeps its own recent stretch and
// whole run, and the charts overlay the branch left on the same axes.
TEST(Branches, EachBranchKeepsItsHistoryAndTheChartsOverlayTheOneLeft) {
  DrivenWorld w(Lively());
  w.Ticks(20000);
  const FeedRun firstRun = Feed().run;
  const int firstRecent = Feed().recent.count;
  FeedGoToTick(10000);
  w.Answer();
  FeedChangeReplenishment(50, 10, 30);
  w.Answer();
  EXPECT_EQ(Feed().branches.overlay, 1);
  EXPECT_EQ(Feed().overlay.branch, 1);
  ASSERT_EQ(Feed().overlay.run.count, firstRun.count);
  for (int i = 0; i < firstRun.count; ++i)
    ASSERT_EQ(Feed().overlay.run.buckets[i].populationHigh, firstRun.buckets[i].populationHigh) << i;
  EXPECT_EQ(Feed().overlay.recent.count, firstRecent);
  EXPECT_EQ(Feed().recent.samples[(Feed().recent.first + Feed().recent.count - 1) % kRecentSize].tick, 10000);
  FeedPause(false);
  w.Ticks(5000);
  const FeedRun secondRun = Feed().run;
  // Switched, the overlay is the branch left: the second's history now.
  FeedSwitchBranch(1);
  w.Answer();
  EXPECT_EQ(Feed().overlay.branch, 2);
  EXPECT_EQ(Feed().run.count, firstRun.count);
  EXPECT_EQ(Feed().overlay.run.count, secondRun.count);
  EXPECT_EQ(Feed().overlay.run.buckets[secondRun.count - 1].first.tick,
            secondRun.buckets[secondRun.count - 1].first.tick);
  // No overlay, when asked for none.
  FeedOverlayBranch(0);
  w.Answer();
  EXPECT_EQ(Feed().overlay.branch, 0);
  EXPECT_EQ(Feed().branches.overlay, 0) << "the held world's list, as the box was set";
  EXPECT_EQ(Feed().overlay.run.count, 0);
  // A tick sampled on a branch is not sampled twice when the world plays it again.
  const int samples = Feed().recent.count;
  FeedGoToTick(15000);
  w.Answer();
  FeedPause(false);
  w.Ticks(5000);
  EXPECT_EQ(Feed().recent.count, samples);
}

// Undo after a change at an earlier tick: back on the branch it left, at its
// tick; the new branch stays. After one that went on from its branch's end:
// the world at its tick without it, what came after it a branch of its own.
TEST(Branches, UndoGoesBackToTheBranchTheLastChangeLeft) {
  std::string straightAt7000, changedAt9000;
  {
    DrivenWorld s(Lively());
    s.Ticks(7000);
    straightAt7000 = Dump(s.run);
    replenishRate = 60;
    s.Ticks(2000);
    changedAt9000 = Dump(s.run);
  }
  DrivenWorld w(Lively());
  EXPECT_FALSE(Feed().branches.canUndo) << "nothing to undo";
  w.Ticks(7000);
  FeedChangeReplenishment(50, 10, 60);  // at the frontier: the branch goes on with it
  w.Answer();
  EXPECT_EQ(Feed().branches.count, 1);
  EXPECT_TRUE(Feed().branches.canUndo);
  EXPECT_EQ(Feed().branches.undoTo, 1);
  EXPECT_EQ(Feed().branches.undoTick, 7000);
  w.Ticks(2000);
  EXPECT_EQ(Dump(w.run), changedAt9000);
  FeedUndo();
  w.Answer();
  EXPECT_EQ(w.run.tick, 7000u);
  EXPECT_EQ(Dump(w.run), straightAt7000);
  EXPECT_EQ(WorldParametersInForce(w.run.initialBugs).rate, 100);
  EXPECT_EQ(Feed().timeline.changeCount, 0);
  EXPECT_EQ(Feed().timeline.frontierTick, 7000);
  ASSERT_EQ(Feed().branches.count, 2);
  EXPECT_EQ(Feed().branches.branches[1].fromTick, 7000);
  EXPECT_EQ(Feed().branches.branches[1].rate, 60);
  EXPECT_EQ(Feed().branches.branches[1].frontierTick, 9000);
  EXPECT_EQ(Feed().overlay.branch, 2) << "what came after the change, beside the world";
  EXPECT_FALSE(Feed().branches.canUndo);
  FeedSwitchBranch(2);
  w.Answer();
  EXPECT_EQ(w.run.tick, 9000u);
  EXPECT_EQ(Dump(w.run), changedAt9000);

  // A change at an earlier tick, undone: back on the branch it left.
  FeedGoToTick(8000);
  w.Answer();
  FeedChangeReplenishment(50, 10, 20);
  w.Answer();
  EXPECT_EQ(Feed().branches.current, 3);
  FeedPause(false);
  w.Ticks(300);
  FeedUndo();
  w.Answer();
  EXPECT_EQ(Feed().branches.current, 2);
  EXPECT_EQ(w.run.tick, 8000u);
  EXPECT_EQ(Feed().branches.count, 3);
  EXPECT_EQ(BranchNamed(3)->frontierTick, 8300);
  EXPECT_EQ(WorldParametersInForce(w.run.initialBugs).rate, 60);
}

// A new branch takes a free place, or the least lately used branch that no
// other goes on from, as the feed says beforehand; with none that can go, the
// change is refused and the world is as it was.
TEST(Branches, ANewBranchDropsOnlyWhatTheFeedSaidItWouldOrIsRefused) {
  DrivenWorld w(Lively());
  w.Ticks(kMostBranches * 1000 + 1000);
  // Branches side by side from the first, each from its own tick.
  for (int i = 1; i < kMostBranches; ++i) {
    EXPECT_EQ(Feed().branches.dropsNext, 0);
    FeedSwitchBranch(1);
    w.Answer();
    FeedGoToTick(i * 1000);
    w.Answer();
    FeedChangeReplenishment(50, 10, static_cast<std::int16_t>(100 - i));
    w.Answer();
  }
  ASSERT_EQ(Feed().branches.count, kMostBranches);
  FeedSwitchBranch(1);
  w.Answer();
  // Branch 2 was used least lately, and nothing goes on from it.
  EXPECT_EQ(Feed().branches.dropsNext, 2);
  FeedGoToTick(500);
  w.Answer();
  FeedChangeReplenishment(50, 10, 5);
  w.Answer();
  EXPECT_EQ(Feed().branches.count, kMostBranches);
  EXPECT_EQ(BranchNamed(2), nullptr);
  EXPECT_NE(std::string(Feed().said.text).find("(branch 2 dropped to make room)"), std::string::npos)
      << Feed().said.text;
  // A chain of branches, each from the last: the world's own goes through every one.
  DrivenWorld chain(Lively());
  for (int i = 1; i < kMostBranches; ++i) {
    chain.Ticks(1000);
    FeedGoToTick(static_cast<std::int64_t>(chain.run.tick) - 500);
    chain.Answer();
    FeedChangeReplenishment(50, 10, static_cast<std::int16_t>(100 - i));
    chain.Answer();
    FeedPause(false);
  }
  chain.Ticks(1000);
  EXPECT_TRUE(Feed().branches.full);
  const std::string before = Dump(chain.run);
  FeedGoToTick(static_cast<std::int64_t>(chain.run.tick) - 10);
  chain.Answer();
  const std::int64_t at = static_cast<std::int64_t>(chain.run.tick);
  FeedChangeReplenishment(50, 10, 1);
  chain.Answer();
  EXPECT_TRUE(Feed().said.failed);
  EXPECT_EQ(Feed().branches.count, kMostBranches);
  EXPECT_EQ(static_cast<std::int64_t>(chain.run.tick), at);
  EXPECT_EQ(Feed().timeline.frontierTick, at + 10);
  FeedGoToTick(at + 10);
  chain.Answer();
  EXPECT_EQ(Dump(chain.run), before);
}

// Run to tick N: exactly there, the history and snapshots on the way as if it
// had been watched; a tick passed already is gone back to; a key stops it.
TEST(Branches, RunToATickGetsThereExactlyWithItsHistory) {
  const LabOutput lab = RunLab(kLively + " --ticks 30000 --dump");
  DrivenWorld w(Lively());
  FeedRunToTick(30000);
  w.Answer();
  EXPECT_EQ(w.run.tick, 30000u);
  EXPECT_TRUE(Feed().controls.paused);
  EXPECT_EQ(Feed().controls.runningTo, 0);
  EXPECT_EQ(Dump(w.run), lab.text);
  const FeedRecent& r = Feed().recent;
  EXPECT_EQ(r.count, 301);
  EXPECT_EQ(r.samples[(r.first + r.count - 1) % kRecentSize].tick, 30000);
  EXPECT_EQ(Feed().run.fromTick, 0);
  EXPECT_GE(Feed().timeline.snapshots, 8);
  FeedRunToTick(12345);
  w.Answer();
  EXPECT_EQ(w.run.tick, 12345u);
  EXPECT_EQ(Feed().timeline.frontierTick, 30000);
  // A key waiting stops the run at its next look, well before its end.
  QueueKey('a');
  FeedRunToTick(5'000'000);
  w.Answer();
  EXPECT_LT(w.run.tick, 5'000'000u);
  EXPECT_TRUE(Feed().controls.paused);
  EXPECT_NE(std::string(Feed().said.text).find("stopped on the way"), std::string::npos) << Feed().said.text;
}

// Saved, a branch holds nothing that ending would drop; changed, it does.
TEST(Branches, WhatNoFileKeepsIsKnown) {
  const Scratch tmp;
  DrivenWorld w(Lively());
  w.Ticks(2000);
  EXPECT_FALSE(TimelineHoldsUnsaved(false)) << "a straight run is its seed and answers";
  FeedChangeReplenishment(50, 10, 70);
  w.Answer();
  EXPECT_TRUE(TimelineHoldsUnsaved(false));
  EXPECT_FALSE(TimelineHoldsUnsaved(true)) << "an end that keeps the world's own branch drops nothing";
  EXPECT_TRUE(Feed().branches.unsaved);
  ASSERT_EQ(chdir(tmp.dir.c_str()), 0);
  FeedSaveWorld();
  w.Answer();
  EXPECT_FALSE(TimelineHoldsUnsaved(false));
  EXPECT_FALSE(Feed().branches.unsaved);
}

}  // namespace
