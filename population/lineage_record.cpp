// The lineage's record: identities given and moved with their bugs, and the
// log of the tick just run.
#include "population/lineage_record.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "core/globals.h"

namespace {

LineageEvent logged[kLineageLogSize];
int loggedCount = 0;
std::int64_t lost = 0;
std::uint64_t lastNumber = 0;  // the number given last
std::int64_t lastTick = 0;     // the last tick the run finished: what is logged now happens in the next

// The next entry of the log. A full log keeps what it holds and counts the
// rest, each written into a spare that nobody reads.
LineageEvent& NextEntry() {
  if (loggedCount < kLineageLogSize) return logged[loggedCount++];
  ++lost;
  static LineageEvent spare;
  return spare;
}

LineageEvent& Log(LineageEventKind kind, std::uint64_t number, const std::int8_t genes[6]) {
  LineageEvent& e = NextEntry();
  e.tick = lastTick + 1;
  e.number = number;
  e.parent = 0;
  std::memcpy(e.genes, genes, sizeof e.genes);
  e.gene = -1;
  e.delta = 0;
  e.kind = kind;
  return e;
}

// A new number for the created bug in slot, born in `tick`, and its birth logged.
void GiveCreated(const Bug& bug, int slot, std::int64_t tick) {
  identities[slot] = {++lastNumber, 0, tick, -1, 0};
  Log(LineageEventKind::kBirth, lastNumber, bug.genes).tick = tick;
}

// The one gene in which two sets differ, and by how much (a mutation changes exactly one).
void Difference(const std::int8_t from[6], const std::int8_t to[6], std::int8_t& gene, std::int8_t& delta) {
  gene = -1;
  delta = 0;
  for (int g = 0; g < 6; ++g)
    if (from[g] != to[g]) {
      gene = static_cast<std::int8_t>(g);
      delta = static_cast<std::int8_t>(to[g] - from[g]);  // +1 or -1 also where the gene wrapped
    }
}

}  // namespace

void ObserveLineage(bool on, std::int64_t tick) {
  lineageOn = on;
  loggedCount = 0;
  if (on) StartLineageRecord(tick);
  else std::fill(std::begin(identities), std::end(identities), BugIdentity{});
}

void StartLineageRecord(std::int64_t tick) {
  if (!lineageOn) return;
  loggedCount = 0;
  lost = 0;
  lastNumber = 0;
  lastTick = tick;
  static constexpr std::int8_t kNoGenes[6] = {};
  Log(LineageEventKind::kStart, 0, kNoGenes).tick = tick;
  for (int slot = 1; slot <= population; ++slot) GiveCreated(bugs[slot], slot, tick);
}

void LineageTickDone(std::int64_t tick) {
  loggedCount = 0;
  lastTick = tick;
}

int LineageLogCount() { return loggedCount; }
const LineageEvent* LineageLog() { return logged; }
std::int64_t LineageEventsLost() { return lost; }

void RecordDeath(const Bug& bug, int slot, int count) {
  Log(LineageEventKind::kDeath, identities[slot].number, bug.genes);
  for (int i = slot; i < count; ++i) identities[i] = identities[i + 1];
}

void RecordRefill(const BugTable& table, int count) {
  for (int slot = 1; slot <= count; ++slot) GiveCreated(table[slot], slot, lastTick + 1);
}

void RecordSplit(const BugTable& table, int parentSlot, int daughterSlot, const std::int8_t before[6]) {
  const Bug& parent = table[parentSlot];
  const Bug& daughter = table[daughterSlot];
  BugIdentity& born = identities[daughterSlot];
  born = {++lastNumber, identities[parentSlot].number, lastTick + 1, -1, 0};
  Difference(before, daughter.genes, born.changedGene, born.delta);
  LineageEvent& birth = Log(LineageEventKind::kBirth, born.number, daughter.genes);
  birth.parent = born.parent;
  birth.gene = born.changedGene;
  birth.delta = born.delta;
  LineageEvent& change = Log(LineageEventKind::kChange, identities[parentSlot].number, parent.genes);
  Difference(before, parent.genes, change.gene, change.delta);
}
