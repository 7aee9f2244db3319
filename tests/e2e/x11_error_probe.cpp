// For x11_errors_test.sh: a world in the window, then an X error for an event
// sent to a window already destroyed that is read only after SDL has quit, as
// the errors of SDL's own late sends are. The program must still end with 0.
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>

#include "control/world.h"
#include "platform/video.h"

namespace {

Display* own = nullptr;

// Registered before the window's own clean-up, so it runs after SDL_Quit.
void ReadLateError() { XSync(own, False); }

}  // namespace

int main() {
  own = XOpenDisplay(nullptr);
  if (own == nullptr) {
    std::fprintf(stderr, "x11_error_probe: no X display\n");
    return 2;
  }
  std::atexit(ReadLateError);
  WorldParameters world = DefaultWorldParameters();
  world.seed = 1;
  if (!StartWorld(world)) {
    std::fprintf(stderr, "x11_error_probe: %s\n", GraphErrorText().c_str());
    return 2;
  }
  const Window gone = XCreateSimpleWindow(own, DefaultRootWindow(own), 0, 0, 1, 1, 0, 0, 0);
  XDestroyWindow(own, gone);
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = gone;
  event.xclient.format = 32;
  XSendEvent(own, gone, False, NoEventMask, &event);
  XFlush(own);
  CloseGraph();
  return 0;
}
