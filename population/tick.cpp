// One tick of the world: the dead go, bacteria come, every bug moves, eats,
// burns, ages and perhaps splits.
#include "population/tick.h"

#include "bacteria/replenish.h"
#include "core/cpu.h"
#include "core/globals.h"
#include "core/random.h"
#include "population/death_sweep.h"
#include "population/bug_step.h"
#include "platform/framebuffer.h"

namespace {

constexpr std::int16_t kFissionAge = 800;
constexpr std::int16_t kFissionEnergy = 1000;

// Flips one randomly chosen gene by one; a sign draw, then an index draw.
void Mutate(std::int8_t genes[6]) {
  const int s = RandomReal() < 0.5 ? 1 : -1;
  const int g = RandomInt(6);
  genes[g] = static_cast<std::int8_t>(genes[g] + s);  // wraps at the ends of 8 bits
}

void Split(BugTable& table, Bug& parent, std::uint8_t& newCount) {
  ++totalFissions;
  ++newCount;
  Bug daughter = parent;
  daughter.energy = static_cast<std::int16_t>(parent.energy / 2);
  daughter.age = 0;
  daughter.direction = static_cast<std::int16_t>(RandomInt(6));
  Mutate(daughter.genes);
  daughter.generation = static_cast<std::int16_t>(parent.generation + 1);
  table[newCount] = daughter;

  parent.energy = static_cast<std::int16_t>(parent.energy / 2);
  parent.age = 0;
  parent.direction = static_cast<std::int16_t>(RandomInt(6));
  Mutate(parent.genes);
  parent.generation = static_cast<std::int16_t>(parent.generation + 1);
  if (parent.generation > currentGeneration) currentGeneration = parent.generation;
}

template <bool kVector>
void StepAllBugs(BugTable& table, int toProcess, std::uint8_t& newCount, std::int16_t lastColumn, std::int16_t lastRow) {
  // The screen and its count of empty pixels stay in locals while the bugs
  // paint: no bacterium is placed until the next tick.
  const drawing::SquareScreen screen = drawing::CurrentScreen();
  const PageSteps steps = PageStepsOf(screen);
  std::uint32_t empty = *surface::activeEmpty;
  // So is the generator's position, given back to the generator for a fission's draws.
  std::uint32_t position = random_source::position;
  for (int k = 1; k <= toProcess; ++k) {
    Bug& bug = table[k];
    const SteppedBug stepped = StepBug<kVector>(bug, turnLimits[k], position, screen, steps, lastColumn, lastRow);
    empty += static_cast<std::uint32_t>(stepped.emptyChange);
    if (stepped.age >= kFissionAge && stepped.energy >= kFissionEnergy && newCount < kMaxBugs) [[unlikely]] {
      random_source::position = position;
      Split(table, bug, newCount);
      position = random_source::position;
    }
  }
  random_source::position = position;
  *surface::activeEmpty = empty;
}

}  // namespace

// Never inlined, so that the tick is the same machine code in every program
// that runs it, whatever its caller does between two ticks: inlined into a loop
// that also polls a window, it ran short of registers and kept the death
// sweep's counter in memory, which cost the window a tenth of its speed.
[[gnu::noinline]] void SimulationTick(BugTable& table, std::uint8_t& count, std::int16_t lastColumn, std::int16_t lastRow) {
  RemoveDeadBugs(table, count);
  if (count == 0) return;
  std::uint8_t newCount = count;
  ReplenishBacteria(ReplenishCount(count), lastColumn, lastRow);
  // Daughters born in this tick wait for the next one.
  if (UseAvx2())
    StepAllBugs<true>(table, count, newCount, lastColumn, lastRow);
  else
    StepAllBugs<false>(table, count, newCount, lastColumn, lastRow);
  count = newCount;
}
