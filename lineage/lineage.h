// The lineage of the running world as its observers see it: the phylogeny of
// the bugs that still have a living descendant, kept within a fixed budget;
// the clades that grew to a share of the living population, nested as they
// descend, with a history of their shares kept like the population's; and a
// census of the gene sets alive now. Made from the record's log
// (population/lineage_record.h) after every tick while the lineage is
// observed, in plain records and fixed arrays that a view only reads (a
// Muller plot, the screen coloured by clade, an inspected bug's ancestry).
// It never touches the world, and nothing here allocates.
#pragma once

#include <cstdint>

#include "core/bug.h"

// ---------------------------------------------------------------- the phylogeny

// One bug of the phylogeny: a living bug, or a dead one with a living
// descendant. A dead bug's record goes as soon as its last descendant dies
// (the line died out: pruned); when the budget is full, the oldest dead bugs
// with a single kept child go first, their child linked to their parent
// (merged), and the child counts the generations that went.
struct LineageNode {
  std::uint64_t number = 0;         // the bug's number; 0: the record is free
  std::uint64_t parentNumber = 0;   // the bug it split from, kept or not; 0 for a created bug
  std::int64_t birthTick = 0;
  std::int32_t parent = -1;         // the record of its nearest kept ancestor; -1: none (a root)
  std::int32_t merged = 0;          // generations between it and that ancestor merged away
  std::int32_t firstChild = -1;     // its kept children, the youngest first, linked by nextSibling
  std::int32_t nextSibling = -1;
  std::int32_t children = 0;
  std::int32_t clade = -1;          // the innermost clade shown that holds it (Clades::clades); -1: none
  std::int32_t living = 0;          // itself if alive and its living descendants, at the last sample
  std::int8_t genes[6] = {};        // its genes at its birth
  std::int8_t changedGene = -1;     // the gene its split changed from its parent's, 0..5; -1 for a created bug
  std::int8_t delta = 0;            // by how much, +1 or -1
  bool alive = false;
  bool forgotten = false;           // its clade was shown and forgotten to make room: it is not shown again
};

// Enough that merging always makes room: the records it cannot merge are the
// living (kMaxBugs at most), the dead that branch (fewer than the living), and
// the clades' founders (kMostClades).
constexpr int kPhylogenyBudget = 2048;
struct Phylogeny {
  LineageNode nodes[kPhylogenyBudget];
  std::int32_t kept = 0;            // records in use
  std::int64_t pruned = 0;          // records that went as their lines died out
  std::int64_t merged = 0;          // records merged away because the budget was full
  std::int64_t lastMergeTick = -1;  // the tick of the last merge; -1: none yet
};

// ---------------------------------------------------------------- the clades

// A clade is a bug of the phylogeny with all its descendants. Shown are those
// that made up at least thresholdPercent of the living population (and two
// bugs or more) at some sample, from that sample on. A dead bug whose one
// kept child holds all its living descendants is not shown for itself: its
// clade is its child's. When a new clade finds every entry in use, it takes
// that of the clade with the least weight among those that have died out or
// now hold just the bugs of the clade they lie in (as every ancestor of the
// living does once its line has swept the population), and the history
// counts the bugs of the clade forgotten to the one it lay in; a bug whose
// clade was forgotten is not shown again. With none such, the new clade waits.
constexpr int kMostClades = 256;
struct Clade {
  bool shown = false;               // the entry is in use
  std::uint32_t serial = 0;         // 1, 2... in the order clades were first shown: a key for a colour that stays its own
  std::uint64_t founder = 0;        // the number of the bug it is made of
  std::int32_t node = -1;           // the founder's record in the phylogeny; -1 once the clade has died out
  std::int32_t parent = -1;         // the clade shown that it lies in; -1: none
  std::int8_t genes[6] = {};        // the founder's genes at its birth
  std::int64_t birthTick = 0;       // the founder's
  std::int64_t shownTick = 0;       // the sample at which it first reached the threshold
  std::int64_t lastTick = 0;        // the last sample at which it had a living bug
  std::int32_t living = 0;          // its living bugs at the last sample, those of clades inside it included
  std::int32_t peak = 0;            // the most it had at a sample
  double peakShare = 0.0;           // the largest share of the living population it had at a sample, 0..1
  double weight = 0.0;              // its share summed over the ticks it held fewer bugs than the clade it
                                    // lies in (or than the population): how much of a plot it stands out in
};

// The clades' part of the living population at one tick: each clade's bugs
// that lie in no clade inside it, and those in no clade at all. A clade's
// whole share is its own bugs and those of the clades inside it (CladeBugs).
struct CladeSample {
  std::int64_t tick = 0;
  std::uint8_t population = 0;
  std::uint8_t other = 0;
  std::uint8_t own[kMostClades] = {};
};

// The history of the shares as the population's (feed/panel_feed.h): a sample
// every kCladeSampleEvery ticks, on ticks that are multiples of it, the last
// kCladeRecentSize of them in a ring; and the whole run as kCladeRunBuckets
// buckets of `width` ticks, each its first sample, neighbours merged and the
// width doubled when they are full.
constexpr int kCladeSampleEvery = 100;
constexpr int kCladeRecentSize = 1024;
constexpr int kCladeRunBuckets = 512;
struct CladeRecent {
  CladeSample samples[kCladeRecentSize];  // sample i (0 oldest) is samples[(first + i) % kCladeRecentSize]
  int first = 0, count = 0;
};
struct CladeRun {
  CladeSample buckets[kCladeRunBuckets];  // bucket i covers [fromTick + i * width, fromTick + (i + 1) * width)
  int count = 0;
  std::int64_t fromTick = 0;
  std::int64_t width = kCladeSampleEvery;
};

constexpr int kDefaultCladeThreshold = 5;
struct Clades {
  Clade clades[kMostClades];
  std::int32_t shown = 0;                            // entries in use
  std::int32_t thresholdPercent = kDefaultCladeThreshold;
  std::int32_t waiting = 0;                          // records that reached the threshold at the last sample
                                                     // but found every entry in use
  CladeRecent recent;
  CladeRun run;
};

// ---------------------------------------------------------------- the census

// Each distinct set of six genes among the living bugs, how many have it,
// and the tick it appeared at among the living: a set that dies out and
// comes back appears anew. In no order.
struct GeneSet {
  std::int8_t genes[6] = {};
  std::int32_t bugs = 0;
  std::int64_t sinceTick = 0;
};
struct GeneCensus {
  GeneSet sets[kMaxBugs];
  int count = 0;
};

// ---------------------------------------------------------------- the whole

struct LineageView {
  std::int64_t startTick = 0;  // the tick the lineage started at: the world's start, or a world installed
  std::int64_t tick = 0;       // the last tick folded in
  std::int64_t births = 0, changes = 0, deaths = 0;  // since it started
  std::int64_t lost = 0;       // entries of the record's log lost (LineageEventsLost): then the lineage is not whole
  Phylogeny phylogeny;
  Clades clades;
  GeneCensus census;
};

// The lineage as it stands after the last tick folded in.
const LineageView& Lineage();

// The record of the bug with that number in the phylogeny; -1 when it is not
// kept (pruned, merged away, or never seen).
int PhylogenyNodeOf(std::uint64_t number);
// A clade's bugs in a sample: its own and those of every clade inside it.
int CladeBugs(const CladeSample& sample, int clade);

// ---------------------------------------------------------------- the run's side

// The run, after every tick while lineageOn (instead of LineageTickDone): the
// tick's births, changes and deaths folded in, a sample taken when one is due,
// and then LineageTickDone(tick). A kStart in the log starts it all afresh.
void NoteLineageTick(std::int64_t tick);
// The share a clade must reach to be shown, in per cent of the living
// population, 1..100; clades already shown stay.
void SetCladeThreshold(int percent);
