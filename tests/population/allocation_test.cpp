// The running world allocates nothing: this file replaces the global allocation
// functions of the whole test binary with ones that count while a measured loop runs.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "control/advance_run.h"
#include "control/run_requests.h"
#include "control/timeline.h"
#include "lineage/lineage.h"
#include "control/world.h"
#include "core/globals.h"
#include "feed/feed_run.h"
#include "feed/panel_feed.h"
#include "platform/video.h"
#include "population/drawing.h"
#include "population/lineage_record.h"
#include "population/tick.h"
#include "tests/support/world.h"

namespace {

std::atomic<bool> counting{false};
std::atomic<long> allocations{0};

void* Allocate(std::size_t size) {
  if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size == 0 ? 1 : size);
}

void* AllocateAligned(std::size_t size, std::align_val_t align) {
  if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
  const auto a = static_cast<std::size_t>(align);
  return std::aligned_alloc(a, size == 0 ? a : (size + a - 1) / a * a);
}

}  // namespace

// The replacements below are a matched set over malloc and free; optimised,
// a compiler that sees the standard operator new inlined into a free can take
// it for a mismatch.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
  if (void* p = Allocate(size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new(std::size_t size, std::align_val_t align) {
  if (void* p = AllocateAligned(size, align)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t align) { return operator new(size, align); }
void* operator new(std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
  return AllocateAligned(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
  return AllocateAligned(size, align);
}

void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }

namespace {

struct Activity {
  long ticks = 0;
  int highestPopulation = 0;
  int highestGeneration = 0;
};

// Runs ticks while counting allocations; the loop itself keeps only plain numbers.
long CountAllocationsOverTicks(long ticks, Activity& activity) {
  allocations = 0;
  counting = true;
  for (long t = 0; t < ticks; ++t) {
    SimulationTick(bugs, population, maxX, maxY);
    if (population > activity.highestPopulation) activity.highestPopulation = population;
    if (currentGeneration > activity.highestGeneration) activity.highestGeneration = currentGeneration;
    ++activity.ticks;
  }
  counting = false;
  return allocations;
}

TEST(Allocation, TheCounterSeesAnAllocation) {
  // Guards the measurement itself: an allocation in the loop would be counted.
  allocations = 0;
  counting = true;
  ::operator delete(::operator new(16));
  counting = false;
  EXPECT_EQ(allocations, 1);
}

TEST(Allocation, AGrowingWorldAllocatesNothing) {
  WorldParameters world = TestWorld(kVga, 5, 20);
  world.rate = 100;
  ASSERT_TRUE(StartWorld(world));
  Activity activity;
  EXPECT_EQ(CountAllocationsOverTicks(4000, activity), 0);
  // The run was lively: the table filled up through many generations.
  EXPECT_EQ(activity.highestPopulation, 100);
  EXPECT_GT(activity.highestGeneration, 2);
}

TEST(Allocation, AStarvingWorldThatRefillsItselfAllocatesNothing) {
  WorldParameters world = TestWorld(kCga, 6, 100);
  world.standard = 1;
  world.multiplier = 1;
  world.rate = 1;
  ASSERT_TRUE(StartWorld(world));
  Activity activity;
  EXPECT_EQ(CountAllocationsOverTicks(6000, activity), 0);
  EXPECT_GT(extinctions, 0);  // the sweep emptied and refilled the table
}

// The lineage observed as a panel drives it, tick by tick, through fissions,
// deaths and a refill: its record, phylogeny, clades, history and census.
TEST(Allocation, TheObservedLineageAllocatesNothingWhileTheWorldRuns) {
  WorldParameters world = TestWorld(kVga, 3, 20);
  world.standard = 50;
  world.multiplier = 10;
  world.rate = 100;
  ObserveLineage(true, 0);
  ASSERT_TRUE(StartWorld(world));
  allocations = 0;
  counting = true;
  for (int t = 1; t <= 40000; ++t) {
    SimulationTick(bugs, population, maxX, maxY);
    NoteLineageTick(t);
    // Every bug dies at once, and the sweep refills the table.
    if (t == 30000)
      for (int slot = 1; slot <= population; ++slot) bugs[slot].energy = -1;
  }
  counting = false;
  EXPECT_EQ(allocations, 0);
  EXPECT_GT(Lineage().clades.shown, 0);
  EXPECT_EQ(extinctions, 1);
  ObserveLineage(false, 0);
}

// The panel's feed as the run drives it: its samples, the timeline's
// snapshots, an inspected bug, a live change and jumps along the timeline.
TEST(Allocation, ThePanelsFeedAllocatesNothingWhileTheWorldRuns) {
  WorldParameters world = TestWorld(kVga, 3, 20);
  world.rate = 100;
  ASSERT_TRUE(StartWorld(world));
  SnapshotRun run{world.bugs, 0, 0};
  StartTimeline(run);
  ASSERT_TRUE(FeedInspectAt(bugs[1].x, bugs[1].y));
  std::string message;  // said only by a new world that cannot start
  allocations = 0;
  counting = true;
  for (int t = 1; t <= 30000; ++t) {
    AdvanceRun(run);
    TimelineTick(run);
    if (t % 1000 == 0) RefreshFeed();
    if (t == 12000) FeedChangeReplenishment(50, 10, 60);
    if (t == 20000) FeedGoToTick(9000);
    if (t == 25000) FeedGoToTick(20000);
    CarryOutRequests(run, TakeFeedRequests(), message);
    while (WorldHeld()) FeedPause(false);
  }
  counting = false;
  EXPECT_EQ(allocations, 0);
  EXPECT_GT(Feed().timeline.snapshots, 1);
  EXPECT_EQ(Feed().timeline.changeCount, 1);
}

}  // namespace
