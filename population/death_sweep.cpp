// The death sweep at the start of every tick, and the refill of an emptied
// table: RemoveDeadBugsAsRead as the rule reads, RemoveDeadBugs its fast form,
// which skips the live bugs four at a time. Both move the turn limits kept per
// slot with their bugs, and make those of new bugs; and while the lineage is
// observed, its identities too.
#include "population/death_sweep.h"

#include "core/globals.h"
#include "population/creation.h"
#include "population/drawing.h"
#include "population/lineage_record.h"
#include "population/movement.h"

namespace {

void RemoveSlot(BugTable& table, std::uint8_t& count, int slot) {
  if (lineageOn) [[unlikely]] RecordDeath(table[slot], slot, count);
  // The turn limits kept per slot move with their bugs.
  for (int i = slot; i < count; ++i) {
    table[i] = table[i + 1];
    turnLimits[i] = turnLimits[i + 1];
  }
  --count;
}

// The first slot from `slot` on whose bug is dead, or count + 1 when none is.
// Four energies at a time: any below 0 makes the four of them together, bit
// by bit, below 0. Most ticks find no dead bug, so this is the whole sweep.
int FirstDead(const BugTable& table, int slot, int count) {
  for (; slot + 3 <= count; slot += 4)
    if ((table[slot].energy | table[slot + 1].energy | table[slot + 2].energy | table[slot + 3].energy) < 0) break;
  while (slot <= count && table[slot].energy >= 0) ++slot;
  return slot;
}

void Refill(BugTable& table, std::uint8_t& count) {
  for (int i = 1; i <= newCreatureCount; ++i) {
    CreateBug(table[i], maxX, maxY);
    movement::MakeTurnLimits(table[i], turnLimits[i]);
  }
  count = static_cast<std::uint8_t>(newCreatureCount);
  if (lineageOn) [[unlikely]] RecordRefill(table, count);
  totalFissions = 0;
  currentGeneration = 1;
  totalDied = 0;
}

// No bug left: an extinction, and new bugs unless the user chose to restart.
void AfterSweep(BugTable& table, std::uint8_t& count, bool hadBugs) {
  if (count > 0) return;
  if (hadBugs) ++extinctions;
  if (!restartIfAllDie) Refill(table, count);
}

// From `slot` on, every dead bug erased and its slot closed up, then the
// extinction and the refill an empty table asks for.
void SweepFrom(BugTable& table, std::uint8_t& count, int slot) {
  const bool hadBugs = count > 0;
  while (slot <= count) {
    if (table[slot].energy < 0) {
      EraseBug(table[slot]);
      ++totalDied;
      RemoveSlot(table, count, slot);  // the same slot now holds the next bug
    } else {
      ++slot;
    }
  }
  AfterSweep(table, count, hadBugs);
}

}  // namespace

void RemoveDeadBugsAsRead(BugTable& table, std::uint8_t& count) { SweepFrom(table, count, 1); }

void RemoveDeadBugs(BugTable& table, std::uint8_t& count) { SweepFrom(table, count, FirstDead(table, 1, count)); }
