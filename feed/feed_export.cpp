// What the panel writes: the world as a world file, and the history as CSV
// files with the lab's --csv columns, row for row as the lab writes them.
#include <unistd.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <string>

#include "feed/feed_local.h"
#include "core/globals.h"
#include "snapshot/snapshot.h"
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

std::string NameOf(const char* what) {
  char name[128];
  std::snprintf(name, sizeof name, "vantrel-seed%u-tick%lld%s", feed::answers.seed,
                static_cast<long long>(feed::Tick()), what);
  return name;
}

// A name no file has yet: the world's own, else with -2, -3, ... before the end.
std::string FreeName(const char* ending) {
  std::string name = NameOf(ending);
  for (int n = 2; n < 1000 && access(name.c_str(), F_OK) == 0; ++n)
    name = NameOf(("-" + std::to_string(n) + ending).c_str());
  return name;
}

bool WriteText(const std::string& name, std::size_t size, std::string& message) {
  return WriteFileAtomically(name, reinterpret_cast<const std::uint8_t*>(text), size, message);
}

}  // namespace

namespace feed {

void SaveWorld() {
  std::string said;
  const bool saved = FeedSaveWorldNow(said);
  std::printf(saved ? "world saved: %s\n" : "world not saved: %s\n", said.c_str());
  std::fflush(stdout);
  Say(saved ? ("saved " + WholePath(said)).c_str() : ("not saved: " + said).c_str(), !saved);
}

// The whole run at its buckets' width and the recent stretch at its interval:
// each the rows `vantrel-lab --csv --every` that interval writes for those ticks.
void ExportCsv() {
  std::string runName, recentName, message;
  if (FeedExportCsvNow(runName, recentName, message)) {
    std::printf("history written: %s %s\n", runName.c_str(), recentName.c_str());
    Say(("wrote " + WholePath(runName) + " and " + WholePath(recentName)).c_str(), false);
  } else {
    std::printf("history not written: %s\n", message.c_str());
    Say(("not written: " + message).c_str(), true);
  }
  std::fflush(stdout);
}

}  // namespace feed

// Never over a file already there: a world saved earlier, by this button or
// by VANTREL_SAVE's at the end, stays as it was.
bool FeedSaveWorldNow(std::string& said) {
  if (feed::run == nullptr) {
    said = "no world is running";
    return false;
  }
  const std::string name = FreeName(".world");
  if (!SaveSnapshot(name, *feed::run, said)) return false;
  said = name;
  return true;
}

bool FeedExportCsvNow(std::string& runName, std::string& recentName, std::string& message) {
  runName = FreeName("-run.csv");
  recentName = FreeName("-recent.csv");
  std::size_t at = AddHeader(0);
  for (int i = 0; i < state.run.count; ++i) at = AddRow(at, state.run.buckets[i].first);
  if (!WriteText(runName, at, message)) return false;
  at = AddHeader(0);
  const FeedRecent& r = state.recent;
  for (int i = 0; i < r.count; ++i) at = AddRow(at, r.samples[(r.first + i) % kRecentSize]);
  return WriteText(recentName, at, message);
}
