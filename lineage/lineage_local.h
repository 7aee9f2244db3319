// Shared only among the lineage's files: the lineage itself, and what each
// file offers the others.
#pragma once

#include <cstdint>

#include "lineage/lineage.h"
#include "population/lineage_record.h"

namespace lineage {

extern LineageView view;
extern std::int32_t living;   // the living bugs as the log has told them
extern std::int64_t unkept;   // births the phylogeny found no room for (never, by its budget's bound)

// phylogeny.cpp: the records of the living and their ancestors.
void ClearPhylogeny();
void AddBirth(const LineageEvent& birth);
void AddDeath(std::uint64_t number);
// The kept records oldest first (by number, so that every ancestor comes
// before its descendants) into `into`, which holds kPhylogenyBudget; gives their count.
int KeptOldestFirst(std::int32_t* into);
// Every kept record's `living`, as the records stand now, from all of them oldest first.
void CountLiving(const std::int32_t* oldestFirst, int kept);
// Whether the record founds a clade shown.
bool FoundsClade(std::int32_t node);

// clades.cpp: the clades shown and the history of their shares.
void ClearClades(std::int64_t fromTick);
std::int64_t NextCladeSampleTick();
void TakeCladeSample(std::int64_t tick);
// The founder's record went: the clade has died out.
void CladeDiedOut(std::int32_t clade);

// gene_census.cpp: the gene sets alive.
void ClearCensus();
void CountIn(const std::int8_t genes[6], std::int64_t tick);
void CountOut(const std::int8_t genes[6]);

}  // namespace lineage
