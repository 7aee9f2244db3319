// Shared only inside platform/: the control panel's state, which the headless
// backend links too (it never pauses), and the window backend's door to the
// panel's drawing.
#pragma once

#include <cstdint>

#include "platform/panel.h"
#include "platform/window_layout.h"

struct SDL_Window;
struct SDL_Renderer;
union SDL_Event;

namespace panel {

extern void (*feed)(PanelReadout& readout);
extern bool (*saveAction)(std::string& said);
extern bool paused;       // the user holds the world
extern bool stepPending;  // one tick asked for while paused
extern bool shownAtStart;

// Window backend: the panel's drawing on the window's renderer.
void Open(SDL_Window* window, SDL_Renderer* renderer);
void Close();
// Mouse and window events for the panel, which lies at area; keys never reach
// it. True when the panel needs a few frames to answer (a press, a release, a
// movement over it).
bool TakeEvent(const SDL_Event& event, const ScreenRect& area);
// Builds and draws the panel into area; ticksPerSecond is the measured speed.
// Returns what the user asked of the window.
enum class Request { kNone, kHide };
Request Draw(const ScreenRect& area, long ticksPerSecond);

}  // namespace panel
