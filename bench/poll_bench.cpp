// The lively world run with a keyboard poll after every tick, as the program
// runs it. Built twice: against the headless surface and against the window,
// so that the two rates show what the picture costs. The window shows the
// control panel fed as the program feeds it, its charts drawn and a bug
// inspected, unless VANTREL_PANEL=off.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/lively_world.h"
#include "control/timeline.h"
#include "feed/panel_feed.h"
#include "lab/lab_run.h"
#include "platform/clock.h"
#include "platform/input.h"
#include "platform/panel.h"
#include "platform/video.h"

int main(int argc, char** argv) {
  const long long ticks = argc > 1 ? std::atoll(argv[1]) : 200000;
  const char* panel = std::getenv("VANTREL_PANEL");
  ShowPanelAtStart(panel == nullptr || std::string(panel) != "off");
  const WorldParameters world = LivelyWorld();
  if (!StartWorld(world)) {
    std::fprintf(stderr, "poll_bench: %s\n", GraphErrorText().c_str());
    return 1;
  }
  // The time inside the poll is what the picture takes from the world; the
  // machine's other load does not blur it as it blurs the overall rate.
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  Clock::duration inPoll{};
  long long keys = 0;
  SnapshotRun run{world.bugs, 0, 0};
  StartTimeline(run);
#ifdef VANTREL_BENCH_PANEL
  // The inspector follows a bug too, tick by tick, as while a person watches one.
  FeedInspectAt(bugs[1].x, bugs[1].y);
#endif
  RunLabTicks(run, ticks, [&](long long) {
#ifdef VANTREL_BENCH_PANEL
    TimelineTick(run);  // the panel's tick count, history and timeline cost the world too
#endif
    const auto before = Clock::now();
    TickDone();
    keys += KeyPressed();
    inPoll += Clock::now() - before;
  });
  const auto total = Clock::now() - start;
  const double seconds = std::chrono::duration<double>(total).count();
  std::printf("%.0f ticks/s (%lld ticks in %.3f s), %.2f%% of the time in the keyboard poll\n",
              static_cast<double>(ticks) / seconds, ticks, seconds,
              100.0 * std::chrono::duration<double>(inPoll).count() / seconds);
  CloseGraph();
  return keys > 0 ? 2 : 0;  // a key would mean something else was typed at the window
}
