// vantrel: the interactive program. It takes no arguments; settings come from
// the environment.
#include <cstdio>
#include <string>

#include "control/run_driver.h"

int main() {
  std::string message;
  if (!ReadSettings(message)) {
    std::fprintf(stderr, "vantrel: %s\n", message.c_str());
    return 1;
  }
  return RunProgram();
}
