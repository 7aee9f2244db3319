// Where the emulated screen and the control panel sit in a window, and how big
// the first window is. Plain arithmetic, no window system: every backend that
// shows the screen (the desktop window, a canvas) scales it by the same rule.
#pragma once

// The emulated screen is shown at a monitor's 4:3 shape. Its height is a whole
// number of emulated rows whenever one row per screen row fits, so rows never
// differ in height; the width follows from the height. It is drawn in two
// steps: enlarged by whole factors with every pixel copied (prescaleY exactly
// the picture's rows per emulated row, prescaleX the least that reaches the
// picture's width), then brought to the picture's size with linear filtering,
// so every emulated pixel spans the same width on the screen (its edges
// blended) instead of some columns being doubled and others not.
struct ScreenRect {
  int x, y, w, h;
};

struct WindowLayout {
  ScreenRect picture;  // the emulated screen
  ScreenRect panel;    // the control panel; w == 0 when it is hidden
  int prescaleX, prescaleY;  // the whole factors of the first step, at least 1
};

// The control panel's width beside the picture, and the least height it wants.
constexpr int kPanelWidth = 256;
constexpr int kPanelMinHeight = 600;

// The largest picture (width and height) that fits into width x height for a
// screen of that many rows.
ScreenRect FitPicture(int width, int height, int rows);

// The picture centred in what the panel leaves of a width x height window; the
// panel, when shown, takes the window's right edge at its full height.
WindowLayout LayOutWindow(int width, int height, int cols, int rows, bool panelShown);

// The first window for a screen of cols x rows on a usable display area of
// usableWidth x usableHeight: the largest that fits, the panel beside the
// picture. The panel starts hidden (panelShown false) only when making room for
// it would show the screen at less than one screen pixel per emulated pixel
// while without it the whole screen fits.
struct FirstWindow {
  int width, height;
  bool panelShown;
};
FirstWindow ChooseFirstWindow(int usableWidth, int usableHeight, int rows, bool panelWanted);
