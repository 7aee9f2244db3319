// The headless backend: the framebuffer with no window, for tests and tools, and
// the hooks tests drive it with. Keys come only from what a test queued; once
// they run out the keyboard answers Esc, so a scripted run always ends instead
// of waiting forever.
#include <chrono>
#include <thread>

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

void Pump(std::uint64_t /*ticks*/, bool /*pictureChanged*/) {
  ++polls;
  if (pollObserver != nullptr) pollObserver();
  if (pollLimit >= 0 && polls >= pollLimit) keyboard::RequestQuit();
}

void Idle(std::int64_t microseconds) { std::this_thread::sleep_for(std::chrono::microseconds(microseconds)); }

void AwaitEvent() { keyboard::RequestQuit(); }

}  // namespace window

bool ScreenAvailable(std::string& /*reason*/) { return true; }

void QueueKey(std::uint8_t code) { keyboard::Push(code); }
void QueueExtendedKey(std::uint8_t scanCode) { keyboard::PushExtended(scanCode); }
void QueueQuit() { keyboard::RequestQuit(); }
void ForgetKeys() { keyboard::Clear(); }

void SetConsoleFiles(std::FILE* input, std::FILE* output) {
  console::in = input;
  console::out = output;
}

void SetEndOfInputHook(void (*hook)()) { console::endOfInputHook = hook; }

void SetPollObserver(void (*observer)()) { pollObserver = observer; }
void QuitAfterPolls(long limit) { pollLimit = limit < 0 ? -1 : polls + limit; }
long PollCount() { return polls; }
