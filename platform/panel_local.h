// Shared only inside platform/: the window backend's door to the desktop
// control panel, which opens Dear ImGui for the contents the program gives it.
#pragma once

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
panel_contents::Request Draw(const ScreenRect& area);

}  // namespace panel
