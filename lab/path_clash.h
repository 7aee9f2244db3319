// Two paths of one run that name the same file, found before anything is
// written: an output would overwrite the run's input or another output; and
// numbered files that would meet a file already there.
#pragma once

#include <cstdint>
#include <string>

#include "lab/lab_options.h"

// False, with a message naming both flags, when --load, --csv, --lineage,
// --png and --save name one file between them, when the directory of
// --png-every or --save-every is one of those files, or when one of them lies
// in that directory under a name the numbered files take.
bool CheckNoPathClash(const LabOptions& options, std::string& message);

// False, with a message naming the flag and the file, when the directory of
// --png-every or --save-every already holds a name (a file, a link, anything)
// that the run from tick `start` would give one of its numbered files: those
// are only ever new files, and a run that would meet one is refused before
// it writes anything.
bool CheckNumberedFilesAreNew(const LabOptions& options, std::uint64_t start, std::string& message);
