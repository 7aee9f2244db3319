// Numbered world files of a run; the name is built in one buffer, kept from
// file to file.
#include "lab/save_series.h"

#include <cstdio>
#include <filesystem>
#include <string_view>

bool IsSeriesName(const std::string& name) {
  constexpr std::string_view stem = "tick-", tail = ".world";
  constexpr std::size_t width = 12;
  if (name.size() < stem.size() + width + tail.size() || !name.starts_with(stem) || !name.ends_with(tail)) return false;
  const std::string_view digits(name.data() + stem.size(), name.size() - stem.size() - tail.size());
  for (const char c : digits)
    if (c < '0' || c > '9') return false;
  // Past twelve digits a tick has no leading zero.
  return digits.size() == width || digits[0] != '0';
}

SaveSeries::SaveSeries(const std::string& dir) : path_((std::filesystem::path(dir) / "tick-").string()) {
  stem_ = path_.size();
  path_.reserve(stem_ + 32);
}

bool SaveSeries::Save(const SnapshotRun& run, std::string& message) {
  char name[32];
  std::snprintf(name, sizeof name, "%012llu.world", static_cast<unsigned long long>(run.tick));
  path_.resize(stem_);
  path_ += name;
  return SaveSnapshot(path_, run, message);
}
