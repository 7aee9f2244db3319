// The page's panel (web/panel.js) on the panel's feed: the readouts, controls,
// timeline, inspected bug and latest message as one JSON text, the history's
// fixed arrays read in place through the layout they have here, and the feed's
// actions on the page's controls. The page calls these between two ticks.
#include <emscripten.h>

#include <algorithm>
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "feed/panel_feed.h"

namespace {

// The texts the page reads: made in place, never allocated, at most once a frame.
char text[8192];
std::size_t used = 0;

__attribute__((format(printf, 1, 2))) void Add(const char* format, ...) {
  va_list values;
  va_start(values, format);
  const int n = std::vsnprintf(text + used, sizeof text - used, format, values);
  va_end(values);
  if (n > 0) used = std::min(sizeof text - 1, used + static_cast<std::size_t>(n));
}

// A message as a JSON string: quotes, backslashes and control characters escaped.
void AddString(const char* s) {
  Add("\"");
  for (; *s != '\0'; ++s) {
    const unsigned char c = static_cast<unsigned char>(*s);
    if (c == '"' || c == '\\') Add("\\%c", c);
    else if (c < 0x20) Add("\\u%04x", c);
    else Add("%c", c);
  }
  Add("\"");
}

void AddBug(const FeedInspected& i) {
  const Bug& b = i.bug;
  Add("{\"active\":%s,\"alive\":%s,\"slot\":%d,\"sinceTick\":%lld,\"diedAtTick\":%lld,\"x\":%d,\"y\":%d,"
      "\"direction\":%d,\"age\":%d,\"energy\":%d,\"generation\":%d,\"genes\":[%d,%d,%d,%d,%d,%d],\"turn\":[",
      i.active ? "true" : "false", i.alive ? "true" : "false", i.slot, static_cast<long long>(i.sinceTick),
      static_cast<long long>(i.diedAtTick), b.x, b.y, b.direction, b.age, b.energy, b.generation, b.genes[0],
      b.genes[1], b.genes[2], b.genes[3], b.genes[4], b.genes[5]);
  for (int k = 0; k < 6; ++k) Add(k > 0 ? ",%.17g" : "%.17g", i.turn[k]);
  Add("]}");
}

void AddReadout(const FeedReadout& r) {
  Add("\"readout\":{\"tick\":%lld,\"population\":%lld,\"generation\":%lld,\"fissions\":%lld,\"died\":%lld,"
      "\"extinctions\":%lld,\"food\":%lld,\"screenPixels\":%lld,\"ticksPerSecond\":%lld,\"ticksPerSecondKnown\":%s,"
      "\"seed\":%u,\"bugs\":%d,\"standard\":%d,\"multiplier\":%d,\"rate\":%d,\"newCount\":%d,\"restart\":%s,"
      "\"alive\":%s,\"foodColour\":%u,\"bugColour\":%u,\"statisticsShown\":%s,\"worldSerial\":%u,\"turn\":[",
      static_cast<long long>(r.tick), static_cast<long long>(r.population), static_cast<long long>(r.generation),
      static_cast<long long>(r.fissions), static_cast<long long>(r.died), static_cast<long long>(r.extinctions),
      static_cast<long long>(r.food), static_cast<long long>(r.screenPixels),
      static_cast<long long>(r.ticksPerSecond), r.ticksPerSecondKnown ? "true" : "false", r.seed, r.bugs,
      r.standard, r.multiplier, r.rate, r.newCount, r.restart ? "true" : "false", r.alive ? "true" : "false",
      r.foodColour, r.bugColour, r.statisticsShown ? "true" : "false", r.worldSerial);
  for (int k = 0; k < 6; ++k) Add(k > 0 ? ",%.17g" : "%.17g", r.turn[k]);
  Add("],\"spread\":[");
  for (int k = 0; k < 6; ++k) {
    const FeedGeneSpread& s = r.spread[k];
    Add("%s[%d,%d,%d,%d,%d,%.17g]", k > 0 ? "," : "", s.low, s.lowerQuartile, s.median, s.upperQuartile, s.high,
        s.mean);
  }
  Add("]}");
}

void AddTimeline(const FeedTimeline& t) {
  Add("\"timeline\":{\"firstTick\":%lld,\"frontierTick\":%lld,\"tick\":%lld,\"snapshots\":%d,"
      "\"snapshotEvery\":%lld,\"changes\":[",
      static_cast<long long>(t.firstTick), static_cast<long long>(t.frontierTick), static_cast<long long>(t.tick),
      t.snapshots, static_cast<long long>(t.snapshotEvery));
  for (int i = 0; i < t.changeCount; ++i) {
    const FeedChange& c = t.changes[i];
    Add("%s[%lld,%d,%d,%d]", i > 0 ? "," : "", static_cast<long long>(c.tick), c.standard, c.multiplier, c.rate);
  }
  Add("]}");
}

}  // namespace

// The feed as it stands, as JSON: readout, controls, timeline, inspected and said.
extern "C" EMSCRIPTEN_KEEPALIVE const char* WebPanelState() {
  RefreshFeed();
  const PanelFeed& f = Feed();
  used = 0;
  Add("{");
  AddReadout(f.readout);
  Add(",\"controls\":{\"paused\":%s,\"stepsAsked\":%d,\"ticksPerSecondCap\":%d},", f.controls.paused ? "true" : "false",
      f.controls.stepsAsked, f.controls.ticksPerSecondCap);
  AddTimeline(f.timeline);
  Add(",\"inspected\":");
  AddBug(f.inspected);
  Add(",\"said\":{\"serial\":%llu,\"failed\":%s,\"ageMs\":%lld,\"text\":", static_cast<unsigned long long>(f.said.serial),
      f.said.failed ? "true" : "false", static_cast<long long>(FeedClockMilliseconds() - f.said.atMilliseconds));
  AddString(f.said.text);
  Add("}}");
  return text;
}

// Where the history's fields lie, so that the page reads the arrays in place
// with typed views and the two cannot drift apart.
extern "C" EMSCRIPTEN_KEEPALIVE const char* WebFeedLayout() {
  static char layout[1024];
  std::snprintf(layout, sizeof layout,
                "{\"recent\":%lu,\"run\":%lu,\"watch\":%d,"
                "\"sample\":{\"size\":%zu,\"tick\":%zu,\"population\":%zu,\"fissions\":%zu,\"died\":%zu,"
                "\"generation\":%zu,\"extinctions\":%zu,\"food\":%zu,\"alive\":%zu,\"gene\":%zu,\"turn\":%zu},"
                "\"recentArray\":{\"samples\":%zu,\"first\":%zu,\"count\":%zu,\"size\":%d,\"every\":%d},"
                "\"runArray\":{\"buckets\":%zu,\"count\":%zu,\"fromTick\":%zu,\"width\":%zu,\"size\":%d},"
                "\"bucket\":{\"size\":%zu,\"populationLow\":%zu,\"populationHigh\":%zu,\"foodLow\":%zu,"
                "\"foodHigh\":%zu,\"first\":%zu}}",
                static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(&Feed().recent)),
                static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(&Feed().run)), kWatchTicksPerSecond,
                sizeof(FeedSample), offsetof(FeedSample, tick), offsetof(FeedSample, population),
                offsetof(FeedSample, fissions), offsetof(FeedSample, died), offsetof(FeedSample, generation),
                offsetof(FeedSample, extinctions), offsetof(FeedSample, food), offsetof(FeedSample, alive),
                offsetof(FeedSample, gene), offsetof(FeedSample, turn), offsetof(FeedRecent, samples),
                offsetof(FeedRecent, first), offsetof(FeedRecent, count), kRecentSize, kRecentEvery,
                offsetof(FeedRun, buckets), offsetof(FeedRun, count), offsetof(FeedRun, fromTick),
                offsetof(FeedRun, width), kRunBuckets, sizeof(FeedBucket), offsetof(FeedBucket, populationLow),
                offsetof(FeedBucket, populationHigh), offsetof(FeedBucket, foodLow), offsetof(FeedBucket, foodHigh),
                offsetof(FeedBucket, first));
  return layout;
}

extern "C" EMSCRIPTEN_KEEPALIVE void WebStep() { FeedStep(); }
extern "C" EMSCRIPTEN_KEEPALIVE void WebPace(int ticksPerSecond) { FeedPace(ticksPerSecond); }
extern "C" EMSCRIPTEN_KEEPALIVE void WebGoToTick(double tick) { FeedGoToTick(static_cast<std::int64_t>(tick)); }
extern "C" EMSCRIPTEN_KEEPALIVE void WebChangeReplenishment(int standard, int multiplier, int rate) {
  FeedChangeReplenishment(static_cast<std::int16_t>(standard), static_cast<std::int16_t>(multiplier),
                          static_cast<std::int16_t>(rate));
}
extern "C" EMSCRIPTEN_KEEPALIVE void WebNewWorld(int sameSeed) { FeedNewWorld(sameSeed != 0); }

// A click on the picture at emulated pixel (x, y): that bug inspected, or none.
extern "C" EMSCRIPTEN_KEEPALIVE int WebInspectAt(int x, int y) {
  if (FeedInspectAt(x, y)) return 1;
  FeedInspectNone();
  return 0;
}
extern "C" EMSCRIPTEN_KEEPALIVE void WebInspectNone() { FeedInspectNone(); }

// The bug a click at (x, y) would take, as JSON, or "" when there is none.
extern "C" EMSCRIPTEN_KEEPALIVE const char* WebBugAt(int x, int y) {
  FeedInspected bug;
  used = 0;
  text[0] = '\0';
  if (FeedBugAt(x, y, bug)) AddBug(bug);
  return text;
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

// The serial of the world the feed holds, read as the screen opens: until the
// run has started its new world, the panel shows no readouts of the old one.
extern "C" EMSCRIPTEN_KEEPALIVE unsigned WebWorldSerial() { return Feed().readout.worldSerial; }
