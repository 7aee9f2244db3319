// The window's layout: the picture's size and place, the panel's strip, and the
// size of the first window.
#include "platform/window_layout.h"

#include <algorithm>

ScreenRect FitPicture(int width, int height, int rows) {
  // The tallest h whose width h * 4 / 3, rounded down, is no wider than width.
  int h = std::min(height, (3 * width + 2) / 4);
  if (h >= rows) h = h / rows * rows;
  h = std::max(h, 1);
  return {0, 0, std::max(h * 4 / 3, 1), h};
}

WindowLayout LayOutWindow(int width, int height, int cols, int rows, bool panelShown) {
  // A window too narrow for the panel and a picture shows the picture alone.
  const bool panel = panelShown && width > kPanelWidth;
  const int area = panel ? width - kPanelWidth : width;
  ScreenRect picture = FitPicture(area, height, rows);
  picture.x = (area - picture.w) / 2;
  picture.y = (height - picture.h) / 2;
  WindowLayout layout{};
  layout.picture = picture;
  layout.panel = panel ? ScreenRect{area, 0, kPanelWidth, height} : ScreenRect{width, 0, 0, height};
  layout.prescaleY = std::max(1, picture.h / rows);
  layout.prescaleX = std::max(1, (picture.w + cols - 1) / cols);
  return layout;
}

FirstWindow ChooseFirstWindow(int usableWidth, int usableHeight, int rows, bool panelWanted) {
  const ScreenRect bare = FitPicture(usableWidth, usableHeight, rows);
  if (panelWanted && usableWidth > kPanelWidth) {
    const ScreenRect beside = FitPicture(usableWidth - kPanelWidth, usableHeight, rows);
    // The panel never costs the screen its full size when the display can show it whole.
    if (beside.h >= rows || bare.h < rows)
      return {beside.w + kPanelWidth, std::clamp(kPanelMinHeight, beside.h, usableHeight), true};
  }
  return {bare.w, bare.h, false};
}
