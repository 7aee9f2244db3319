// The web edition's entry points: the program as the page starts it, and the
// page's lab run (a seeded world run headless, reporting vantrel-lab's dump).
#include <emscripten.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "control/run_driver.h"
#include "control/world.h"
#include "lab/lab_options.h"
#include "lab/lab_report.h"
#include "lab/lab_run.h"
#include "platform/clock.h"
#include "platform/video.h"

int main() {
  std::string message;
  if (!ReadSettings(message)) {
    std::fprintf(stderr, "vantrel: %s\n", message.c_str());
    std::exit(1);
  }
  // A return from main would lose its code once the program has waited for the browser.
  std::exit(RunProgram());
}

// The page shows how far a lab run has come, and paints and takes input meanwhile.
EM_ASYNC_JS(void, PageLabProgress, (double tick), { await Module.page.labProgress(tick); });

namespace {

int Fail(const std::string& message, int code) {
  std::fprintf(stderr, "vantrel-lab: %s\n", message.c_str());
  return code;
}

}  // namespace

// The lab's flags, one to a line; the dump goes to standard output. Returns
// what vantrel-lab would exit with.
extern "C" EMSCRIPTEN_KEEPALIVE int WebLab(const char* flags) {
  std::vector<std::string> words{"vantrel-lab"};
  for (const char* p = flags; *p != '\0';) {
    const char* end = p;
    while (*end != '\0' && *end != '\n') ++end;
    words.emplace_back(p, end);
    p = *end == '\n' ? end + 1 : end;
  }
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  LabOptions options;
  std::string message;
  if (ParseLabOptions(static_cast<int>(argv.size()), argv.data(), options, message) != ParseResult::kRun)
    return Fail(message.empty() ? "the page runs worlds only" : message, 2);
  if (!options.seedGiven) options.world.seed = TimeOfDaySeed();
  if (!StartWorld(options.world)) return Fail("cannot start graphics mode: " + GraphErrorText(), 1);
  // A long run must not hold the page: about twenty times a second it hands the browser a turn.
  double lastTurn = emscripten_get_now();
  const LabRun run = RunLabTicks(options.ticks, [&lastTurn](long long t) {
    if (t % 1024 != 0 || emscripten_get_now() - lastTurn < 50) return;
    PageLabProgress(static_cast<double>(t));
    lastTurn = emscripten_get_now();
  });
  WriteDump(stdout, run.ticksRun);
  std::fflush(stdout);
  return 0;
}
