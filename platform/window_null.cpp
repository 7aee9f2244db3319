// The headless backend: the framebuffer with no window, for tests and tools.
// Keys come only from what a test queued; once they run out the keyboard
// answers Esc, so a scripted run always ends instead of waiting forever.
#include "platform/platform_local.h"
#include "platform/testing.h"

namespace {
long polls = 0;
long pollLimit = -1;
void (*pollObserver)() = nullptr;
}  // namespace

namespace window {

bool Open(std::string& /*reason*/) { return true; }
void Close() {}

void Pump(bool /*worldAdvanced*/) {
  ++polls;
  if (pollObserver != nullptr) pollObserver();
  if (pollLimit >= 0 && polls >= pollLimit) keyboard::RequestQuit();
}

void AwaitEvent() { keyboard::RequestQuit(); }

}  // namespace window

void SetPollObserver(void (*observer)()) { pollObserver = observer; }
void QuitAfterPolls(long limit) { pollLimit = limit; }
long PollCount() { return polls; }
