// The web edition's entry points: the program as the page starts it (from the
// address's settings and answers, or from a world file the page opened), the
// page's lab run, and the world's files, dump and adapter between two ticks.
#include <emscripten.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "control/advance_run.h"
#include "control/run_driver.h"
#include "control/timeline.h"
#include "control/world.h"
#include "core/globals.h"
#include "feed/free_name.h"
#include "feed/panel_feed.h"
#include "lab/lab_options.h"
#include "lab/lab_report.h"
#include "lab/lab_run.h"
#include "platform/canvas.h"
#include "platform/clock.h"
#include "platform/polled_clock.h"
#include "platform/video.h"
#include "snapshot/snapshot.h"
#include "web/web_address.h"

// The page shows how far a headless run has come, and paints and takes input meanwhile.
EM_ASYNC_JS(void, PageProgress, (double tick), { await Module.page.progress(tick); });
// The run to a link's moment is over: the page shows the screen again.
EM_JS(void, PageRunUpDone, (double tick), { Module.page.runUpDone(tick); });

namespace {

int Fail(const char* program, const std::string& message, int code) {
  std::fprintf(stderr, "%s: %s\n", program, message.c_str());
  return code;
}

// Ticks run with no frame shown; the browser gets its turn, and the page the
// tick reached, whenever kBrowserTurnMs have passed, however long a tick takes.
void RunHeadless(SnapshotRun& run, long long ticks) {
  PolledClock clock;
  double lastTurn = clock.Now();
  RunLabTicks(run, ticks, [&](long long t) {
    if (!clock.Read() || clock.Now() - lastTurn < kBrowserTurnMs) return;
    PageProgress(static_cast<double>(t));
    lastTurn = clock.ReadNow();
  });
}

// As vantrel-lab runs the world and prints its dump; returns its exit code.
int RunLab(LabOptions& options) {
  if (!options.seedGiven) options.world.seed = TimeOfDaySeed();
  if (!StartWorld(options.world)) return Fail("vantrel-lab", "cannot start graphics mode: " + GraphErrorText(), 1);
  SnapshotRun run{options.world.bugs};
  RunHeadless(run, options.ticks);
  if (!WriteDump(stdout, static_cast<long long>(run.tick)))
    return Fail("vantrel-lab", "--dump: cannot write standard output", 1);
  return 0;
}

// The run to a link's moment: a turn for the browser, and the page the tick
// reached, whenever kBrowserTurnMs have passed; each stretch of ticks between
// them holds some milliseconds of them, however long a tick takes.
struct MomentLook {
  double lastTurn = 0, lastLook = 0, ticksPerMs = 1;
  std::int64_t lastTick = 0;
};
MomentLook moment;

std::int64_t LookOnTheWay(std::int64_t tick) {
  const double now = emscripten_get_now();
  if (now > moment.lastLook && tick > moment.lastTick)
    moment.ticksPerMs = static_cast<double>(tick - moment.lastTick) / (now - moment.lastLook);
  moment.lastLook = now;
  moment.lastTick = tick;
  if (now - moment.lastTurn >= kBrowserTurnMs) {
    PageProgress(static_cast<double>(tick));
    moment.lastTurn = moment.lastLook = emscripten_get_now();
  }
  constexpr double kStretchMs = 8;
  return std::clamp<std::int64_t>(static_cast<std::int64_t>(moment.ticksPerMs * kStretchMs), 1, kStretchTicks);
}

// The world of the address's answers, run on to its tick when it names one
// with its history and its timeline kept on the way, as if it had been
// watched; and then the program as after the dialog.
int RunFromAnswers(const WebStart& start) {
  SetWindowCaption("VANTREL - seed " + std::to_string(start.world.seed));
  if (!StartWorld(start.world)) return Fail("vantrel", "cannot start graphics mode: " + GraphErrorText(), 1);
  SnapshotRun run{start.world.bugs};
  // A pause the page asked for before the world was made holds.
  const bool held = Feed().controls.paused;
  StartTimeline(run);
  FeedPause(held);
  if (start.tick > 0) {
    moment = {};
    moment.lastTurn = moment.lastLook = emscripten_get_now();
    RunAhead(run, start.tick, LookOnTheWay);
    // The window saw none of those ticks: the page shown anew is drawn as they left it.
    SetVisualPage(0);
    PageRunUpDone(static_cast<double>(run.tick));
  }
  return RunProgramFrom(run);
}

}  // namespace

// argv: as ReadWebStart takes it (web_address.h).
int main(int argc, char** argv) {
  // The page's file system starts with every permission masked off, so a saved
  // world could not be read back for its download; the usual desktop mask.
  umask(022);
  WebStart start;
  std::string message;
  int code = 0;
  // A return from main would lose its code once the program has waited for the browser.
  if (!ReadWebStart(argc, argv, start, message, code)) std::exit(Fail("vantrel", message, code));
  // The page's world stays on it when it ends, to be saved, linked or followed by a new one.
  KeepEndedWorlds(true);
  switch (start.kind) {
    case WebStart::Kind::kLab: std::exit(RunLab(start.lab));
    case WebStart::Kind::kAnswers: std::exit(RunFromAnswers(start));
    case WebStart::Kind::kFile: std::exit(RunProgram(start.loadPath));
    case WebStart::Kind::kDialog: break;
  }
  std::exit(RunProgram());
}

// The page's check of a world file it was given, by the reader that --load
// uses, with nothing of the file installed: "" for a whole, valid world, else
// the one line that refuses it.
extern "C" EMSCRIPTEN_KEEPALIVE const char* WebCheckWorldFile(const char* path) {
  static std::string message;
  message.clear();
  WorldParameters saved{};
  if (!ReadSnapshot(path, saved, message)) return message.c_str();
  message.clear();
  return message.c_str();
}

// The adapter of the world on the screen, by its setting name: a link carries
// it with the readout's seed, answers and tick.
extern "C" EMSCRIPTEN_KEEPALIVE const char* WebAdapterName() { return AdapterName(graphDriver); }

// The page's Pause and Resume, as the desktop panel's: a held world runs no
// tick until it is let go, and answers its keys meanwhile.
extern "C" EMSCRIPTEN_KEEPALIVE void WebHoldWorld(int held) { FeedPause(held != 0); }

namespace {
std::string said;  // what the latest Save world said
}  // namespace

// The page's Save world, between two ticks: the file written into the file
// system the page then reads it from. True when saved; WebSaid gives the
// file's name, or why it was not saved, in one line.
extern "C" EMSCRIPTEN_KEEPALIVE int WebSaveWorld() { return SaveWorldNow(said) ? 1 : 0; }

extern "C" EMSCRIPTEN_KEEPALIVE const char* WebSaid() { return said.c_str(); }

// The page's Screenshot: the visual page drawn afresh on the canvas at the
// mode's own size, which the page writes as the PNG; returns the name the
// desktop gives a screenshot of this tick, or "" when no world is shown.
extern "C" EMSCRIPTEN_KEEPALIVE const char* WebScreenshot() {
  static char name[96];
  name[0] = '\0';
  if (!PresentCanvasNow()) return name;
  const std::string shot = PanelFileName(WorldParametersInForce(0).seed, WorldTick(), ".png", 1);
  std::snprintf(name, sizeof name, "%s", shot.c_str());
  return name;
}

// The running world's state as vantrel-lab --dump prints it, into a file of
// the page's file system; returns its path, or "" when it cannot be written.
extern "C" EMSCRIPTEN_KEEPALIVE const char* WebWriteDump() {
  constexpr const char* kPath = "/tmp/world.dump";
  std::FILE* file = std::fopen(kPath, "w");
  if (file == nullptr) return "";
  const bool written = WriteDump(file, WorldTick());
  return std::fclose(file) == 0 && written ? kPath : "";
}
