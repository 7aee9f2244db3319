// The feed's history: a sample of the world every kRecentEvery ticks, kept as
// the recent stretch and folded into the whole run's buckets.
#include <algorithm>
#include <climits>

#include "feed/feed_local.h"
#include "core/globals.h"
#include "platform/video.h"
#include "population/movement.h"

namespace {

using feed::state;

std::int64_t nextSampleTick = 0;
std::int64_t historyFrom = 0;  // the tick of the history's first sample

// Between two ticks every pixel of page 0 that is neither empty nor food lies
// under a bug's square: a bug paints only its own square, erases its old one
// as it moves and is erased when it dies, a daughter is born on its parent's
// square, and bacteria only take empty pixels. A world the program made starts
// so and stays so; a world from a file is looked at once. Then the food is the
// page less its empty pixels (which the screen counts with every write) less
// the bugs' painted pixels, a few hundred reads instead of the whole page.
bool paintOnlyUnderBugs = false;

// A mark per pixel of the largest page, so that squares that overlap are
// counted once; every mark set is cleared again before the count returns. A
// byte a mark, as a sample's few hundred marks are then plain stores, which
// took a quarter less of the sample's time than bits shifted across words.
constexpr std::int64_t kMostPixels = 1024 * 768;
std::uint8_t marked[kMostPixels];

bool IsPaint(std::uint8_t pixel, std::uint8_t food) { return pixel != 0 && pixel != food; }

// Calls visit(i) with the index into page 0 of the first pixel of every row
// of every live bug's square: three pixels from there.
template <typename Visit>
void ForEachSquareRow(Visit visit) {
  const std::int64_t width = maxX + 1;
  for (int b = 1; b <= population; ++b)
    for (int row = -1; row <= 1; ++row) visit((bugs[b].y + row) * width + bugs[b].x - 1);
}

// The pixels of page 0 under the live bugs' squares that are neither empty
// nor food, each counted once.
std::int64_t PaintUnderBugs() {
  const std::uint8_t* page = PagePixels(0);
  const auto food = static_cast<std::uint8_t>(foodColor);
  std::int64_t paint = 0;
  ForEachSquareRow([&](std::int64_t i) {
    for (int k = 0; k < 3; ++k) {
      paint += static_cast<int>(marked[i + k] == 0) & static_cast<int>(IsPaint(page[i + k], food));
      marked[i + k] = 1;
    }
  });
  ForEachSquareRow([](std::int64_t i) { marked[i] = marked[i + 1] = marked[i + 2] = 0; });
  return paint;
}

std::int64_t ScreenPixels() { return static_cast<std::int64_t>(maxX + 1) * (maxY + 1); }

std::int64_t PagePaint() {
  const std::uint8_t* page = PagePixels(0);
  const auto food = static_cast<std::uint8_t>(foodColor);
  std::int64_t paint = 0;
  for (std::int64_t i = 0; i < ScreenPixels(); ++i) paint += IsPaint(page[i], food);
  return paint;
}

// Whether the world's page keeps its paint under the bugs, so that FoodNow
// may count the food from them; a page that is not in a mode's bounds, or a
// bug off the page, leaves the whole page to be counted.
bool PaintStaysUnderBugs() {
  if (ScreenPixels() > kMostPixels) return false;
  for (int b = 1; b <= population; ++b)
    if (bugs[b].x < 1 || bugs[b].x >= maxX || bugs[b].y < 1 || bugs[b].y >= maxY) return false;
  return PagePaint() == PaintUnderBugs();
}

// The turn probabilities of the genes seen lately: a population shares a few
// gene sets, and the rule's divisions cost more than the rest of a sample.
// The values are the rule's own, so the means are the lab's to the last bit.
struct KnownTurns {
  std::uint64_t key = 0;
  double p[6] = {};
};
constexpr int kKnownShift = 54;  // 1,024 slots: a population of a hundred rarely puts two sets in one
constexpr int kKnownTurns = 1 << (64 - kKnownShift);
KnownTurns known[kKnownTurns];

const double* TurnsOf(const Bug& bug) {
  const std::uint64_t key = movement::GeneKey(bug);
  KnownTurns& slot = known[(key * 0x9E3779B97F4A7C15ULL) >> kKnownShift];
  if (slot.key != key) {
    TurnProbabilities(bug, slot.p);
    slot.key = key;
  }
  return slot.p;
}

// The lab's means: summed in slot order, then divided by the population.
void MeanGenes(FeedSample& s) {
  for (int i = 1; i <= population; ++i) {
    const double* p = TurnsOf(bugs[i]);
    for (int k = 0; k < 6; ++k) {
      s.gene[k] += bugs[i].genes[k];
      s.turn[k] += p[k];
    }
  }
  if (population == 0) return;
  for (int k = 0; k < 6; ++k) {
    s.gene[k] /= population;
    s.turn[k] /= population;
  }
}

FeedBucket BucketOf(const FeedSample& s) { return {s.population, s.population, s.food, s.food, s}; }

void Widen(FeedBucket& b, const FeedSample& s) {
  b.populationLow = std::min(b.populationLow, s.population);
  b.populationHigh = std::max(b.populationHigh, s.population);
  b.foodLow = std::min(b.foodLow, s.food);
  b.foodHigh = std::max(b.foodHigh, s.food);
}

void Merge(FeedBucket& into, const FeedBucket& b) {
  into.populationLow = std::min(into.populationLow, b.populationLow);
  into.populationHigh = std::max(into.populationHigh, b.populationHigh);
  into.foodLow = std::min(into.foodLow, b.foodLow);
  into.foodHigh = std::max(into.foodHigh, b.foodHigh);
}

std::int64_t BucketStart(const FeedRun& r, int i) { return r.fromTick + i * r.width; }

// Buckets twice as wide, on ticks that are multiples of the new width.
void DoubleTheBuckets() {
  FeedRun& r = state.run;
  const std::int64_t width = 2 * r.width;
  const std::int64_t from = r.fromTick / width * width;
  int count = 0;
  for (int i = 0; i < r.count; ++i) {
    const int to = static_cast<int>((BucketStart(r, i) - from) / width);
    if (to == count) r.buckets[count++] = r.buckets[i];
    else Merge(r.buckets[to], r.buckets[i]);
  }
  r.count = count;
  r.width = width;
  r.fromTick = from;
}

const FeedSample& RecentSample(int i) {
  const FeedRecent& r = state.recent;
  return r.samples[(r.first + i) % kRecentSize];
}

}  // namespace

namespace feed {

std::int32_t FoodNow() {
  if (!paintOnlyUnderBugs) return static_cast<std::int32_t>(FoodPixels());
  return static_cast<std::int32_t>(ScreenPixels() - PageEmptyPixelCount(0) - PaintUnderBugs());
}

void StartFoodCount() { paintOnlyUnderBugs = PaintStaysUnderBugs(); }

void TakeSample(FeedSample& s) {
  s = {};
  s.tick = Tick();
  s.population = population;
  s.fissions = totalFissions;
  s.died = totalDied;
  s.generation = currentGeneration;
  s.extinctions = extinctions;
  s.food = FoodNow();
  s.alive = population > 0;
  MeanGenes(s);
}

void ClearHistory(std::int64_t fromTick) {
  state.recent.first = state.recent.count = 0;
  state.run.count = 0;
  state.run.width = kRecentEvery;
  state.run.fromTick = fromTick / kRecentEvery * kRecentEvery;
  nextSampleTick = historyFrom = fromTick;
}

void AddSample(const FeedSample& s) {
  FeedRecent& recent = state.recent;
  if (recent.count < kRecentSize) {
    recent.samples[(recent.first + recent.count++) % kRecentSize] = s;
  } else {
    recent.samples[recent.first] = s;
    recent.first = (recent.first + 1) % kRecentSize;
  }
  FeedRun& r = state.run;
  if (r.count > 0 && s.tick < BucketStart(r, r.count)) {
    Widen(r.buckets[r.count - 1], s);
  } else {
    if (r.count == kRunBuckets) DoubleTheBuckets();
    if (r.count == 0) r.fromTick = s.tick / r.width * r.width;
    r.buckets[r.count++] = BucketOf(s);
  }
  nextSampleTick = (s.tick / kRecentEvery + 1) * kRecentEvery;
}

// The bucket that holds the tick is made again from the samples of it still
// in the recent stretch; one wider than that stretch keeps only its first
// sample's part of the band beyond it. The world stands at the tick, so a
// sample of it that the recent stretch no longer holds is taken again: the
// new branch's history goes on from its own first tick.
void CutHistoryAfter(std::int64_t tick) {
  FeedRecent& recent = state.recent;
  while (recent.count > 0 && RecentSample(recent.count - 1).tick > tick) --recent.count;
  FeedRun& r = state.run;
  while (r.count > 1 && BucketStart(r, r.count - 1) > tick) --r.count;
  FeedBucket& last = r.buckets[r.count - 1];
  last = BucketOf(last.first);
  for (int i = 0; i < recent.count; ++i) {
    const FeedSample& s = RecentSample(i);
    if (s.tick > last.first.tick && s.tick <= tick) Widen(last, s);
  }
  nextSampleTick = (tick / kRecentEvery + 1) * kRecentEvery;
  const bool sampled = tick == historyFrom || tick % kRecentEvery == 0;
  if (sampled && (recent.count == 0 || RecentSample(recent.count - 1).tick != tick)) {
    FeedSample s;
    TakeSample(s);
    AddSample(s);
  }
}

std::int64_t NextSampleTick() { return nextSampleTick; }

// Sixteen byte-wide tallies, emptied before they can wrap: the compiler turns
// the inner loop into vector compares, so a sample costs microseconds.
std::int64_t FoodPixels() {
  const std::uint8_t* page = PagePixels(0);
  const auto colour = static_cast<std::uint8_t>(foodColor);
  const std::int64_t n = static_cast<std::int64_t>(maxX + 1) * (maxY + 1);
  constexpr std::int64_t kBlock = 255 * 16;
  std::int64_t food = 0, i = 0;
  while (i < n) {
    const std::int64_t end = std::min(n, i + kBlock);
    std::uint8_t lane[16] = {};
    for (; i + 16 <= end; i += 16)
      for (int k = 0; k < 16; ++k) lane[k] += page[i + k] == colour;
    for (; i < end; ++i) food += page[i] == colour;
    for (const std::uint8_t t : lane) food += t;
  }
  return food;
}

}  // namespace feed

// The histories of the branches the world is not on, one slot a branch: what
// the recent stretch and the whole run held when the world left it, and where
// its sampling goes on, so that a tick sampled once is not sampled twice.
namespace {

struct KeptHistory {
  FeedRecent recent;
  FeedRun run;
  std::int64_t nextSampleTick = 0;
};
KeptHistory kept[kMostBranches];
int overlaySlot = -1;  // the slot the overlay shows; -1: none

void CopyOverlay() {
  FeedOverlay& o = feed::state.overlay;
  if (overlaySlot < 0) {
    o.recent.first = o.recent.count = 0;
    o.run.count = 0;
  } else {
    o.recent = kept[overlaySlot].recent;
    o.run = kept[overlaySlot].run;
  }
  ++o.serial;
}

}  // namespace

void FeedKeepHistory(int slot) {
  kept[slot] = {feed::state.recent, feed::state.run, nextSampleTick};
  if (slot == overlaySlot) CopyOverlay();
}

void FeedTakeHistory(int slot) {
  feed::state.recent = kept[slot].recent;
  feed::state.run = kept[slot].run;
  nextSampleTick = kept[slot].nextSampleTick;
  feed::ScheduleNextEvent();
}

void FeedShowOverlay(int slot, std::int32_t id) {
  overlaySlot = id == 0 ? -1 : slot;
  feed::state.overlay.branch = overlaySlot < 0 ? 0 : id;
  CopyOverlay();
}

namespace feed {

void ClearOverlay() { FeedShowOverlay(-1, 0); }

}  // namespace feed
