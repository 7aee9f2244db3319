// The keyboard: a queue of PC key codes filled by the window, polled by the world
// between ticks; also where a running world is paced.
#include <chrono>
#include <thread>

#include "platform/platform.h"
#include "platform/platform_local.h"
#include "platform/testing.h"

namespace keyboard {
namespace {

// A fixed ring: typing can never make the running world allocate.
constexpr int kQueueSize = 256;
std::uint8_t queue[kQueueSize];
int head = 0, count = 0;
bool quit = false;

using Clock = std::chrono::steady_clock;
Clock::time_point nextTick{};

// Holds a capped world to its rate; a world that fell behind is not made to catch up.
void Pace() {
  if (surface::ticksPerSecondCap <= 0) return;
  const auto period = std::chrono::nanoseconds(1'000'000'000LL / surface::ticksPerSecondCap);
  const auto now = Clock::now();
  if (nextTick < now - period) nextTick = now;
  std::this_thread::sleep_until(nextTick);
  nextTick += period;
}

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

void Clear() {
  head = count = 0;
  quit = false;
  interrupted = 0;
}

}  // namespace keyboard

bool KeyPressed() {
  if (surface::graphicsOpen) {
    static std::uint64_t writesAtLastPoll = 0;
    const std::uint64_t writes = surface::WritesSoFar();
    const bool advanced = writes != writesAtLastPoll;
    writesAtLastPoll = writes;
    if (advanced) keyboard::Pace();
    window::Pump(advanced);
  }
  if (keyboard::interrupted) keyboard::quit = true;
  return keyboard::quit || keyboard::count > 0;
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

std::uint32_t TimeOfDaySeed() {
  const auto ns = std::chrono::system_clock::now().time_since_epoch().count();
  const auto mixed = static_cast<std::uint64_t>(ns) * 0x9E3779B97F4A7C15ULL;
  return static_cast<std::uint32_t>(mixed >> 32);
}

void QueueKey(std::uint8_t code) { keyboard::Push(code); }
void QueueExtendedKey(std::uint8_t scanCode) { keyboard::PushExtended(scanCode); }
