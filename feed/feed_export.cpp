// What the panel writes of its history: CSV files with the lab's --csv
// columns, row for row as the lab writes them, each a new file.
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <string>

#include "core/world_parameters.h"
#include "feed/feed_local.h"
#include "feed/free_name.h"
#include "platform/files.h"

namespace {

using feed::state;

// Room for the longer of the two files: a row is at most some 250 characters.
constexpr std::size_t kRowRoom = 320;
char text[(kRecentSize + 2) * kRowRoom];

// The lab's header and rows (lab/lab_report.cpp): the same columns, the same
// precision, empty means when no bug lives. A test holds the two together.
std::size_t AddHeader(std::size_t at) {
  return at + static_cast<std::size_t>(std::snprintf(
                  text + at, sizeof text - at, "%s",
                  "tick,population,totalFissions,totalDied,currentGeneration,extinctions,food,"
                  "gene1,gene2,gene3,gene4,gene5,gene6,turn0,turn1,turn2,turn3,turn4,turn5\n"));
}

__attribute__((format(printf, 2, 3))) void Add(std::size_t& at, const char* format, ...) {
  va_list values;
  va_start(values, format);
  const int n = std::vsnprintf(text + at, sizeof text - at, format, values);
  va_end(values);
  if (n > 0) at = std::min(sizeof text - 1, at + static_cast<std::size_t>(n));
}

std::size_t AddRow(std::size_t at, const FeedSample& s) {
  Add(at, "%lld,%d,%lld,%lld,%d,%lld,%d", static_cast<long long>(s.tick), s.population,
      static_cast<long long>(s.fissions), static_cast<long long>(s.died), s.generation,
      static_cast<long long>(s.extinctions), s.food);
  for (const double g : s.gene) s.alive ? Add(at, ",%.4f", g) : Add(at, ",");
  for (const double t : s.turn) s.alive ? Add(at, ",%.6f", t) : Add(at, ",");
  Add(at, "\n");
  return at;
}

// A new file under the first free name of this world and tick with that ending.
bool WriteText(const char* ending, std::size_t size, std::string& name, std::string& message) {
  const auto write = [size](const std::string& path, std::string& said) {
    return WriteNewFile(path, reinterpret_cast<const std::uint8_t*>(text), size, said);
  };
  return WriteUnderFreeName(WorldParametersInForce(0).seed, feed::Tick(), ending, write, name, message);
}

}  // namespace

// The whole run at its buckets' width and the recent stretch at its interval:
// each the rows `vantrel-lab --csv --every` that interval writes for those ticks.
bool FeedExportCsvNow(std::string& runName, std::string& recentName, std::string& message) {
  std::size_t at = AddHeader(0);
  for (int i = 0; i < state.run.count; ++i) at = AddRow(at, state.run.buckets[i].first);
  if (!WriteText("-run.csv", at, runName, message)) return false;
  at = AddHeader(0);
  const FeedRecent& r = state.recent;
  for (int i = 0; i < r.count; ++i) at = AddRow(at, r.samples[(r.first + i) % kRecentSize]);
  return WriteText("-recent.csv", at, recentName, message);
}
