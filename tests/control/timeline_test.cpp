// The run's timeline: the world taken back and forward exactly, the snapshots
// within their budget, the live changes that branch it and are made again on
// replay, and the line that repeats a run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "control/repeat_line.h"
#include "core/globals.h"
#include "feed/panel_feed.h"
#include "lab/lab_report.h"
#include "tests/support/driven_world.h"
#include "tests/support/world.h"

namespace {

// What makes the world: its dump (counters, every bug, the food and page 0's hash).
std::string Dump(long long tick) {
  char* text = nullptr;
  std::size_t size = 0;
  std::FILE* out = open_memstream(&text, &size);
  WriteDump(out, tick);
  std::fclose(out);
  std::string dump(text, size);
  std::free(text);
  return dump;
}

const FeedSample& Recent(int i) {
  const FeedRecent& r = Feed().recent;
  return r.samples[(r.first + i) % kRecentSize];
}

// ---------------------------------------------------------------- timeline

// Back to any tick, and forward again, the world is the straight run's.
TEST(Timeline, TheTimelineTakesTheWorldBackAndForwardExactly) {
  std::vector<std::string> straight;
  const std::vector<long long> ticks = {0, 1, 2000, 4095, 4096, 12345, 29999, 40000};
  {
    DrivenWorld w(Lively());
    std::size_t next = 0;
    for (long long t = 0; t <= 40000; ++t) {
      if (t > 0) w.Tick();
      if (next < ticks.size() && ticks[next] == t) straight.push_back(Dump(t)), ++next;
    }
  }
  DrivenWorld w(Lively());
  w.Ticks(40000);
  for (const std::size_t i : {3, 0, 5, 2, 7, 1, 6, 4}) {
    FeedGoToTick(ticks[i]);
    w.Answer();
    ASSERT_EQ(WorldTick(), ticks[i]);
    ASSERT_EQ(w.run.tick, static_cast<std::uint64_t>(ticks[i]));
    ASSERT_EQ(Dump(ticks[i]), straight[i]) << "at tick " << ticks[i];
    EXPECT_TRUE(Feed().controls.paused);
  }
  // Played on from tick 12345 past where it was: the straight run, sampled as before.
  FeedGoToTick(12345);
  w.Answer();
  FeedPause(false);
  const int samples = Feed().recent.count;
  w.Ticks(40000 - 12345);
  EXPECT_EQ(Dump(40000), straight[7]);
  EXPECT_EQ(Feed().recent.count, samples);  // ticks already sampled are not sampled twice
  w.Ticks(kRecentEvery);
  EXPECT_EQ(Recent(Feed().recent.count - 1).tick, 40000 + kRecentEvery);
  // Beyond the frontier and before the start are not ticks of the run.
  FeedGoToTick(1 << 30);
  w.Answer();
  EXPECT_EQ(WorldTick(), 40000 + kRecentEvery);
}

// The snapshots' schedule: within the budget whatever the run's length, the
// interval doubling as the slots fill, each kept tick on the grid.
TEST(Timeline, TheSnapshotsKeepToTheirBudgetByDoublingTheirInterval) {
  WorldParameters world = Lively();
  world.adapter = kCga;  // a small screen fills its slots soonest
  DrivenWorld w(world);
  const FeedTimeline& t = Feed().timeline;
  const std::int64_t first = t.snapshotEvery;
  EXPECT_EQ(t.snapshots, 1);
  w.Ticks(static_cast<int>(first * 3));
  EXPECT_EQ(t.snapshots, 4);
  const std::int64_t slots = std::min<std::int64_t>(256, t.bytesBudget / (t.bytesKept / t.snapshots));
  w.Ticks(static_cast<int>(first * (slots + 10)));
  RefreshFeed();
  EXPECT_EQ(t.snapshotEvery, 2 * first);
  EXPECT_LE(t.bytesKept, t.bytesBudget);
  EXPECT_LE(t.snapshots, slots);
  EXPECT_GT(t.snapshots, slots / 2);
  // A tick between two snapshots of the thinned grid is still reached exactly.
  const std::int64_t tick = 3 * first + 17;
  const std::string there = [&] {
    FeedGoToTick(tick);
    w.Answer();
    return Dump(tick);
  }();
  DrivenWorld again(world);
  again.Ticks(static_cast<int>(tick));
  EXPECT_EQ(Dump(tick), there);
}

// ---------------------------------------------------------------- live changes

// A change applies from the next tick as the lab's branch of a saved world
// does; replayed from before it, the timeline makes it again on its tick.
TEST(Timeline, ALiveChangeBranchesTheWorldAndIsMadeAgainOnReplay) {
  std::string branched;
  {
    DrivenWorld w(Lively());
    w.Ticks(5000);
    replenishRate = 40;  // the lab's --load --rate 40 of a world saved at tick 5000
    w.Ticks(3000);
    branched = Dump(8000);
  }
  DrivenWorld w(Lively());
  w.Ticks(5000);
  FeedChangeReplenishment(50, 10, 40);
  w.Answer();
  RefreshFeed();
  EXPECT_EQ(Feed().readout.rate, 40);
  EXPECT_EQ(Feed().timeline.changeCount, 1);
  EXPECT_TRUE(Feed().timeline.branched);
  w.Ticks(3000);
  EXPECT_EQ(Dump(8000), branched);
  EXPECT_NE(RepeatLine().find("changed live at tick 5000"), std::string::npos) << RepeatLine();
  // Back before the change: the old rate; forward through it: the branch again.
  FeedGoToTick(4000);
  w.Answer();
  RefreshFeed();
  EXPECT_EQ(Feed().readout.rate, 100);
  EXPECT_FALSE(Feed().timeline.branched) << "before the change the world is the straight run";
  FeedGoToTick(8000);
  w.Answer();
  EXPECT_EQ(Dump(8000), branched);
  // A change in the past starts a new branch there: what lay after it is forgotten.
  FeedGoToTick(6000);
  w.Answer();
  FeedChangeReplenishment(50, 10, 70);
  w.Answer();
  RefreshFeed();
  EXPECT_EQ(Feed().timeline.frontierTick, 6000);
  EXPECT_EQ(Feed().timeline.changeCount, 2);
  EXPECT_EQ(Recent(Feed().recent.count - 1).tick, 6000);
  EXPECT_EQ(Feed().run.fromTick + (Feed().run.count - 1) * Feed().run.width, 6000);
}

// A branch on a sample tick keeps that tick's sample, also where the recent
// stretch no longer reaches back to it: the recent chart, the export and the
// band rebuilt there hold it, and the samples go on from it every kRecentEvery.
TEST(Timeline, ABranchOnASampleTickKeepsItsSampleBeyondTheRecentStretch) {
  constexpr std::int64_t kBranch = 20100;  // inside a bucket of 400, long out of the recent stretch
  DrivenWorld w(Lively());
  std::vector<FeedSample> before;  // the samples of ticks kBranch - 100 and kBranch
  for (std::int64_t t = 1; t <= 150000; ++t) {
    w.Tick();
    if (t == kBranch - kRecentEvery || t == kBranch) before.push_back(Recent(Feed().recent.count - 1));
  }
  ASSERT_EQ(Feed().run.width, 400);
  ASSERT_GT(Recent(0).tick, kBranch);
  ASSERT_GT(before[1].population, 0);
  FeedGoToTick(kBranch);
  w.Answer();
  FeedChangeReplenishment(50, 10, 70);
  w.Answer();
  ASSERT_EQ(Feed().recent.count, 1);
  EXPECT_EQ(Recent(0).tick, kBranch);
  EXPECT_EQ(Recent(0).population, before[1].population);
  EXPECT_EQ(Recent(0).food, before[1].food);
  w.Ticks(300);
  ASSERT_EQ(Feed().recent.count, 4);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Recent(i).tick, kBranch + i * kRecentEvery) << i;
  // The bucket of ticks 20,000 to 20,399 (the one before 20,400's): its first
  // sample, the branch's, and the new branch's next two.
  const FeedRun& r = Feed().run;
  ASSERT_EQ(r.fromTick + (r.count - 2) * r.width, 20000);
  const FeedBucket& b = r.buckets[r.count - 2];
  EXPECT_EQ(b.first.tick, 20000);
  int low = b.first.population, high = b.first.population, foodLow = b.first.food, foodHigh = b.first.food;
  for (int i = 0; i < 3; ++i) {
    low = std::min(low, Recent(i).population), high = std::max(high, Recent(i).population);
    foodLow = std::min(foodLow, Recent(i).food), foodHigh = std::max(foodHigh, Recent(i).food);
  }
  EXPECT_EQ(b.populationLow, low);
  EXPECT_EQ(b.populationHigh, high);
  EXPECT_EQ(b.foodLow, foodLow);
  EXPECT_EQ(b.foodHigh, foodHigh);
}

// A branch holds at most 64 live changes: one more is refused, and the
// refusal keeps the run as it was, its frontier and its history too.
TEST(Timeline, AChangeRefusedForWantOfRoomKeepsTheRunAsItWas) {
  DrivenWorld w(Lively());
  for (int i = 1; i <= kMostChanges; ++i) {
    w.Tick();
    FeedChangeReplenishment(50, 10, static_cast<std::int16_t>(100 - i));
    w.Answer();
  }
  w.Ticks(300 - kMostChanges);
  FeedGoToTick(200);
  w.Answer();
  const int samples = Feed().recent.count;
  FeedChangeReplenishment(50, 10, 5);
  w.Answer();
  RefreshFeed();
  EXPECT_TRUE(Feed().said.failed);
  EXPECT_STREQ(Feed().said.text, "not changed: a branch holds at most 64 live changes");
  EXPECT_EQ(Feed().timeline.frontierTick, 300);
  EXPECT_EQ(Feed().timeline.changeCount, kMostChanges);
  EXPECT_EQ(Feed().recent.count, samples);
  EXPECT_EQ(WorldParametersInForce(w.run.initialBugs).rate, 100 - kMostChanges);
  FeedGoToTick(300);
  w.Answer();
  EXPECT_EQ(w.run.tick, 300u);
}

// The line gives the answers in the dialog's order, and only those asked.
TEST(Timeline, TheRepeatLineGivesTheSeedAndTheAnswersAsTyped) {
  WorldParameters world = TestWorld(kVga, 4294967295u, 10);
  world.standard = 50;
  world.multiplier = 10;
  world.rate = 100;
  world.restart = false;
  world.newCount = 20;
  {
    DrivenWorld w(world);
    EXPECT_EQ(RepeatLine(), "seed 4294967295, answers 10 50 10 100 n 20");
  }
  world.restart = true;
  DrivenWorld w(world);
  EXPECT_EQ(RepeatLine(), "seed 4294967295, answers 10 50 10 100 y");
}

}  // namespace
