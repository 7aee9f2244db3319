// vantrel: the interactive program. Settings come from the environment; the
// one argument it takes starts it from a saved world.
#include <cstdio>
#include <cstring>
#include <string>

#include "control/run_driver.h"

int main(int argc, char** argv) {
  std::string loadPath;
  if (argc >= 2 && std::strcmp(argv[1], "--load") == 0) {
    if (argc != 3 || argv[2][0] == '\0') {
      std::fprintf(stderr, "vantrel: --load: needs one world file\n");
      return 1;
    }
    loadPath = argv[2];
  } else if (argc != 1) {
    std::fprintf(stderr, "vantrel: %s: unknown argument; vantrel takes none, or --load FILE\n", argv[1]);
    return 1;
  }
  std::string message;
  if (!ReadSettings(message)) {
    std::fprintf(stderr, "vantrel: %s\n", message.c_str());
    return 1;
  }
  return RunProgram(loadPath);
}
