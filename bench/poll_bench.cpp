// The lively world run with a keyboard poll after every tick, as the program
// runs it. Built twice: against the headless surface and against the window,
// so that the two rates show what the picture costs.
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "control/control.h"
#include "bench/lively_world.h"
#include "lab/lab.h"
#include "platform/platform.h"

int main(int argc, char** argv) {
  const LabOptions o = LivelyWorld(argc > 1 ? std::atoll(argv[1]) : 200000);
  std::string message;
  if (!StartLabWorld(o, message)) {
    std::fprintf(stderr, "poll_bench: %s\n", message.c_str());
    return 1;
  }
  // The time inside the poll is what the picture takes from the world; the
  // machine's other load does not blur it as it blurs the overall rate.
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  Clock::duration inPoll{};
  long long keys = 0;
  RunLabTicks(o, [&](long long) {
    const auto before = Clock::now();
    keys += KeyPressed();
    inPoll += Clock::now() - before;
  });
  const auto total = Clock::now() - start;
  const double seconds = std::chrono::duration<double>(total).count();
  std::printf("%.0f ticks/s (%lld ticks in %.3f s), %.2f%% of the time in the keyboard poll\n",
              static_cast<double>(o.ticks) / seconds, o.ticks, seconds,
              100.0 * std::chrono::duration<double>(inPoll).count() / seconds);
  CloseGraph();
  return keys > 0 ? 2 : 0;  // a key would mean something else was typed at the window
}
