// What a lab run reports on the world as it stands: the dump, the CSV rows,
// the summary line, the food count and the page-0 hash.
#pragma once

#include <cstdint>
#include <cstdio>

#include "lab/lab_options.h"
#include "lab/lab_run.h"

void WriteDump(std::FILE* out, long long ticksRun);
void WriteCsvHeader(std::FILE* out);
void WriteCsvRow(std::FILE* out, long long tick);
// One line for the whole run: its flags, how it ended, the final counters and means.
void WriteSummaryHeader(std::FILE* out);
void WriteSummaryLine(std::FILE* out, const LabOptions& options, const LabRun& run);
std::int32_t CountFood();
std::uint64_t HashPage0();
