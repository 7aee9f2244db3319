// The desktop control panel beside the emulated screen. What it shows and
// what its controls do come from the panel's feed (control/panel_feed.h); the
// platform adds only its drawing, and whether it is shown at first.
#pragma once

// Program start: whether the window shows the panel at first (VANTREL_PANEL).
void ShowPanelAtStart(bool shown);
