// The requests of the panel's feed, carried out on the run: only here, and in
// the timeline it calls, does a frontend's wish move the world.
#include "control/run_requests.h"

#include <chrono>
#include <cstdio>

#include "control/advance_run.h"
#include "control/timeline.h"
#include "control/world.h"
#include "feed/feed_run.h"
#include "feed/free_name.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/input.h"
#include "platform/video.h"

namespace {

// A run to a tick gives the window a turn now and then, so that it shows how
// far the world has come; a key pressed stops the run there (and is then
// answered as ever).
std::int64_t LookBetweenStretches(std::int64_t) {
  using Clock = std::chrono::steady_clock;
  static Clock::time_point lastLook;
  const Clock::time_point now = Clock::now();
  if (now - lastLook < std::chrono::milliseconds(30)) return kStretchTicks;
  lastLook = now;
  return KeyPressed() ? 0 : kStretchTicks;
}

// Said on the terminal too, where a person who ran the program looks for it.
void SaveWorld(const SnapshotRun& run) {
  std::string said;
  const bool saved = SaveWorldOf(run, said);
  if (saved) NoteWorldSaved(run);
  std::printf(saved ? "world saved: %s\n" : "world not saved: %s\n", said.c_str());
  std::fflush(stdout);
  FeedSay(saved ? "saved " + WholePath(said) : "not saved: " + said, !saved);
}

void ExportCsv() {
  std::string runName, recentName, message;
  if (FeedExportCsvNow(runName, recentName, message)) {
    std::printf("history written: %s %s\n", runName.c_str(), recentName.c_str());
    FeedSay("wrote " + WholePath(runName) + " and " + WholePath(recentName), false);
  } else {
    std::printf("history not written: %s\n", message.c_str());
    FeedSay("not written: " + message, true);
  }
  std::fflush(stdout);
}

}  // namespace

bool CarryOutRequests(SnapshotRun& run, const FeedRequests& asked, std::string& message) {
  if (asked.change) ChangeReplenishment(run, asked.standard, asked.multiplier, asked.rate);
  if (asked.undo) UndoChange(run);
  if (asked.switchBranch) SwitchBranch(run, asked.branch);
  if (asked.goTo) GoToTick(run, asked.goToTick);
  if (asked.runTo) RunToTick(run, asked.runToTick, LookBetweenStretches);
  if (asked.overlay) OverlayBranch(run, asked.overlayBranch);
  if (asked.save) SaveWorld(run);
  if (asked.exportCsv) ExportCsv();
  if (asked.newWorldWith) return StartWorldOf(run, asked.answers, message);
  if (!asked.newWorld) return true;
  // The answers in force, on the same seed or a new one.
  WorldParameters next = WorldParametersInForce(run.initialBugs);
  if (!asked.sameSeed) next.seed = TimeOfDaySeed();
  return StartWorldOf(run, next, message);
}

bool StartWorldOf(SnapshotRun& run, const WorldParameters& world, std::string& message) {
  SetWindowCaption("VANTREL - seed " + std::to_string(world.seed));
  if (!StartWorld(world)) {
    message = "cannot start graphics mode: " + GraphErrorText();
    return false;
  }
  run = {world.bugs, 0, 0};
  StartTimeline(run);
  return true;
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
