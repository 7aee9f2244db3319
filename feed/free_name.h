// The names the panel's saves take: the world's seed and tick and what the
// file holds ("vantrel-seed42-tick5000.world"), or the first of -2, -3, ...
// before the end that nothing has. The file is made by a writer of new files
// only, so a name taken meanwhile (by a file, or a link that leads anywhere or
// nowhere) is never replaced nor written through: it is passed over too.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/files.h"

// The name of the n-th try (1: the world's own name).
inline std::string PanelFileName(std::uint32_t seed, std::int64_t tick, const char* ending, int n) {
  char name[160];
  if (n <= 1) std::snprintf(name, sizeof name, "vantrel-seed%u-tick%lld%s", seed, static_cast<long long>(tick), ending);
  else std::snprintf(name, sizeof name, "vantrel-seed%u-tick%lld-%d%s", seed, static_cast<long long>(tick), n, ending);
  return name;
}

// Calls write(name, message), a writer of new files only, with each name in
// turn until one is not taken; true with the file's name in `name`, else false
// with the message of the write that failed (or of the last name tried).
template <typename Write>
bool WriteUnderFreeName(std::uint32_t seed, std::int64_t tick, const char* ending, Write write, std::string& name,
                        std::string& message) {
  constexpr int kMostTries = 999;
  for (int n = 1; n <= kMostTries; ++n) {
    name = PanelFileName(seed, tick, ending, n);
    if (write(name, message)) return true;
    if (!PathTaken(name)) return false;
  }
  return false;
}
