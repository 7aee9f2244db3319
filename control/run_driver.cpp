// The run driver: set-up, then one tick and one look at the keyboard, until Esc.
#include "control/run_driver.h"

#include <cstdio>

#include "control/display_setup.h"
#include "control/globals.h"
#include "control/panel_feed.h"
#include "platform/clock.h"
#include "platform/input.h"
#include "platform/video.h"
#include "population/tick.h"
#include "snapshot/snapshot.h"
#include "statistics/statistics_page.h"

namespace {

// The world's run: the panel's feed moves it with the world along the timeline.
SnapshotRun current;

int FailWith(const std::string& message) {
  std::fprintf(stderr, "vantrel: %s\n", message.c_str());
  return 1;
}

// A new world from the dialog: its tick count starts at 0.
void SetUpFromDialog(WorldParameters& world) {
  world = RunSetup();
  current = {static_cast<std::int16_t>(population), 0, 0};
  StartPanelFeed(world, current);
}

// The panel's New world: the answers in force, on the same seed or a new one.
bool StartAgain(WorldParameters& world, bool sameSeed, std::string& message) {
  WorldParameters next = world;
  next.standard = replenishStandard;
  next.multiplier = replenishMultiplier;
  next.rate = replenishRate;
  next.seed = sameSeed ? worldSeed : TimeOfDaySeed();
  SetWindowCaption("VANTREL - seed " + std::to_string(next.seed));
  if (!StartWorld(next)) {
    message = "cannot start graphics mode: " + GraphErrorText();
    return false;
  }
  world = next;
  current = {world.bugs, 0, 0};
  StartPanelFeed(world, current);
  return true;
}

// The file fixes the adapter, and the dialog after an extinction keeps it.
bool ResumeFromFile(const std::string& path, SnapshotRun& run, WorldParameters& saved, std::string& message) {
  if (adapterIsSet) {
    message = "VANTREL_ADAPTER: the world file fixes the adapter; unset it to use --load";
    return false;
  }
  if (!ReadSnapshot(path, saved, message)) return false;
  SetWindowCaption("VANTREL - seed " + std::to_string(saved.seed));
  if (!InstallSnapshot(SnapshotBranch{}, run, message)) return false;
  adapterSetting = graphDriver;
  StartPanelFeed(saved, run);
  return true;
}

// Esc, Ctrl-C or the window closed: the world is kept first when asked for,
// and the terminal is left the line that runs it again.
int End(const SnapshotRun& run, const WorldParameters& world) {
  std::string message;
  const bool saved = saveSetting == nullptr || SaveSnapshot(saveSetting, run, message);
  CloseGraph();
  std::printf("%s\n", RepeatLine(world).c_str());
  std::fflush(stdout);
  return saved ? 0 : FailWith("VANTREL_SAVE: " + message);
}

}  // namespace

int RunProgram(const std::string& loadPath) {
  InitConsole();
  WorldParameters world{};
  std::string message;
  if (loadPath.empty()) SetUpFromDialog(world);
  else if (!ResumeFromFile(loadPath, current, world, message)) return FailWith(message);
  for (;;) {
    SimulationTick(bugs, population, maxX, maxY);
    ++current.tick;
    if (current.firstExtinctionTick == 0 && extinctions > 0) current.firstExtinctionTick = current.tick;
    NoteTick();
    if (population == 0) {
      // Extinction with a restart asked for: back to the dialog in text mode,
      // where nothing typed while the world ran may answer a question.
      CloseGraph();
      DropTypedAhead();
      SetUpFromDialog(world);
    }
    TickDone();
    // A held world still answers its keys; each poll waits briefly for the window.
    do {
      if (KeyPressed()) {
        lastKey = ReadKey();
        if (lastKey == 27) return End(current, world);
        if (HasStatisticsPage(graphDriver)) {
          FeedStatisticsShown(true);
          ShowStatistics();
          FeedStatisticsShown(false);
        }
      }
      const FeedRequest asked = TakeFeedRequests();
      if (asked != FeedRequest::kNone && !StartAgain(world, asked == FeedRequest::kNewWorldSameSeed, message))
        return FailWith(message);
    } while (WorldHeld());
  }
}
