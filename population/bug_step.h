// The tick's fast form, and its part for the bugs fused for speed: each bug of
// the slots processed is erased, moved (MoveBug), fed and drawn
// (FeedAndDrawBug), burns and ages, and perhaps splits (SplitBug), exactly as
// the rules read in that order. The ticks are written once here for every
// level's ticks kernel, and the bugs' part for the plain level's
// (population/bug_step_plain.cpp), which gives it one bug's step; the vector
// levels share population/bug_step_vector.h. Everything here is local to each
// kernel file that includes it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "bacteria/replenish.h"
#include "core/globals.h"
#include "core/random.h"
#include "population/death_sweep.h"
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

namespace kernel {
namespace {

// Whether any of slots 1..count may hold a dead bug: their energies four at a
// time, on to a multiple of four past the last bug (the table has the room),
// so that a tick with no dead bug pays a few instructions per four bugs. A
// slot past the population that holds a dead record only makes the sweep look.
bool AnyDead(const BugTable& table, int count) {
  std::int16_t energies = 0;
  for (int slot = 1; slot <= count; slot += 4)
    energies = static_cast<std::int16_t>(energies | table[slot].energy | table[slot + 1].energy |
                                         table[slot + 2].energy | table[slot + 3].energy);
  return energies < 0;
}
static_assert((kMaxBugs + 3) / 4 * 4 <= kMaxBugs, "the four slots from any slot of the table lie in it");

// Whether this tick replenishes, by ReplenishesThisTick's draw taken through a cursor.
inline bool Replenishes(DrawCursor& draws) {
  return static_cast<std::int32_t>((static_cast<std::uint64_t>(DrawAt(draws)) * 100u) >> 32) < replenishRate;
}

// Ticks of the world's fast form around a level's step of the bugs
// (Stepper().Step, set up once for them all): the same
// draws, pixels and counters as SimulationTickAsRead tick by tick, but the
// death sweep is made only when a bug may be dead or none is left, and the
// replenishment only in the ticks whose draw says so (its placement of no
// bacteria would do nothing). Up to `most` ticks, stopping after one that
// leaves no bug or counts an extinction; gives the number run. The
// generator's position stays in a register from tick to tick, given back
// only to the sweep and the placement, which draw for themselves.
template <typename Stepper>
std::int64_t TicksBy(BugTable& table, std::uint8_t& count, std::int64_t most) {
  const Stepper stepper;
  const std::int64_t extinctionsBefore = extinctions;
  // Between two ticks of a stretch only the step changes energies.
  bool mayBeDead = count == 0 || AnyDead(table, count);
  std::int64_t run = 0, steps = 0;
  DrawCursor draws = TakeDraws();
  while (run < most) {
    ++run;
    // Only the sweep counts an extinction, and the stretch stops after the tick that did.
    bool swept = false;
    if (mayBeDead) [[unlikely]] {
      ReturnDraws(draws);
      RemoveDeadBugs(table, count);
      draws = TakeDraws();
      if (count == 0) break;
      swept = true;
    }
    if (Replenishes(draws)) {
      ReturnDraws(draws);
      ReplenishBacteria(ReplenishAmount(count), maxX, maxY);
      draws = TakeDraws();
    }
    // Daughters born in this tick wait for the next one.
    std::uint8_t newCount = count;
    steps += count;
    mayBeDead = stepper.Step(table, count, newCount, draws) < 0;
    count = newCount;
    if (swept && extinctions != extinctionsBefore) [[unlikely]] break;
  }
  ReturnDraws(draws);
  bugStepsTaken += steps;
  return run;
}

// The bugs' part of ticks by one bug's step at a time, BugStep(shared).Of(bug,
// limits, draws, steps, lastColumn, lastRow); a Shared and a BugStep are made
// once for all the ticks, and the screen's edges kept in registers (a bug's
// record may be stored to where they lie, for all the compiler knows).
template <typename BugStep, typename Shared>
class ScalarStepper {
 public:
  ScalarStepper()
      : screen_(drawing::CurrentScreen()), steps_(PageStepsOf(screen_)), shared_(screen_), step_(shared_),
        lastColumn_(maxX), lastRow_(maxY) {}

  // Slots 1..toProcess, drawing through the caller's cursor; every energy
  // they are left with or'd together.
  std::int16_t Step(BugTable& table, int toProcess, std::uint8_t& newCount, DrawCursor& draws) const {
    // The page's empty count stays in a local while the bugs paint, as their
    // rules allow: no bacterium is placed until the next tick, and a
    // fission's draws get the generator's position back.
    std::uint32_t empty = *screen_.page.empty;
    // The caller's count too, so that no bug's test reads it through a pointer.
    std::uint8_t count = newCount;
    std::int16_t energies = 0;
    for (int k = 1; k <= toProcess; ++k) {
      Bug& bug = table[k];
      const SteppedBug stepped = step_.Of(bug, turnLimits[k], draws, steps_, lastColumn_, lastRow_);
      empty += static_cast<std::uint32_t>(stepped.emptyChange);
      energies = static_cast<std::int16_t>(energies | stepped.energy);
      if (Splits(stepped.age, stepped.energy, count)) [[unlikely]] {
        ReturnDraws(draws);
        SplitBug(table, bug, turnLimits[k], count);
        draws = TakeDraws();
      }
    }
    *screen_.page.empty = empty;
    newCount = count;
    return energies;
  }

 private:
  const drawing::SquareScreen screen_;
  const PageSteps steps_;
  const Shared shared_;
  const BugStep step_;
  const std::int16_t lastColumn_, lastRow_;
};

}  // namespace
}  // namespace kernel
