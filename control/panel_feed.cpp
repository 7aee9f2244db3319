// The panel's feed: the world's tick count, its population and food history, and
// the readout record filled when the window draws a frame.
#include "control/panel_feed.h"

#include <algorithm>
#include <cstdio>

#include "core/globals.h"
#include "platform/video.h"
#include "population/movement.h"

History history;

namespace {

std::int64_t tick = 0;
std::int64_t historyFrom = 0;
WorldParameters answers{};

// Between two ticks every pixel of page 0 that is neither empty nor food lies
// under a bug's square: a bug paints only its own square, erases its old one
// as it moves and is erased when it dies, a daughter is born on its parent's
// square, and bacteria only take empty pixels. A world the program made starts
// so and stays so; a world from a file is looked at once. Then the food is the
// page less its empty pixels (which the screen counts with every write) less
// the bugs' painted pixels, a few hundred reads instead of the whole page.
bool paintOnlyUnderBugs = false;

// A mark per pixel of the largest page, so that squares that overlap are
// counted once; every mark set is cleared again before the count returns.
constexpr std::int64_t kMostPixels = 1024 * 768;
std::uint64_t marked[kMostPixels / 64];

bool IsPaint(std::uint8_t pixel, std::uint8_t food) { return pixel != 0 && pixel != food; }

// Calls visit(i) for the index into page 0 of every pixel of every live bug's square.
template <typename Visit>
void ForEachSquarePixel(Visit visit) {
  const std::int64_t width = maxX + 1;
  for (int b = 1; b <= population; ++b)
    for (int row = -1; row <= 1; ++row)
      for (int col = -1; col <= 1; ++col) visit((bugs[b].y + row) * width + bugs[b].x + col);
}

// The pixels of page 0 under the live bugs' squares that are neither empty
// nor food, each counted once.
std::int64_t PaintUnderBugs() {
  const std::uint8_t* page = PagePixels(0);
  const auto food = static_cast<std::uint8_t>(foodColor);
  std::int64_t paint = 0;
  ForEachSquarePixel([&](std::int64_t i) {
    const std::uint64_t bit = std::uint64_t{1} << (i % 64);
    if ((marked[i / 64] & bit) != 0 || !IsPaint(page[i], food)) return;
    marked[i / 64] |= bit;
    ++paint;
  });
  ForEachSquarePixel([](std::int64_t i) { marked[i / 64] = 0; });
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

std::int64_t FoodNow() {
  if (!paintOnlyUnderBugs) return FoodPixels();
  return ScreenPixels() - PageEmptyPixelCount(0) - PaintUnderBugs();
}

void Sample() { AddSample(static_cast<float>(population), static_cast<float>(FoodNow())); }

}  // namespace

void ClearHistory() {
  history.count = 0;
  history.ticksPerSample = 1;
  history.sinceSample = 0;
}

void AddSample(float populationValue, float foodValue) {
  if (history.count == kHistorySize) {
    // Keep ticks 0, 2K, 4K, ...: the sample being added falls on the new grid.
    for (int i = 0; i < kHistorySize / 2; ++i) {
      history.population[i] = history.population[2 * i];
      history.food[i] = history.food[2 * i];
    }
    history.count = kHistorySize / 2;
    history.ticksPerSample *= 2;
  }
  history.population[history.count] = populationValue;
  history.food[history.count] = foodValue;
  ++history.count;
}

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

void StartPanelFeed(const WorldParameters& world, std::int64_t startTick) {
  tick = historyFrom = startTick;
  answers = world;
  paintOnlyUnderBugs = PaintStaysUnderBugs();
  ClearHistory();
  Sample();
}

void NoteTick() {
  ++tick;
  if (++history.sinceSample < history.ticksPerSample) return;
  history.sinceSample = 0;
  Sample();
}

std::int64_t WorldTick() { return tick; }

void FillPanelReadout(PanelReadout& r) {
  r.tick = tick;
  r.population = population;
  r.generation = currentGeneration;
  r.fissions = totalFissions;
  r.died = totalDied;
  r.extinctions = extinctions;
  r.food = FoodNow();
  r.screenPixels = ScreenPixels();
  r.seed = answers.seed;
  r.bugs = answers.bugs;
  r.standard = answers.standard;
  r.multiplier = answers.multiplier;
  r.rate = answers.rate;
  r.restart = answers.restart;
  r.newCount = answers.newCount;
  for (double& t : r.turn) t = 0.0;
  for (int i = 1; i <= population; ++i) {
    double p[6];
    TurnProbabilities(bugs[i], p);
    for (int k = 0; k < 6; ++k) r.turn[k] += p[k];
  }
  for (double& t : r.turn) t = population > 0 ? t / population : 0.0;
  r.populationHistory = {history.population, history.count};
  r.foodHistory = {history.food, history.count};
  r.historyFromTick = historyFrom;
  r.ticksPerSample = history.ticksPerSample;
}

std::string RepeatLine(const WorldParameters& world) {
  char line[96];
  int n = std::snprintf(line, sizeof line, "seed %u, answers %d %d %d %d %c", world.seed, world.bugs, world.standard,
                        world.multiplier, world.rate, world.restart ? 'y' : 'n');
  if (!world.restart) std::snprintf(line + n, sizeof line - static_cast<std::size_t>(n), " %d", world.newCount);
  return line;
}
