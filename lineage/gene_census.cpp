// The census of the gene sets alive, kept as the log tells of births, changes
// and deaths: at most one set a living bug, so a plain list serves.
#include <cstring>

#include "lineage/lineage_local.h"

namespace {

using lineage::view;

int Find(const std::int8_t genes[6]) {
  const GeneCensus& census = view.census;
  for (int i = 0; i < census.count; ++i)
    if (std::memcmp(census.sets[i].genes, genes, sizeof census.sets[i].genes) == 0) return i;
  return -1;
}

}  // namespace

namespace lineage {

void ClearCensus() { view.census.count = 0; }

void CountIn(const std::int8_t genes[6], std::int64_t tick) {
  GeneCensus& census = view.census;
  const int at = Find(genes);
  if (at >= 0) {
    ++census.sets[at].bugs;
    return;
  }
  if (census.count == kMaxBugs) return;  // more sets than bugs: only when the log lost a death
  GeneSet& set = census.sets[census.count++];
  std::memcpy(set.genes, genes, sizeof set.genes);
  set.bugs = 1;
  set.sinceTick = tick;
}

void CountOut(const std::int8_t genes[6]) {
  GeneCensus& census = view.census;
  const int at = Find(genes);
  if (at < 0 || --census.sets[at].bugs > 0) return;
  census.sets[at] = census.sets[--census.count];
}

}  // namespace lineage
