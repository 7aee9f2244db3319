// The web edition's clock for its long loops. The page paints and takes input
// only while the program waits, so a loop must hand it a turn every few tens of
// milliseconds whatever a pass costs; and a read of the clock is a call out to
// the page, too dear for every pass of a fast loop.
#pragma once

#include <emscripten.h>

#include <algorithm>

// A turn for the browser at least this often keeps the page answering (twenty
// five times a second, with room for the pass that overruns it).
constexpr double kBrowserTurnMs = 40;

// Reads the clock only every so many calls, as many as keep the reads about a
// tenth of a millisecond apart: a fast loop reads it rarely, and a slow one at
// every pass, at once when its passes grow slow.
class PolledClock {
 public:
  PolledClock() : now_(emscripten_get_now()) {}

  // True when this call read the clock; Now() then holds the time.
  bool Read() {
    if (--untilRead_ > 0) return false;
    const double now = emscripten_get_now();
    const double apart = now - now_;
    if (apart < 0.05) callsPerRead_ = std::min(callsPerRead_ * 2, 4096);
    else if (apart > 0.2) callsPerRead_ = std::max(static_cast<int>(callsPerRead_ * 0.1 / apart), 1);
    untilRead_ = callsPerRead_;
    now_ = now;
    return true;
  }

  // The clock read now, after a wait that says nothing of the loop's passes.
  double ReadNow() {
    now_ = emscripten_get_now();
    return now_;
  }

  double Now() const { return now_; }

 private:
  int callsPerRead_ = 1;
  int untilRead_ = 1;
  double now_;
};
