// The progress line of a lab run: its text, and when it is drawn. Reading the
// clock after every tick would cost a tiny world a share of its speed, so it is
// read only every so many ticks, as many as keep it read about every few
// milliseconds as the world's speed changes.
#include "lab/progress_line.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>

namespace {

constexpr auto kClockEvery = std::chrono::milliseconds(5);
constexpr long long kMostTicksPerClock = 1LL << 20;
constexpr auto kDrawEvery = std::chrono::milliseconds(500);  // a short run shows no line at all
constexpr int kWidthUnknown = 80;

// 1234567 as "1,234,567".
std::string Grouped(long long n) {
  std::string digits = std::to_string(n);
  for (auto at = static_cast<long long>(digits.size()) - 3; at > 0; at -= 3)
    digits.insert(static_cast<std::size_t>(at), ",");
  return digits;
}

// Seconds as "0:01:05"; hours grow as they need.
std::string Duration(long long seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", seconds / 3600, seconds / 60 % 60, seconds % 60);
  return text;
}

int TerminalWidth(std::FILE* out) {
  winsize size{};
  if (ioctl(fileno(out), TIOCGWINSZ, &size) != 0 || size.ws_col == 0) return kWidthUnknown;
  return size.ws_col;
}

}  // namespace

std::string ProgressText(long long done, long long total, double ticksPerSecond, int width) {
  const long long percent = total > 0 ? done * 100 / total : 100;
  std::string text = "tick " + Grouped(done) + " of " + Grouped(total) + " (" + std::to_string(percent) + "%)";
  if (ticksPerSecond > 0) {
    const auto left = static_cast<long long>(static_cast<double>(total - done) / ticksPerSecond + 0.5);
    text += ", " + Grouped(static_cast<long long>(ticksPerSecond + 0.5)) + " ticks/s, " + Duration(left) + " left";
  }
  // The last column would wrap the line on some terminals, and a carriage
  // return then goes back only to the wrapped part.
  if (width >= 1 && text.size() > static_cast<std::size_t>(width - 1)) text.resize(static_cast<std::size_t>(width - 1));
  return text;
}

ProgressLine::ProgressLine(std::FILE* out, bool wanted, long long startTick, long long ticks)
    : out_(out),
      shown_(wanted && ticks > 0 && isatty(fileno(out)) == 1),
      startTick_(startTick),
      ticks_(ticks),
      lastClock_(Clock::now()),
      lastDraw_(lastClock_),
      tickAtClock_(startTick),
      tickAtDraw_(startTick) {}

// The ticks between two looks grow by doubling while the looks come quickly,
// and fall at once to what the last one measured when the world has slowed.
long long ProgressLine::Look(long long t) {
  const Clock::time_point now = Clock::now();
  const Clock::duration sinceClock = now - lastClock_;
  if (sinceClock < kClockEvery / 2)
    ticksPerClock_ = std::min(ticksPerClock_ * 2, kMostTicksPerClock);
  else if (sinceClock > kClockEvery * 2)
    ticksPerClock_ = std::max<long long>((t - tickAtClock_) * kClockEvery / sinceClock, 1);
  lastClock_ = now;
  tickAtClock_ = t;
  if (now - lastDraw_ >= kDrawEvery) DrawAt(t, now);
  return t + ticksPerClock_;
}

// The speed of the last half second, so that the time left follows a world
// that changes pace.
void ProgressLine::DrawAt(long long t, Clock::time_point now) {
  const double seconds = std::chrono::duration<double>(now - lastDraw_).count();
  const double rate = static_cast<double>(t - tickAtDraw_) / seconds;
  Draw(ProgressText(t - startTick_, ticks_, rate, TerminalWidth(out_)));
  lastDraw_ = now;
  tickAtDraw_ = t;
}

// Each line is written over the last, and the rest of the row erased (a
// longer line's end, a ^C the terminal echoed).
void ProgressLine::Draw(const std::string& text) {
  if (!shown_) return;
  std::fprintf(out_, "\r%s\x1b[K", text.c_str());
  std::fflush(out_);
  drawn_ = true;
}

void ProgressLine::Clear() {
  if (!drawn_) return;
  std::fputs("\r\x1b[K", out_);
  std::fflush(out_);
  drawn_ = false;
}
