// The run driver: set-up, then one tick and one look at the keyboard, until Esc.
#include "control/run_driver.h"

#include <cstdio>

#include "core/display_setup.h"
#include "core/globals.h"
#include "feed/panel_feed.h"
#include "control/world.h"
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

void StartRun() { InitConsole(); }

// Extinction with a restart asked for: back to the dialog in text mode,
// where nothing typed while the world ran may answer a question. Ended
// there, the program still leaves the line of the world that ran.
void RestartIfDiedOut(WorldParameters& world) {
  if (population != 0) return;
  CloseGraph();
  DropTypedAhead();
  SetEndOfInputLine(RepeatLine(world));
  SetUpFromDialog(world);
}

// One look at the keyboard; false when Esc ends the program.
bool AnswerKey() {
  if (!KeyPressed()) return true;
  lastKey = ReadKey();
  if (lastKey == 27) return false;
  if (HasStatisticsPage(graphDriver)) {
    FeedStatisticsShown(true);
    ShowStatistics();
    FeedStatisticsShown(false);
  }
  return true;
}

// The panel's New world, asked between two ticks.
bool AnswerRequests(WorldParameters& world, std::string& message) {
  const FeedRequest asked = TakeFeedRequests();
  return asked == FeedRequest::kNone || StartAgain(world, asked == FeedRequest::kNewWorldSameSeed, message);
}

// One look at the keyboard and the panel, and more while the world is held
// (each poll waits briefly for the window); false when the program ends, with
// a message when it ends by a fault.
bool AnswerBetweenTicks(WorldParameters& world, std::string& message) {
  do {
    if (!AnswerKey() || !AnswerRequests(world, message)) return false;
  } while (WorldHeld());
  return true;
}

int RunWorlds(WorldParameters& world) {
  std::string message;
  for (;;) {
    SimulationTick(bugs, population);
    ++current.tick;
    if (current.firstExtinctionTick == 0 && extinctions > 0) current.firstExtinctionTick = current.tick;
    NoteTick();
    RestartIfDiedOut(world);
    TickDone();
    if (!AnswerBetweenTicks(world, message)) return message.empty() ? End(current, world) : FailWith(message);
  }
}

}  // namespace

int RunProgram(const std::string& loadPath) {
  std::string message;
  // Six answers typed for a world that can never be shown would be wasted.
  if (!ScreenAvailable(message)) return FailWith("cannot start graphics mode: " + message);
  StartRun();
  WorldParameters world{};
  if (loadPath.empty()) SetUpFromDialog(world);
  else if (!ResumeFromFile(loadPath, current, world, message)) return FailWith(message);
  return RunWorlds(world);
}

int RunProgramFrom(const WorldParameters& started, const SnapshotRun& run) {
  StartRun();
  WorldParameters world = started;
  current = run;
  // A pause the page asked for while it ran the world up to its tick holds.
  const bool held = Feed().controls.paused;
  StartPanelFeed(world, current);
  FeedPause(held);
  RestartIfDiedOut(world);
  // Held from the start, the world is shown at the very tick it was given.
  std::string message;
  while (WorldHeld())
    if (!AnswerKey() || !AnswerRequests(world, message)) return message.empty() ? End(current, world) : FailWith(message);
  return RunWorlds(world);
}
