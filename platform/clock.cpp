// The clock: a seed from the time of day, and the pacing of a capped world,
// held at the run driver's tick marker.
#include "platform/clock.h"

#include <chrono>
#include <thread>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "platform/platform_local.h"

namespace pacing {

std::uint64_t ticksDone = 0;
std::int32_t ticksPerSecondCap = 0;

namespace {

using Clock = std::chrono::steady_clock;
Clock::time_point nextTick{};

#ifndef __EMSCRIPTEN__
// A slow world waits with its window answering: the panel stays live and a
// key typed meanwhile ends the wait, so it is taken without delay.
void WaitUntil(Clock::time_point deadline) {
  if (!surface::graphicsOpen) {
    std::this_thread::sleep_until(deadline);
    return;
  }
  for (auto now = Clock::now(); now < deadline; now = Clock::now()) {
    if (keyboard::QuitRequested() || keyboard::Waiting()) return;
    window::Idle(std::chrono::duration_cast<std::chrono::microseconds>(deadline - now).count());
  }
}
#endif

}  // namespace
}  // namespace pacing

using namespace pacing;

std::uint32_t TimeOfDaySeed() {
  const auto ns = std::chrono::system_clock::now().time_since_epoch().count();
  const auto mixed = static_cast<std::uint64_t>(ns) * 0x9E3779B97F4A7C15ULL;
  return static_cast<std::uint32_t>(mixed >> 32);
}

void PaceTicks(std::int32_t ticksPerSecond) { ticksPerSecondCap = ticksPerSecond; }
std::int32_t TicksPerSecondCap() { return ticksPerSecondCap; }

// Each tick has its time on a steady grid, so the rate holds however the
// waits fall: a tick that is late (a frame drawn, a wait that overslept) is
// made up at once by the next ones. A world held up for long (paused, the
// statistics page, a slow machine) starts a new grid rather than racing.
void TickDone() {
  ++ticksDone;
  if (ticksPerSecondCap <= 0) return;
  constexpr auto kMostBehind = std::chrono::milliseconds(200);
  const auto period = std::chrono::nanoseconds(1'000'000'000LL / ticksPerSecondCap);
  const auto now = Clock::now();
  if (nextTick < now - kMostBehind) nextTick = now;
#ifdef __EMSCRIPTEN__
  // A page must not spin: its wait is the browser's turn, which its timers
  // give in steps of a few milliseconds, so short waits are gathered up.
  const auto ahead = std::chrono::duration_cast<std::chrono::milliseconds>(nextTick - now);
  if (ahead.count() >= 4) emscripten_sleep(static_cast<unsigned>(ahead.count()));
#else
  WaitUntil(nextTick);
#endif
  nextTick += period;
}
