// X errors that SDL's X11 driver would make fatal but that mean nothing here.
// Apart from window_sdl.cpp so that Xlib's macros reach no other code.
#include <X11/Xlib.h>
#include <X11/Xproto.h>

#include "platform/platform_local.h"

namespace {

XErrorHandler previous = nullptr;

// An event SDL sends to a window that was destroyed just before (Esc, a new
// world) reaches nobody, and that is all; Xlib's own handler would end the
// program with exit code 1 for it. SDL wakes its event wait with such events on
// a second connection of its own, whose errors are read only when SDL closes it
// as the program ends, after SDL has put back the handler it found at its start:
// so this one must be installed first, and SDL's then hands errors on to it.
int OnXError(Display* display, XErrorEvent* error) {
  if (error->error_code == BadWindow && error->request_code == X_SendEvent) return 0;
  return previous != nullptr ? previous(display, error) : 0;
}

}  // namespace

void window::ForgiveSendsToGoneWindows() {
  if (previous == nullptr) previous = XSetErrorHandler(OnXError);
}
