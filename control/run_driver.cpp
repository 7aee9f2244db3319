// The run driver: set-up, then one tick and one look at the keyboard, until Esc.
#include "control/run_driver.h"

#include <cstdio>

#include "core/display_setup.h"
#include "core/globals.h"
#include "control/panel_feed.h"
#include "platform/clock.h"
#include "platform/input.h"
#include "platform/panel.h"
#include "platform/video.h"
#include "population/tick.h"
#include "snapshot/snapshot.h"
#include "statistics/statistics_page.h"

namespace {

// The world's run, where the panel's Save world finds it between two ticks.
SnapshotRun current;

int FailWith(const std::string& message) {
  std::fprintf(stderr, "vantrel: %s\n", message.c_str());
  return 1;
}

// A new world from the dialog: its tick count starts at 0.
SnapshotRun SetUpFromDialog(WorldParameters& world) {
  world = RunSetup();
  StartPanelFeed(world, 0);
  return {static_cast<std::int16_t>(population), 0, 0};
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
  StartPanelFeed(saved, static_cast<std::int64_t>(run.tick));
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

// The panel's Save world: into VANTREL_SAVE when it names a file, else into
// a name of the seed and the tick in the current directory, as screenshots go.
bool SaveFromPanel(std::string& said) {
  std::string name;
  if (saveSetting != nullptr) {
    name = saveSetting;
  } else {
    char made[96];
    std::snprintf(made, sizeof made, "vantrel-seed%u-tick%llu.world", worldSeed,
                  static_cast<unsigned long long>(current.tick));
    name = made;
  }
  if (!SaveSnapshot(name, current, said)) return false;
  said = name;
  return true;
}

void StartRun() {
  InitConsole();
  SetPanelFeed(FillPanelReadout);
  SetPanelSaveAction(SaveFromPanel);
}

// Extinction with a restart asked for: back to the dialog in text mode,
// where nothing typed while the world ran may answer a question. Ended
// there, the program still leaves the line of the world that ran.
void RestartIfDiedOut(WorldParameters& world) {
  if (population != 0) return;
  CloseGraph();
  DropTypedAhead();
  SetEndOfInputLine(RepeatLine(world));
  current = SetUpFromDialog(world);
}

// One look at the keyboard; false when Esc ends the program.
bool AnswerKey() {
  if (!KeyPressed()) return true;
  lastKey = ReadKey();
  if (lastKey == 27) return false;
  if (HasStatisticsPage(graphDriver)) ShowStatistics();
  return true;
}

// A held world still answers its keys; each poll waits briefly for the window.
bool AnswerKeysWhileHeld() {
  while (WorldHeld())
    if (!AnswerKey()) return false;
  return true;
}

int RunWorlds(WorldParameters& world) {
  for (;;) {
    SimulationTick(bugs, population, maxX, maxY);
    ++current.tick;
    NoteTick();
    if (current.firstExtinctionTick == 0 && extinctions > 0) current.firstExtinctionTick = current.tick;
    RestartIfDiedOut(world);
    TickDone();
    if (!AnswerKey() || !AnswerKeysWhileHeld()) return End(current, world);
  }
}

}  // namespace

int RunProgram(const std::string& loadPath) {
  std::string message;
  // Six answers typed for a world that can never be shown would be wasted.
  if (!ScreenAvailable(message)) return FailWith("cannot start graphics mode: " + message);
  StartRun();
  WorldParameters world{};
  if (loadPath.empty()) current = SetUpFromDialog(world);
  else if (!ResumeFromFile(loadPath, current, world, message)) return FailWith(message);
  return RunWorlds(world);
}

int RunProgramFrom(const WorldParameters& started, const SnapshotRun& run) {
  StartRun();
  WorldParameters world = started;
  current = run;
  StartPanelFeed(world, static_cast<std::int64_t>(run.tick));
  RestartIfDiedOut(world);
  // Held from the start, the world is shown at the very tick it was given.
  if (!AnswerKeysWhileHeld()) return End(current, world);
  return RunWorlds(world);
}
