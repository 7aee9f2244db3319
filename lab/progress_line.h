// The progress line of a lab run on a terminal: the ticks done, the ticks per
// second and the time left, rewritten in place on one line and wiped when the
// run ends.
#pragma once

#include <chrono>
#include <cstdio>
#include <string>

// The line for `done` of `total` ticks at `ticksPerSecond` (0: not measured
// yet), cut to fit `width` columns without reaching the last one.
std::string ProgressText(long long done, long long total, double ticksPerSecond, int width);

class ProgressLine {
 public:
  // Shown on `out` only when `wanted` and `out` is a terminal; `ticks` are the
  // ticks this run is to make after `startTick`.
  ProgressLine(std::FILE* out, bool wanted, long long startTick, long long ticks);
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;

  bool Shown() const { return shown_; }
  // After tick t (RunLabTicks's look): reads the clock, draws the line when
  // it is due, and answers the tick at which to look again.
  long long Look(long long t);
  // The run has ended: the line is wiped, so that what follows starts clean.
  void Clear();

 private:
  using Clock = std::chrono::steady_clock;
  void DrawAt(long long t, Clock::time_point now);
  void Draw(const std::string& text);

  std::FILE* out_;
  bool shown_;
  long long startTick_, ticks_;
  long long ticksPerClock_ = 1;
  Clock::time_point lastClock_, lastDraw_;
  long long tickAtClock_, tickAtDraw_;
  bool drawn_ = false;  // the terminal shows a line, to be wiped at the end
};
