// One tick of the world: the dead go, bacteria come, every bug moves, eats,
// burns, ages and perhaps splits.
#include "population/tick.h"

#include "bacteria/replenish.h"
#include "control/globals.h"
#include "control/random.h"
#include "population/death_sweep.h"
#include "population/drawing.h"
#include "population/movement.h"
#include "platform/framebuffer.h"

namespace {

constexpr std::int16_t kMetabolism = 1, kAgeing = 1;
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
  const int toProcess = count;
  // The screen and its count of empty pixels stay in locals while the bugs
  // paint: no bacterium is placed until the next tick.
  const drawing::SquareScreen screen = drawing::CurrentScreen();
  std::uint32_t empty = *surface::activeEmpty;
  for (int k = 1; k <= toProcess; ++k) {
    Bug& bug = table[k];
    // The age is taken before the bug moves (nothing below reads or changes
    // it): feeding has just stored the energy, and a read of the two fields
    // together after it would have to wait for that store to land.
    const auto age = static_cast<std::int16_t>(bug.age + kAgeing);
    // The move touches no pixel and the erase draws nothing, so the draw is
    // taken first and its chain of work overlaps the erase.
    surface::Pixel* const body = drawing::SquareOf(screen, bug);
    MoveSlotBug(bug, turnLimits[k], lastColumn, lastRow);
    empty += static_cast<std::uint32_t>(drawing::EraseBugAt(screen, body));
    empty += static_cast<std::uint32_t>(drawing::FeedAndDrawBugAt(bug, screen, drawing::SquareOf(screen, bug)));
    const auto energy = static_cast<std::int16_t>(bug.energy - kMetabolism);
    bug.energy = energy;
    bug.age = age;
    if (age >= kFissionAge && energy >= kFissionEnergy && newCount < kMaxBugs)
      Split(table, bug, newCount);
  }
  *surface::activeEmpty = empty;
  count = newCount;
}
