// Shared only inside platform/: the window backend's door to the desktop
// control panel, which draws the panel's feed with Dear ImGui.
#pragma once

#include <cstddef>

#include "platform/panel.h"
#include "platform/window_layout.h"

struct SDL_Window;
struct SDL_Renderer;
union SDL_Event;

namespace panel {

extern bool shownAtStart;

// Window backend: the panel's drawing on the window's renderer.
void Open(SDL_Window* window, SDL_Renderer* renderer);
void Close();
// Mouse and window events for the panel, which lies at area; keys never reach
// it. True when the panel needs a few frames to answer (a press, a release, a
// movement over it).
bool TakeEvent(const SDL_Event& event, const ScreenRect& area);
// Builds and draws the panel into area. Returns what the user asked of the window.
enum class Request { kNone, kHide, kFitPicture };
Request Draw(const ScreenRect& area);
// The window's title: the seed, the measured speed, and whether the world is held.
void Title(char* title, std::size_t size);
// True while frames should follow the display's refresh: a held or paced world.
bool WantsEveryFrame();
// A click on the picture at emulated pixel (x, y): the bug there is inspected.
void PictureClicked(int x, int y);
// The pointer over the picture at emulated pixel (x, y), or off it (x < 0): a
// bug under it gets a short tip.
void PictureHovered(int x, int y);
// The inspected bug's centre in emulated pixels; false when none lives.
bool InspectedAt(int& x, int& y);

}  // namespace panel
