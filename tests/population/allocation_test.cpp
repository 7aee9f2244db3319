// The running world allocates nothing: this file replaces the global allocation
// functions of the whole test binary with ones that count while a measured loop runs.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "control/control.h"
#include "population/population.h"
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
  long extinctions = 0;  // ticks whose sweep emptied and refilled the table
  int highestPopulation = 0;
  int highestGeneration = 0;
};

// Runs ticks while counting allocations; the loop itself keeps only plain numbers.
long CountAllocationsOverTicks(long ticks, Activity& activity) {
  allocations = 0;
  counting = true;
  for (long t = 0; t < ticks; ++t) {
    bool allDying = population > 0;
    for (int i = 1; i <= population; ++i) allDying = allDying && bugs[i].energy < 0;
    SimulationTick(bugs, population, maxX, maxY);
    activity.extinctions += allDying;
    if (population > activity.highestPopulation) activity.highestPopulation = population;
    if (currentGeneration > activity.highestGeneration) activity.highestGeneration = currentGeneration;
    ++activity.ticks;
  }
  counting = false;
  return allocations;
}

void StartWorld(std::int16_t driver, std::uint32_t seed, int bugCount) {
  EnterWorld(driver, seed);
  restartIfAllDie = false;
  newCreatureCount = 30;
  population = static_cast<std::uint8_t>(bugCount);
  PopulateWorld();
  DrawAllBugs(bugs, population);
  ResetCounters();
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
  StartWorld(kVga, 5, 20);
  replenishStandard = 50;
  replenishMultiplier = 10;
  replenishRate = 100;
  Activity activity;
  EXPECT_EQ(CountAllocationsOverTicks(4000, activity), 0);
  // The run was lively: the table filled up through many generations.
  EXPECT_EQ(activity.highestPopulation, 100);
  EXPECT_GT(activity.highestGeneration, 2);
}

TEST(Allocation, AStarvingWorldThatRefillsItselfAllocatesNothing) {
  StartWorld(kCga, 6, 100);
  replenishStandard = 1;
  replenishMultiplier = 1;
  replenishRate = 1;
  Activity activity;
  EXPECT_EQ(CountAllocationsOverTicks(6000, activity), 0);
  EXPECT_GT(activity.extinctions, 0);
}

}  // namespace
