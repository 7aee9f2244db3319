// The headless backend: the framebuffer with no window, for tests and tools.
// Keys come only from what a test queued; once they run out the keyboard
// answers Esc, so a scripted run always ends instead of waiting forever.
#include "platform/platform_local.h"

namespace window {

bool Open(std::string& /*reason*/) { return true; }
void Close() {}
void Pump(bool /*worldAdvanced*/) {}
void AwaitEvent() { keyboard::RequestQuit(); }

}  // namespace window
