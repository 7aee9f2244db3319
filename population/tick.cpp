// One tick of the world: the dead go, bacteria come, every bug moves, eats,
// burns, ages and perhaps splits. SimulationTickAsRead is the tick as the
// rules read, rule by rule, and the reference level's kernels run it;
// SimulationTick gives the same world by the kernels of the level in use.
#include "population/tick.h"

#include "bacteria/replenish.h"
#include "core/globals.h"
#include "core/kernels.h"
#include "population/death_sweep.h"
#include "population/drawing.h"
#include "population/fission.h"
#include "population/movement.h"

namespace {

// The screen's own edges, which the kernels read off the page.
bool AreTheScreens(std::int16_t lastColumn, std::int16_t lastRow) { return lastColumn == maxX && lastRow == maxY; }

std::int64_t TicksAsRead(BugTable& table, std::uint8_t& count, std::int16_t lastColumn, std::int16_t lastRow,
                         std::int64_t most) {
  const std::int64_t extinctionsBefore = extinctions;
  std::int64_t run = 0;
  while (run < most) {
    ++run;
    SimulationTickAsRead(table, count, lastColumn, lastRow);
    if (count == 0 || extinctions != extinctionsBefore) break;
  }
  return run;
}

}  // namespace

// Never inlined, so that the tick is the same machine code in every program
// that runs it, whatever its caller does between two ticks: inlined into a loop
// that also polls a window, it ran short of registers and kept the death
// sweep's counter in memory, which cost the window a tenth of its speed.
[[gnu::noinline]] void SimulationTick(BugTable& table, std::uint8_t& count, std::int16_t lastColumn,
                                      std::int16_t lastRow) {
  if (!AreTheScreens(lastColumn, lastRow)) [[unlikely]] return SimulationTickAsRead(table, count, lastColumn, lastRow);
  kernels.ticks(table, count, 1);
}

std::int64_t SimulationTicks(BugTable& table, std::uint8_t& count, std::int16_t lastColumn, std::int16_t lastRow,
                             std::int64_t most) {
  if (!AreTheScreens(lastColumn, lastRow)) [[unlikely]] return TicksAsRead(table, count, lastColumn, lastRow, most);
  return kernels.ticks(table, count, most);
}

void SimulationTickAsRead(BugTable& table, std::uint8_t& count, std::int16_t lastColumn, std::int16_t lastRow) {
  RemoveDeadBugsAsRead(table, count);
  if (count == 0) return;
  std::uint8_t newCount = count;
  bugStepsTaken += count;
  ReplenishBacteriaAsRead(ReplenishCountAsRead(count), lastColumn, lastRow);
  StepBugsAsRead(table, count, newCount, lastColumn, lastRow);
  count = newCount;
}

void StepBugsAsRead(BugTable& table, int toProcess, std::uint8_t& newCount, std::int16_t lastColumn,
                    std::int16_t lastRow) {
  for (int k = 1; k <= toProcess; ++k) {
    Bug& bug = table[k];
    EraseBug(bug);
    MoveBug(bug, lastColumn, lastRow);
    FeedAndDrawBug(bug);
    bug.energy = static_cast<std::int16_t>(bug.energy - kMetabolism);
    bug.age = static_cast<std::int16_t>(bug.age + kAgeing);
    if (Splits(bug.age, bug.energy, newCount)) SplitBug(table, bug, turnLimits[k], newCount);
  }
}

// The reference level's kernels: the tick and its part for the bugs as they
// read, on the screen's edges.
std::int64_t kernel::TicksReference(BugTable& table, std::uint8_t& count, std::int64_t most) {
  return TicksAsRead(table, count, maxX, maxY, most);
}

void kernel::StepBugsReference(BugTable& table, int toProcess, std::uint8_t& newCount) {
  StepBugsAsRead(table, toProcess, newCount, maxX, maxY);
}
