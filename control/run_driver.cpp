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

// The page keeps its last world when it ends (Esc, or every bug dead with a
// restart asked for): held on the page, to be saved, linked or followed by a
// new one; the desktop ends the program, or asks the dialog anew.
bool keepsEndedWorlds = false;
// While the desktop asks before ending: whether the world was held before.
bool heldBeforeAsking = false;

void KeepEndedWorld(bool diedOut) {
  FeedWorldEnded(true, diedOut);
  FeedPause(true);
  ForgetEndRequest();
  char said[160];
  std::snprintf(said, sizeof said,
                diedOut ? "every bug died at tick %lld: the world stays here; New world, or the questions again"
                        : "ended at tick %lld: the world stays here to save or link; New world starts another",
                static_cast<long long>(current.tick));
  FeedSay(said, false);
}

// Back to the dialog in text mode, where nothing typed while the world ran
// may answer a question. Ended there, the program still leaves the line of
// the world that ran.
void AskTheDialogAgain() {
  CloseGraph();
  DropTypedAhead();
  SetEndOfInputLine(RepeatLine());
  SetUpFromDialog();
}

// Extinction with a restart asked for: the dialog anew (in the page, once the
// world has been left on it and the questions are asked for).
void RestartIfDiedOut() {
  if (population != 0 || !WorldParametersInForce(current.initialBugs).restart) return;
  if (!keepsEndedWorlds) return AskTheDialogAgain();
  if (!Feed().controls.diedOut) KeepEndedWorld(true);
}

// Esc, Ctrl-C or the window closed. On the desktop the program ends, but Esc
// first asks when the end would drop a live change or a branch kept in no
// file; in the page the world stays. False when the program ends.
bool EndAsked() {
  if (keepsEndedWorlds) {
    KeepEndedWorld(false);
    return true;
  }
  if (EndRequested() || !TimelineHoldsUnsaved(saveSetting != nullptr)) return false;
  heldBeforeAsking = Feed().controls.paused;
  FeedPause(true);
  FeedAskingToEnd(true);
  FeedSay("the live changes and branches not kept in a file would go: Esc again or Enter ends, another key goes on",
          true);
  return true;
}

void GoOnAfterAsking() {
  FeedAskingToEnd(false);
  FeedPause(heldBeforeAsking);
  FeedSay("going on", false);
}

// A key while the desktop asks: Esc again, Enter or y ends; another goes on.
bool AnswerTheAsk(std::uint8_t key) {
  if (key == 27 || key == '\r' || key == 'y' || key == 'Y') return false;
  GoOnAfterAsking();
  return true;
}

// One look at the keyboard; false when the program ends.
bool AnswerKey() {
  if (!KeyPressed()) return true;
  lastKey = ReadKey();
  if (Feed().controls.askingToEnd) return AnswerTheAsk(lastKey);
  if (lastKey == 27) return EndAsked();
  if (HasStatisticsPage(graphDriver)) {
    FeedStatisticsShown(true);
    ShowStatistics();
    FeedStatisticsShown(false);
  }
  return true;
}

enum class Asked { kGoOn, kEnd, kFault };

// What the panel asked, between two ticks: the end's answer and the page's
// dialog here, the rest on the run.
Asked AnswerRequests(std::string& message) {
  const FeedControls& c = Feed().controls;
  if (!FeedRequestsWaiting() && !c.ended) return Asked::kGoOn;
  const FeedRequests asked = TakeFeedRequests();
  if (asked.endAnswered && Feed().controls.askingToEnd) {
    if (asked.end) return Asked::kEnd;
    GoOnAfterAsking();
  }
  if (asked.questions && Feed().controls.ended) {
    AskTheDialogAgain();
    return Asked::kGoOn;
  }
  if (!CarryOutRequests(current, asked, message)) return Asked::kFault;
  // A world the page kept goes on when it is let go, unless it has died out.
  if (Feed().controls.diedOut && !Feed().controls.paused) FeedPause(true);
  if (Feed().controls.ended && !Feed().controls.diedOut && !Feed().controls.paused) FeedWorldEnded(false, false);
  return Asked::kGoOn;
}

// The world stays held while it is paused, and while a world that has died
// out waits on the page for what comes next.
bool Held() { return WorldHeld() || Feed().controls.diedOut; }

// One look at the keyboard and the panel's requests, and more while the world
// is held (each poll waits briefly for the window); false when the program
// ends, with a message when it ends by a fault.
bool AnswerBetweenTicks(std::string& message) {
  do {
    if (!AnswerKey()) return false;
    const Asked asked = AnswerRequests(message);
    if (asked != Asked::kGoOn) return false;
  } while (Held());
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
  RestartIfDiedOut();
  // Held from the start, the world is shown at the very tick it was given.
  std::string message;
  while (Held())
    if (!AnswerKey() || AnswerRequests(message) != Asked::kGoOn) return message.empty() ? End() : FailWith(message);
  return RunWorlds();
}

void KeepEndedWorlds(bool keep) { keepsEndedWorlds = keep; }

bool SaveWorldNow(std::string& said) { return SaveWorldOf(current, said); }
