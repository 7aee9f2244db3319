// The run driver: set-up, then one tick and one look at the keyboard, until Esc.
#include "control/run_driver.h"

#include "control/display_setup.h"
#include "control/globals.h"
#include "platform/clock.h"
#include "platform/input.h"
#include "platform/video.h"
#include "population/tick.h"
#include "statistics/statistics_page.h"

int RunProgram() {
  InitConsole();
  RunSetup();
  for (;;) {
    SimulationTick(bugs, population, maxX, maxY);
    if (population == 0) {
      // Extinction with a restart asked for: back to the dialog in text mode.
      CloseGraph();
      RunSetup();
    }
    TickDone();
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
