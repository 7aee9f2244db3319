// Two paths of one run that name the same file, found before anything is
// written: an output would overwrite the run's input or another output.
#pragma once

#include <string>

#include "lab/lab_options.h"

// False, with a message naming both flags, when --load, --csv, --lineage,
// --png and --save name one file between them, when the directory of
// --png-every or --save-every is one of those files, or when one of them lies
// in that directory under a name the numbered files take.
bool CheckNoPathClash(const LabOptions& options, std::string& message);
