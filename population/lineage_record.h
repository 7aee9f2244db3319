// The lineage's record: each bug's identity, given as bugs are created and
// split (identities, core/globals.h), and a log of the births, gene changes
// and deaths of the tick just run, which observers read before the run goes
// on (the lab's --lineage file, lineage/). Kept only while lineageOn; nothing
// here draws from the random source or touches the world.
#pragma once

#include <cstdint>

#include "core/bug.h"

// One entry of the log. A split logs two: the daughter's birth, then the
// parent's change, as both halves mutate and the parent keeps its number.
enum class LineageEventKind : std::uint8_t {
  kStart,   // the record began afresh at `tick`: every bug logged before is forgotten
  kBirth,   // a bug was made: created at random (parent 0) or a daughter of a split
  kChange,  // a split changed the parent's own genes
  kDeath,   // a death sweep removed the bug
};
struct LineageEvent {
  std::int64_t tick;       // the tick it happened in; kStart and the births after it: the tick the record began at
  std::uint64_t number;    // the bug's; 0 for kStart
  std::uint64_t parent;    // kBirth: the number of the bug it split from, 0 for a created bug; otherwise 0
  std::int8_t genes[6];    // kBirth, kChange: the bug's genes after it; kDeath: its last genes
  std::int8_t gene;        // kBirth of a daughter, kChange: the gene the split changed, 0..5; otherwise -1
  std::int8_t delta;       // by how much, +1 or -1 (the gene wraps at the ends of 8 bits); otherwise 0
  LineageEventKind kind;
};

// Room for a start with its bugs' births and then the most one tick can log:
// a sweep of every bug and the refill after it, and a split of every bug (two
// entries each).
constexpr int kLineageLogSize = 1 + kMaxBugs + kMaxBugs + kMaxBugs + 2 * kMaxBugs;

// Turns the record on or off, program-wide (the lab's --lineage, a panel).
// On, it starts afresh from the bugs in the table, as at StartLineageRecord(tick),
// tick being the last one the run finished; off, the log is emptied and
// every identity cleared.
void ObserveLineage(bool on, std::int64_t tick);
// While lineageOn: a new number for every bug in the table, each a created
// bug born at `tick`, and the log emptied and then given a kStart and their
// births. The numbers start again from 1. StartWorld (tick 0) and a world
// installed from a file or a kept image (its tick) call it; it does nothing
// while the record is off.
void StartLineageRecord(std::int64_t tick);
// The run, after each tick it runs while lineageOn, once the log is read: the
// log is emptied, and what the next tick logs is stamped tick + 1.
void LineageTickDone(std::int64_t tick);

// The log since the record started or the last LineageTickDone, in order.
int LineageLogCount();
const LineageEvent* LineageLog();
// Entries the log had no room for since the record started: 0 unless a run
// went on for more than a tick without LineageTickDone. An observer that
// sees more than 0 has lost part of the lineage.
std::int64_t LineageEventsLost();

// The rules' part, called only while lineageOn: the death sweep before it
// closes up slot (its bug's death logged, the identities above it moved
// down); the refill, once slots 1..count hold created bugs; SplitBug, once
// the daughter is in daughterSlot and both halves have their new genes
// (`before`: the parent's genes before the split).
void RecordDeath(const Bug& bug, int slot, int count);
void RecordRefill(const BugTable& table, int count);
void RecordSplit(const BugTable& table, int parentSlot, int daughterSlot, const std::int8_t before[6]);
