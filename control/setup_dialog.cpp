// RunSetup: the banner and the questions of the set-up dialog, then the world
// the answers describe.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/globals.h"
#include "core/parameters.h"
#include "core/random.h"
#include "control/run_driver.h"
#include "control/world.h"
#include "platform/input.h"
#include "platform/video.h"

namespace {

constexpr const char* kBanner[] = {
    "",
    "VANTREL V1.0",
    "",
    "An artificial-life simulation after a published description of",
    "bugs whose six movement genes evolve as they graze on bacteria,",
    "split when old and well fed, and starve when they find no food.",
    "",
    "Written by the VANTREL team.",
    "",
};

// Asks until the answer lies in the parameter's range; a refused answer is
// asked again on the next line without a message.
std::int16_t AskNumber(const WorldParameter& parameter) {
  for (;;) {
    WriteText(parameter.question);
    const std::int32_t n = ReadNumber();
    SkipLine();
    if (InRange(parameter, n)) return static_cast<std::int16_t>(n);
  }
}

// Only the first character counts: no blanks are skipped.
bool AskYesNo(const WorldParameter& parameter) {
  WriteText(parameter.question);
  const std::string answer = ReadLine();
  return !answer.empty() && (answer[0] == 'y' || answer[0] == 'Y');
}

// The questions in the table's order; the new-creature count only without a restart.
void RunDialog(WorldParameters& world) {
  ClrScr();
  for (const char* line : kBanner) WriteLine(line);
  for (const WorldParameter& parameter : WorldParameterTable()) {
    if (parameter.yesNo) world.restart = AskYesNo(parameter);
    else if (parameter.number != &WorldParameters::newCount || !world.restart)
      world.*parameter.number = AskNumber(parameter);
  }
}

}  // namespace

WorldParameters RunSetup() {
  // The record as the lab's flags start it, so that a world that restarts,
  // never asked its number of new bugs, keeps the same one as the lab's and
  // the page's and its file has their bytes.
  WorldParameters world = DefaultWorldParameters();
  world.seed = Randomize();
  world.adapter = adapterSetting;
  // Plain ASCII, which every window manager shows as it is.
  SetWindowCaption("VANTREL - seed " + std::to_string(world.seed));
  RunDialog(world);
  ClrScr();
  if (StartWorld(world)) return world;
  // A silent exit would leave the user guessing, so say why in one line.
  std::fprintf(stderr, "vantrel: cannot start graphics mode: %s\n", GraphErrorText().c_str());
  std::exit(1);
}
