// The desktop control panel beside the emulated screen. The platform opens
// Dear ImGui on the window, hands it the mouse and draws its frames; what the
// panel shows and does are the program's, given at link time by the routines
// of panel_contents (the desktop program's, over the panel's feed).
#pragma once

#include <cstddef>

// Program start: whether the window shows the panel at first (VANTREL_PANEL).
void ShowPanelAtStart(bool shown);

namespace panel_contents {

// What the user asked of the window from the panel.
enum class Request { kNone, kHide, kFitPicture };

// A new window's panel: what the contents keep of the last one is let go.
void Opened();
// The panel's widgets, inside its ImGui window, at every frame it is shown.
Request Draw();
// A left press at window pixel (x, y), as it comes: a button whose every
// press counts sees two that come between two frames.
void PressedAt(float x, float y);
// The window's title: the seed, the measured speed, and whether the world is held.
void Title(char* title, std::size_t size);
// True while frames should follow the display's refresh: a held or paced world.
bool WantsEveryFrame();
// A click on the picture at emulated pixel (x, y): the bug there is inspected.
void PictureClicked(int x, int y);
// The pointer over the picture at emulated pixel (x, y), or off it (x < 0).
void PictureHovered(int x, int y);
// The inspected bug's centre in emulated pixels; false when none lives.
bool InspectedAt(int& x, int& y);
// The bug a zoomed view keeps in sight, its centre in emulated pixels; false
// when none is followed.
bool FollowedAt(int& x, int& y);
// The picture was dragged by hand: the view follows no bug until asked again.
void PannedByHand();
// After every frame the window shows, the panel's or not: the contents may
// take the world's page for a film.
void Presented();
// While no tick changes the picture: true when the contents change by
// themselves and want a frame (a message to take away, a film's frame due).
bool WantsFrame();
// The window and its panel are closing: whatever the contents still write
// (a film) is finished.
void Closed();

}  // namespace panel_contents
