// Numbered world files of a run; the name is built in one buffer, kept from
// file to file.
#include "lab/save_series.h"

#include <cstdio>
#include <filesystem>

#include "lab/numbered_name.h"

bool IsSeriesName(const std::string& name) { return IsNumberedName(name, "tick-", 12, ".world"); }

bool SeriesTick(const std::string& name, std::uint64_t& tick) { return NumberOfName(name, "tick-", 12, ".world", tick); }

SaveSeries::SaveSeries(const std::string& dir) : path_((std::filesystem::path(dir) / "tick-").string()) {
  stem_ = path_.size();
  path_.reserve(stem_ + 32);
}

bool SaveSeries::Save(const SnapshotRun& run, std::string& message) {
  char name[32];
  std::snprintf(name, sizeof name, "%012llu.world", static_cast<unsigned long long>(run.tick));
  path_.resize(stem_);
  path_ += name;
  return SaveNewSnapshot(path_, run, message);
}
