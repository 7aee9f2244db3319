// The page's panel (web/panel.js) on the panel's feed: the feed brought up to
// date before the page reads its records in place (web/feed_layout.cpp), and
// the feed's actions on the page's controls. The page calls these between two
// ticks.
#include <emscripten.h>

#include <cstdint>
#include <string>

#include "feed/chart_marks.h"
#include "feed/panel_feed.h"

// The feed's records as they stand now, for the page to read.
extern "C" EMSCRIPTEN_KEEPALIVE void WebRefreshFeed() { RefreshFeed(); }

// The feed's clock, which its messages are timed by.
extern "C" EMSCRIPTEN_KEEPALIVE double WebClockMilliseconds() { return static_cast<double>(FeedClockMilliseconds()); }

extern "C" EMSCRIPTEN_KEEPALIVE void WebStep() { FeedStep(); }
extern "C" EMSCRIPTEN_KEEPALIVE void WebPace(int ticksPerSecond) { FeedPace(ticksPerSecond); }
extern "C" EMSCRIPTEN_KEEPALIVE void WebGoToTick(double tick) { FeedGoToTick(static_cast<std::int64_t>(tick)); }
extern "C" EMSCRIPTEN_KEEPALIVE void WebChangeReplenishment(int standard, int multiplier, int rate) {
  FeedChangeReplenishment(static_cast<std::int16_t>(standard), static_cast<std::int16_t>(multiplier),
                          static_cast<std::int16_t>(rate));
}
extern "C" EMSCRIPTEN_KEEPALIVE void WebNewWorld(int sameSeed) { FeedNewWorld(sameSeed != 0); }
extern "C" EMSCRIPTEN_KEEPALIVE void WebRunToTick(double tick) { FeedRunToTick(static_cast<std::int64_t>(tick)); }
extern "C" EMSCRIPTEN_KEEPALIVE void WebSwitchBranch(int id) { FeedSwitchBranch(id); }
extern "C" EMSCRIPTEN_KEEPALIVE void WebUndo() { FeedUndo(); }
extern "C" EMSCRIPTEN_KEEPALIVE void WebOverlayBranch(int id) { FeedOverlayBranch(id); }
extern "C" EMSCRIPTEN_KEEPALIVE void WebAskQuestions() { FeedAskQuestions(); }

// The New world form's answers as typed, in the order of the fields the feed
// publishes (FeedFormFields): "" when the world is asked for, else the one
// line that refuses the first answer out of its range.
extern "C" EMSCRIPTEN_KEEPALIVE const char* WebNewWorldWith(double bugs, double standard, double multiplier,
                                                            double rate, double restart, double newCount, double seed) {
  static std::string said;
  const double typed[kFormFields] = {bugs, standard, multiplier, rate, restart, newCount, seed};
  FeedAnswers answers;
  for (int k = 0; k < kFormFields; ++k) {
    // A number the page could not read as a whole one is out of every range.
    const bool whole = typed[k] == typed[k] && typed[k] >= -1e15 && typed[k] <= 1e15 &&
                       static_cast<double>(static_cast<std::int64_t>(typed[k])) == typed[k];
    answers.values[k] = whole ? static_cast<std::int64_t>(typed[k]) : -1;
  }
  said.clear();
  FeedNewWorldWith(answers, said);
  return said.c_str();
}

// A click on the picture at emulated pixel (x, y): that bug inspected, or none.
extern "C" EMSCRIPTEN_KEEPALIVE int WebInspectAt(int x, int y) {
  if (FeedInspectAt(x, y)) return 1;
  FeedInspectNone();
  return 0;
}
extern "C" EMSCRIPTEN_KEEPALIVE void WebInspectNone() { FeedInspectNone(); }

// The bug a click at (x, y) would take: the address of its FeedInspected
// record, which stays until the next call, or 0 when there is none.
extern "C" EMSCRIPTEN_KEEPALIVE const FeedInspected* WebBugAt(int x, int y) {
  static FeedInspected bug;
  return FeedBugAt(x, y, bug) ? &bug : nullptr;
}

// The history as the desktop's Export CSV writes it, into the page's file
// system, which the page then downloads from: the two names, tab-separated,
// or "!" and why they were not written.
extern "C" EMSCRIPTEN_KEEPALIVE const char* WebExportCsv() {
  static std::string said;
  std::string runName, recentName, message;
  said = FeedExportCsvNow(runName, recentName, message) ? runName + "\t" + recentName : "!" + message;
  return said.c_str();
}

// The charts' axes worked out afresh from the feed's records (after
// WebRefreshFeed), for the page to read at the layout's "axes".
extern "C" EMSCRIPTEN_KEEPALIVE void WebMarkCharts() { MarkCharts(); }

// The marks of one axis by the charts' rule, as MarkAxis gives them: the
// address of an AxisMarks record, which stays until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const AxisMarks* WebMarkAxis(double least, double greatest, int most, int whole,
                                                              int room) {
  static AxisMarks axis;
  MarkAxis(least, greatest, most, whole != 0, axis, room);
  return &axis;
}
