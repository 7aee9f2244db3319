// The run driver: set-up, then one tick and one look at the keyboard, until
// Esc. The only code that runs the world: every tick, every jump along the
// timeline and every live change goes through it (and its timeline).
#include "control/run_driver.h"

#include <cstdio>

#include "control/advance_run.h"
#include "control/display_setup.h"
#include "control/repeat_line.h"
#include "control/run_requests.h"
#include "control/timeline.h"
#include "control/world.h"
#include "core/globals.h"
#include "feed/feed_run.h"
#include "lineage/lineage.h"
#include "platform/clock.h"
#include "platform/input.h"
#include "platform/video.h"
#include "snapshot/snapshot.h"
#include "statistics/statistics_page.h"

namespace {

// The world's run, which the driver and its timeline alone move.
SnapshotRun current;

int FailWith(const std::string& message) {
  std::fprintf(stderr, "vantrel: %s\n", message.c_str());
  return 1;
}

// A new world from the dialog: its tick count starts at 0.
void SetUpFromDialog() {
  const WorldParameters world = RunSetup();
  current = {world.bugs, 0, 0};
  StartTimeline(current);
}

// The file fixes the adapter, and the dialog after an extinction keeps it.
bool ResumeFromFile(const std::string& path, std::string& message) {
  if (adapterIsSet) {
    message = "VANTREL_ADAPTER: the world file fixes the adapter; unset it to use --load";
    return false;
  }
  WorldParameters saved{};
  if (!ReadSnapshot(path, saved, message)) return false;
  SetWindowCaption("VANTREL - seed " + std::to_string(saved.seed));
  if (!InstallWorld(path, saved, SnapshotBranch{}, current, message)) return false;
  adapterSetting = graphDriver;
  StartTimeline(current);
  return true;
}

// Esc, Ctrl-C or the window closed: the world is kept first when asked for,
// and the terminal is left the line that runs it again.
int End() {
  std::string message;
  const bool saved = saveSetting == nullptr || SaveSnapshot(saveSetting, current, message);
  CloseGraph();
  std::printf("%s\n", RepeatLine().c_str());
  std::fflush(stdout);
  return saved ? 0 : FailWith("VANTREL_SAVE: " + message);
}

void StartRun() { InitConsole(); }

// Extinction with a restart asked for: back to the dialog in text mode,
// where nothing typed while the world ran may answer a question. Ended
// there, the program still leaves the line of the world that ran.
void RestartIfDiedOut() {
  if (population != 0) return;
  CloseGraph();
  DropTypedAhead();
  SetEndOfInputLine(RepeatLine());
  SetUpFromDialog();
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

// One look at the keyboard and the panel's requests, and more while the world
// is held (each poll waits briefly for the window); false when the program
// ends, with a message when it ends by a fault.
bool AnswerBetweenTicks(std::string& message) {
  do {
    if (!AnswerKey() || !CarryOutRequests(current, message)) return false;
  } while (WorldHeld());
  return true;
}

int RunWorlds() {
  std::string message;
  for (;;) {
    AdvanceRun(current);
    if (lineageOn) NoteLineageTick(static_cast<std::int64_t>(current.tick));
    TimelineTick(current);
    RestartIfDiedOut();
    TickDone();
    if (!AnswerBetweenTicks(message)) return message.empty() ? End() : FailWith(message);
  }
}

}  // namespace

int RunProgram(const std::string& loadPath) {
  std::string message;
  // Six answers typed for a world that can never be shown would be wasted.
  if (!ScreenAvailable(message)) return FailWith("cannot start graphics mode: " + message);
  StartRun();
  if (loadPath.empty()) SetUpFromDialog();
  else if (!ResumeFromFile(loadPath, message)) return FailWith(message);
  return RunWorlds();
}

int RunProgramFrom(const SnapshotRun& run) {
  StartRun();
  current = run;
  // A pause the page asked for while it ran the world up to its tick holds.
  const bool held = Feed().controls.paused;
  StartTimeline(current);
  FeedPause(held);
  RestartIfDiedOut();
  // Held from the start, the world is shown at the very tick it was given.
  std::string message;
  while (WorldHeld())
    if (!AnswerKey() || !CarryOutRequests(current, message)) return message.empty() ? End() : FailWith(message);
  return RunWorlds();
}

bool SaveWorldNow(std::string& said) { return SaveWorldOf(current, said); }
