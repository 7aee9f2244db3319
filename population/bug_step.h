// The bugs' part of a tick, fused for speed: each bug of the slots processed
// is erased, moved (MoveBug), fed and drawn (FeedAndDrawBug), burns and ages,
// and perhaps splits (SplitBug), exactly as the rules read in that order. The
// loop is written once here; each bug step kernel
// (population/bug_step_*.cpp) gives it the step of one bug at its level.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/globals.h"
#include "core/random.h"
#include "population/drawing.h"
#include "population/fission.h"
#include "population/movement.h"
#include "population/tick.h"

// What a bug's step leaves for the fission test, and its change to the page's count of empty pixels.
struct SteppedBug {
  std::int32_t emptyChange;
  std::int16_t energy, age;
};

// How far a step along each heading (movement::kSteps) takes a square on the page.
struct PageSteps {
  std::ptrdiff_t offset[6];
};
inline PageSteps PageStepsOf(const drawing::SquareScreen& screen) {
  PageSteps steps{};
  for (int h = 0; h < 6; ++h) steps.offset[h] = movement::kSteps[h].dy * screen.page.stride + movement::kSteps[h].dx;
  return steps;
}

namespace {

// Slots 1..toProcess, each by Step(screen).Of(bug, limits, draws, steps,
// lastColumn, lastRow); a Step is made once per tick. The page's empty count and the generator's position
// stay in locals while the bugs paint, as their rules allow: no bacterium is
// placed until the next tick, and a fission's draws get the position back.
template <typename Step>
void StepBugsBy(BugTable& table, int toProcess, std::uint8_t& newCount, std::int16_t lastColumn, std::int16_t lastRow) {
  const drawing::SquareScreen screen = drawing::CurrentScreen();
  const PageSteps steps = PageStepsOf(screen);
  const Step step(screen);
  std::uint32_t empty = *screen.page.empty;
  DrawCursor draws = TakeDraws();
  // The caller's count too, so that no bug's test reads it through a pointer.
  std::uint8_t bugs = newCount;
  for (int k = 1; k <= toProcess; ++k) {
    Bug& bug = table[k];
    const SteppedBug stepped = step.Of(bug, turnLimits[k], draws, steps, lastColumn, lastRow);
    empty += static_cast<std::uint32_t>(stepped.emptyChange);
    if (Splits(stepped.age, stepped.energy, bugs)) [[unlikely]] {
      ReturnDraws(draws);
      SplitBug(table, bug, bugs);
      draws = TakeDraws();
    }
  }
  ReturnDraws(draws);
  *screen.page.empty = empty;
  newCount = bugs;
}

}  // namespace
