// The control panel's state that the run sees: the feed of its readout, the
// run's way to save the world, and whether the world is held.
#include "platform/panel_local.h"

namespace panel {
void (*feed)(PanelReadout& readout) = nullptr;
bool (*saveAction)(std::string& said) = nullptr;
bool paused = false;
bool stepPending = false;
bool shownAtStart = true;
}  // namespace panel

void SetPanelFeed(void (*fill)(PanelReadout& readout)) { panel::feed = fill; }
void SetPanelSaveAction(bool (*save)(std::string& said)) { panel::saveAction = save; }

bool WorldHeld() {
  if (!panel::paused) return false;
  if (!panel::stepPending) return true;
  panel::stepPending = false;
  return false;
}

void ShowPanelAtStart(bool shown) { panel::shownAtStart = shown; }
