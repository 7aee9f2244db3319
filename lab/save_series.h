// World files written along a run, DIR/tick-000000000000.world and on, named
// by the tick so that a run can be resumed from any of them; each a new file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "snapshot/snapshot.h"

// Whether name is one SaveSeries gives a world: "tick-", the tick in twelve
// digits or more, ".world".
bool IsSeriesName(const std::string& name);
// The tick in such a name; false for another name.
bool SeriesTick(const std::string& name, std::uint64_t& tick);

class SaveSeries {
 public:
  explicit SaveSeries(const std::string& dir);
  // Saves the world as it stands after run.tick ticks, as a new file: a file
  // already under its name is left as it is, and the save fails.
  bool Save(const SnapshotRun& run, std::string& message);

 private:
  std::string path_;
  std::size_t stem_;
};
