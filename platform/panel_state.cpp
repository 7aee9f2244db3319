// The control panel's state that outlives a window: whether it is shown at first.
#include "platform/panel_local.h"

namespace panel {
bool shownAtStart = true;
}  // namespace panel

void ShowPanelAtStart(bool shown) { panel::shownAtStart = shown; }
