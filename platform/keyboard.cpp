// The keyboard: a queue of PC key codes filled by the window, polled by the world
// between ticks.
#include <cstdint>

#include "platform/input.h"
#include "platform/platform_local.h"

namespace keyboard {
namespace {

// A fixed ring: typing can never make the running world allocate.
constexpr int kQueueSize = 256;
std::uint8_t queue[kQueueSize];
int head = 0, count = 0;
bool quit = false;

// What the window has been told so far, so each poll passes on only what is new.
std::uint64_t ticksAtLastPoll = 0;
std::uint64_t pictureAtLastPoll = 0;

}  // namespace

void Push(std::uint8_t code) {
  if (count == kQueueSize) return;
  queue[(head + count) % kQueueSize] = code;
  ++count;
}

void PushExtended(std::uint8_t scanCode) {
  if (count > kQueueSize - 2) return;  // never half a two-code key
  Push(0);
  Push(scanCode);
}

volatile std::sig_atomic_t interrupted = 0;

void RequestQuit() { quit = true; }
bool QuitRequested() { return quit || interrupted; }
bool Waiting() { return count > 0; }

void Clear() {
  head = count = 0;
  quit = false;
  interrupted = 0;
}

}  // namespace keyboard

bool KeyPressed() {
  if (surface::graphicsOpen) {
    const std::uint64_t ticks = pacing::ticksDone - keyboard::ticksAtLastPoll;
    const bool drawn = surface::pictureVersion != keyboard::pictureAtLastPoll;
    keyboard::ticksAtLastPoll = pacing::ticksDone;
    keyboard::pictureAtLastPoll = surface::pictureVersion;
    window::Pump(ticks, ticks > 0 || drawn);
  }
  if (keyboard::interrupted) keyboard::quit = true;
  return keyboard::quit || keyboard::count > 0;
}

bool EndRequested() { return keyboard::QuitRequested(); }

void ForgetEndRequest() {
  keyboard::quit = false;
  keyboard::interrupted = 0;
}

std::uint8_t ReadKey() {
  while (!keyboard::QuitRequested() && keyboard::count == 0) window::AwaitEvent();
  if (keyboard::interrupted) keyboard::quit = true;
  if (keyboard::quit) return 27;
  const std::uint8_t code = keyboard::queue[keyboard::head];
  keyboard::head = (keyboard::head + 1) % keyboard::kQueueSize;
  --keyboard::count;
  return code;
}
