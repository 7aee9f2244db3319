// The run driver: set-up, then one tick and one look at the keyboard, until Esc.
#include "control/control.h"
#include "platform/platform.h"
#include "statistics/statistics.h"

namespace {

void StartWorld() {
  RunSetup(maxX, maxY, maxColor, population);
  DrawAllBugs(bugs, population);
  ResetCounters();
}

}  // namespace

int RunProgram() {
  InitConsole();
  StartWorld();
  for (;;) {
    SimulationTick(bugs, population, maxX, maxY);
    if (population == 0) {
      // Extinction with a restart asked for: back to the dialog in text mode.
      CloseGraph();
      StartWorld();
    }
    if (KeyPressed()) {
      lastKey = ReadKey();
      if (lastKey == 27) {
        CloseGraph();
        return 0;
      }
      if (HasStatisticsPage(graphDriver)) ShowStatistics();
    }
  }
}
