// vantrel: the interactive program. Settings come from the environment; the
// command line asks for help or the version, or starts from a saved world.
#include <cstdio>
#include <cstring>
#include <string>

#include "control/run_driver.h"
#include "control/setting_check.h"

namespace {

// Adjacent literals join into one string, which is written with fputs and so needs no escaping for
// printf. Settings and exit codes are described here by hand: a change to either must be made in
// this text too.
constexpr const char* kUsage =
    "Usage: vantrel [--help | --version | --load FILE]\n"
    "\n"
    "An artificial-life simulation: bugs whose six movement genes evolve as they\n"
    "graze on bacteria. The questions are asked in this terminal, then the world\n"
    "runs in a window with a control panel beside it, as fast as the machine\n"
    "allows: VANTREL_TPS=300 vantrel (or the panel's Watch button) shows it at a\n"
    "pace a person can watch, and the panel's timeline goes back to any tick.\n"
    "\n"
    "  --help       this text\n"
    "  --version    the program's version\n"
    "  --load FILE  start from the world saved in FILE instead of the questions\n"
    "\n"
    "Keys in the window: Esc ends the program (asking first while a live change or\n"
    "a branch of the timeline is kept in no file); any other key shows the\n"
    "statistics page (EGA, IBM 8514, Hercules and VGA).\n"
    "\n"
    "Settings (environment):\n"
    "  VANTREL_ADAPTER  cga, mcga, ega, ega64, egamono, ibm8514, hercmono, att400,\n"
    "                   vga (default), pc3270, none\n"
    "  VANTREL_SEED     0..4294967295, the seed of every world (default: the clock)\n"
    "  VANTREL_TPS      1..1000000, at most this many ticks per second\n"
    "  VANTREL_PANEL    on (default) or off: the control panel at start\n"
    "  VANTREL_SAVE     a file the world is saved to when the program ends\n"
    "  VANTREL_CPU      reference, plain, sse2, avx2, avx512 or auto (default): the\n"
    "                   level of vector code the world runs on; every level gives\n"
    "                   the same world (reference: the rules as they read, slowly)\n"
    "\n"
    "Exit codes: 0 ended by the user or the end of input; 1 graphics mode could\n"
    "not start (with no display at all, said before the questions), a bad\n"
    "argument, setting or world file, or a read error.\n";

// Matches the whole argument, case included, so "--Help" or "--load=world" is not recognised.
bool Is(const char* argument, const char* flag) { return std::strcmp(argument, flag) == 0; }

}  // namespace

// Arguments are dealt with before the settings are read, so --help and --version still answer when
// an environment setting is invalid.
int main(int argc, char** argv) {
  if (argc == 2 && Is(argv[1], "--help")) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (argc == 2 && Is(argv[1], "--version")) {
    std::printf("vantrel %s\n", VANTREL_VERSION);
    return 0;
  }
  // Stays empty unless --load is given. An empty file name is refused below, so an empty path
  // reaching RunProgram can only mean that no file was asked for.
  std::string loadPath;
  if (argc >= 2 && Is(argv[1], "--load")) {
    // "--load" alone makes argc 2 and "--load a b" makes it 4; both are refused. The count is
    // tested first, so argv[2] is read only when it exists.
    if (argc != 3 || argv[2][0] == '\0') {
      std::fprintf(stderr, "vantrel: --load: needs one world file\n");
      return 1;
    }
    loadPath = argv[2];
  } else if (argc != 1) {
    // --help and --version stand alone: whatever follows them is as unknown as anything else.
    const char* unknown = Is(argv[1], "--help") || Is(argv[1], "--version") ? argv[2] : argv[1];
    // A lone --help or --version has already returned, so argv[2] exists when it is chosen:
    // "--help foo" names foo, and so does "foo --help".
    std::fprintf(stderr, "vantrel: %s: unknown argument; see vantrel --help\n", ShownValue(unknown).c_str());
    return 1;
  }
  std::string message;
  // Checked before RunProgram, so a bad setting ends the program with its message before the run
  // begins.
  if (!ReadSettings(message)) {
    std::fprintf(stderr, "vantrel: %s\n", message.c_str());
    return 1;
  }
  return RunProgram(loadPath);
}
