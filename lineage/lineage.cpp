// The lineage folded in from the record's log, tick by tick.
#include "lineage/lineage.h"

#include <cstring>

#include "lineage/lineage_local.h"

namespace lineage {

LineageView view;
// Counted from logged births and deaths; the clade sample takes it as the whole population when it
// works out thresholds and shares.
std::int32_t living = 0;
std::int64_t unkept = 0;

}  // namespace lineage

namespace {

using lineage::view;

// ClearClades makes this tick the next one to sample, so NoteLineageTick takes a first sample as
// soon as the log is folded. The clade threshold outlives the restart.
void StartAfresh(std::int64_t tick) {
  view.startTick = view.tick = tick;
  view.births = view.changes = view.deaths = 0;
  lineage::living = 0;
  lineage::unkept = 0;
  lineage::ClearPhylogeny();
  lineage::ClearClades(tick);
  lineage::ClearCensus();
}

// A change is logged with the genes after it: the set before differs in its one gene.
void CountChange(const LineageEvent& e) {
  std::int8_t before[6];
  std::memcpy(before, e.genes, sizeof before);
  // If the gene is now 3 and delta is +1, it was 2 before.
  before[e.gene] = static_cast<std::int8_t>(before[e.gene] - e.delta);
  // The old set goes out first: if this bug alone had it, its entry is freed before the new set
  // may need one, so a full census still has room.
  lineage::CountOut(before);
  lineage::CountIn(e.genes, e.tick);
}

void Fold(const LineageEvent& e) {
  switch (e.kind) {
    case LineageEventKind::kStart: StartAfresh(e.tick); break;
    case LineageEventKind::kBirth:
      ++view.births;
      ++lineage::living;
      lineage::AddBirth(e);
      lineage::CountIn(e.genes, e.tick);
      break;
    case LineageEventKind::kChange:
      ++view.changes;
      CountChange(e);
      break;
    case LineageEventKind::kDeath:
      ++view.deaths;
      --lineage::living;
      lineage::AddDeath(e.number);
      lineage::CountOut(e.genes);
      break;
  }
}

}  // namespace

const LineageView& Lineage() { return view; }

// The whole log is folded before the sample, so the sample sees the world at the end of the tick.
// A sample at tick 250 makes the next one due at 300.
void NoteLineageTick(std::int64_t tick) {
  const LineageEvent* log = LineageLog();
  for (int i = 0; i < LineageLogCount(); ++i) Fold(log[i]);
  view.tick = tick;
  view.lost = LineageEventsLost() + lineage::unkept;
  if (tick >= lineage::NextCladeSampleTick()) lineage::TakeCladeSample(tick);
  LineageTickDone(tick);
}
