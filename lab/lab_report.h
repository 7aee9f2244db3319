// What a lab run reports on the world as it stands: the dump, the CSV rows,
// the summary line, the food count and the page-0 hash. Each Write is true
// when all of it was written and flushed, and false with errno saying why.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "lab/lab_options.h"
#include "snapshot/snapshot.h"
#include "lab/stop_condition.h"

// Room for the longest CSV row: nineteen numbers of twenty characters at most.
constexpr std::size_t kCsvRowCapacity = 512;

bool WriteDump(std::FILE* out, long long ticksRun);
// The work the process's world has done, a line each: blocks, bug_steps,
// roomy_attempts (the counts of core/globals.h), for the floor of its speed.
bool WriteWorkCounts(std::FILE* out);
const char* CsvHeader();
bool WriteCsvHeader(std::FILE* out);
// The row of tick, with its newline, into row without allocating; its length.
std::size_t FormatCsvRow(long long tick, char (&row)[kCsvRowCapacity]);
bool WriteCsvRow(std::FILE* out, long long tick);
// One line for the whole run from startTick: its flags, how it ended, the final counters and means.
bool WriteSummaryHeader(std::FILE* out);
bool WriteSummaryLine(std::FILE* out, const LabOptions& options, long long startTick, const SnapshotRun& run);
// The same with --until's two columns after the rest: stopped, and stop_tick
// (empty for a run that reached its last tick first).
bool WriteSummaryHeader(std::FILE* out, const LabOptions& options);
bool WriteSummaryLine(std::FILE* out, const LabOptions& options, long long startTick, const SnapshotRun& run,
                      const RunStop& stop);
std::int32_t CountFood();
std::uint64_t HashPage0();
