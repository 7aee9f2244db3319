// The desktop panel's overlay: another branch's history drawn over the
// world's own charts, on the axes the feed marked for both, in the palette's
// overlay colour (the page draws the same).
#include "control/panel_parts.h"
#include "feed/panel_feed.h"
#include "feed/panel_palette.h"

namespace panel_parts {
namespace {

// The whole-run buckets of the overlay, or none.
const FeedRun* OverlayRun() {
  const FeedOverlay& o = Feed().overlay;
  return o.branch != 0 && o.run.count > 0 ? &o.run : nullptr;
}

const FeedRecent* OverlayRecent() {
  const FeedOverlay& o = Feed().overlay;
  return o.branch != 0 && o.recent.count > 0 ? &o.recent : nullptr;
}

const FeedSample& RecentOf(const FeedRecent& r, int i) { return r.samples[(r.first + i) % kRecentSize]; }

// Inside the plot only: the overlay's recent stretch may reach past the world's own ticks.
void Line(const Plot& p, double t0, double v0, double t1, double v1) {
  ImDrawList* draw = ImGui::GetWindowDrawList();
  draw->PushClipRect(p.min, ImVec2(p.max.x + 1, p.max.y + 1), true);
  draw->AddLine(ImVec2(p.X(t0), p.Y(v0)), ImVec2(p.X(t1), p.Y(v1)), Rgb(Palette().overlay));
  draw->PopClipRect();
}

}  // namespace

void DrawOverlayRun(const Plot& p, bool food) {
  const FeedRun* r = OverlayRun();
  if (r == nullptr) return;
  for (int i = 0; i + 1 < r->count; ++i) {
    const FeedBucket& b = r->buckets[i];
    const FeedBucket& n = r->buckets[i + 1];
    const auto t = static_cast<double>(r->fromTick + i * r->width), u = t + static_cast<double>(r->width);
    Line(p, t, food ? b.foodLow : b.populationLow, u, food ? n.foodLow : n.populationLow);
    Line(p, t, food ? b.foodHigh : b.populationHigh, u, food ? n.foodHigh : n.populationHigh);
  }
}

void DrawOverlayRecent(const Plot& p, bool food) {
  const FeedRecent* r = OverlayRecent();
  if (r == nullptr) return;
  for (int i = 0; i + 1 < r->count; ++i) {
    const FeedSample& s = RecentOf(*r, i);
    const FeedSample& n = RecentOf(*r, i + 1);
    if (n.tick < p.t0 || s.tick > p.t1) continue;
    Line(p, static_cast<double>(s.tick), food ? s.food : s.population, static_cast<double>(n.tick),
         food ? n.food : n.population);
  }
}

// The overlay's turns, stacked as the world's: the five lines between them.
void DrawOverlayTurns(const Plot& p) {
  const FeedRun* r = OverlayRun();
  if (r == nullptr) return;
  for (int i = 0; i + 1 < r->count; ++i) {
    const FeedSample& s = r->buckets[i].first;
    const FeedSample& n = r->buckets[i + 1].first;
    if (!s.alive || !n.alive) continue;
    const auto t = static_cast<double>(r->fromTick + i * r->width), u = t + static_cast<double>(r->width);
    double below = 0, belowNext = 0;
    for (int k = 0; k < 5; ++k) {
      below += s.turn[k];
      belowNext += n.turn[k];
      Line(p, t, below, u, belowNext);
    }
  }
}

}  // namespace panel_parts
