// The requests of the panel's feed, carried out on the run: only here, and in
// the timeline it calls, does a frontend's wish move the world.
#include "control/run_requests.h"

#include <cstdio>

#include "control/timeline.h"
#include "control/world.h"
#include "feed/feed_run.h"
#include "feed/free_name.h"
#include "platform/clock.h"
#include "platform/video.h"

namespace {

// The panel's New world: the answers in force, on the same seed or a new one.
bool StartAgain(SnapshotRun& run, bool sameSeed, std::string& message) {
  WorldParameters next = WorldParametersInForce(run.initialBugs);
  if (!sameSeed) next.seed = TimeOfDaySeed();
  SetWindowCaption("VANTREL - seed " + std::to_string(next.seed));
  if (!StartWorld(next)) {
    message = "cannot start graphics mode: " + GraphErrorText();
    return false;
  }
  run = {next.bugs, 0, 0};
  StartTimeline(run);
  return true;
}

// Said on the terminal too, where a person who ran the program looks for it.
void SaveWorld(const SnapshotRun& run) {
  std::string said;
  const bool saved = SaveWorldOf(run, said);
  std::printf(saved ? "world saved: %s\n" : "world not saved: %s\n", said.c_str());
  std::fflush(stdout);
  FeedSay(saved ? "saved " + said : "not saved: " + said, !saved);
}

void ExportCsv() {
  std::string runName, recentName, message;
  if (FeedExportCsvNow(runName, recentName, message)) {
    std::printf("history written: %s %s\n", runName.c_str(), recentName.c_str());
    FeedSay("wrote " + runName + " and " + recentName, false);
  } else {
    std::printf("history not written: %s\n", message.c_str());
    FeedSay("not written: " + message, true);
  }
  std::fflush(stdout);
}

}  // namespace

bool CarryOutRequests(SnapshotRun& run, std::string& message) {
  const FeedRequests asked = TakeFeedRequests();
  if (asked.change) ChangeReplenishment(run, asked.standard, asked.multiplier, asked.rate);
  if (asked.goTo) GoToTick(run, asked.goToTick);
  if (asked.save) SaveWorld(run);
  if (asked.exportCsv) ExportCsv();
  return !asked.newWorld || StartAgain(run, asked.sameSeed, message);
}

bool SaveWorldOf(const SnapshotRun& run, std::string& said) {
  const auto save = [&run](const std::string& path, std::string& message) {
    return SaveNewSnapshot(path, run, message);
  };
  std::string name;
  const std::uint32_t seed = WorldParametersInForce(run.initialBugs).seed;
  if (!WriteUnderFreeName(seed, static_cast<std::int64_t>(run.tick), ".world", save, name, said)) return false;
  said = name;
  return true;
}
