// The charts drawn into an RGB buffer: a frame, labelled value and tick marks,
// and the data as the panel shows it (bands for the whole run, a line for the
// recent stretch, stacked turn probabilities).
#include "feed/chart_picture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "feed/panel_feed.h"
#include "platform/font8x8.h"

namespace {

// Turns the feed's history into one picture per call. DrawChartPicture stores the caller's buffer
// in this pointer and picks a routine for the kind. That routine works out its tick and value
// ranges and calls Frame, which wipes the picture and hands back the Axes that place the data
// painted after it. Every pixel of text, lines and bands goes through Put, which writes where this
// pointer leads, so it must be set first and two charts cannot be drawn at once.
std::uint8_t* image = nullptr;

constexpr std::uint32_t kBackground = 0x000000, kAxis = 0xA0A0A0, kText = 0xFFFFFF;
constexpr std::uint32_t kPopulation = 0x78C8FF, kFood = 0xC878FF;
constexpr std::uint32_t kTurns[6] = {0x1b9e77, 0xd95f02, 0x7570b3, 0xe7298a, 0x66a61e, 0xe6ab02};
// The plot's edges in pixels: 64 to 784 across and 28 to 272 down, so 720 by 244, with the margins
// left for titles, labels and the legend.
constexpr int kLeft = 64, kRight = kChartWidth - 16, kTop = 28, kBottom = kChartHeight - 28;

void Put(int x, int y, std::uint32_t rgb) {
  // Clipping here lets callers pass places outside the picture, such as the start of a very long
  // label.
  if (x < 0 || y < 0 || x >= kChartWidth || y >= kChartHeight) return;
  std::uint8_t* p = image + (static_cast<std::size_t>(y) * kChartWidth + x) * 3;
  p[0] = static_cast<std::uint8_t>(rgb >> 16);
  p[1] = static_cast<std::uint8_t>(rgb >> 8);
  p[2] = static_cast<std::uint8_t>(rgb);
}

// Corners may come in either order and both are painted, so equal corners still give one pixel.
void Fill(int x0, int y0, int x1, int y1, std::uint32_t rgb) {
  for (int y = std::min(y0, y1); y <= std::max(y0, y1); ++y)
    for (int x = std::min(x0, x1); x <= std::max(x0, x1); ++x) Put(x, y, rgb);
}

// One pixel per step along the longer axis, the other following in whole-number division: from
// (0,0) to (4,2) y runs 0, 0, 1, 1, 2. Equal ends make steps 0, hence the guards against dividing
// by it.
void Line(int x0, int y0, int x1, int y1, std::uint32_t rgb) {
  const int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
  for (int i = 0; i <= steps; ++i)
    Put(x0 + (steps == 0 ? 0 : (x1 - x0) * i / steps), y0 + (steps == 0 ? 0 : (y1 - y0) * i / steps), rgb);
}

void Text(int x, int y, const std::string& text, std::uint32_t rgb) {
  for (const char c : text) {
    if (c >= 32 && c <= 126)
      for (int row = 0; row < 8; ++row)
        for (int col = 0; col < 8; ++col)
          if ((kFont8x8[c - 32][row] & (0x80 >> col)) != 0) Put(x + col, y + row, rgb);
    // A character outside 32..126 draws nothing but still takes its cell, so width is 8 times the
    // length, as Frame's label placing assumes.
    x += 8;
  }
}

// Two decimals for a fraction under 10, none otherwise: 0.25 gives "0.25", 12.7 gives "13".
std::string Number(double v) {
  char text[32];
  std::snprintf(text, sizeof text, std::fabs(v) < 10 && v != std::floor(v) ? "%.2f" : "%.0f", v);
  return text;
}

struct Axes {
  double t0, t1, v0, v1;
  int X(double t) const { return kLeft + static_cast<int>((t - t0) / std::max(1.0, t1 - t0) * (kRight - kLeft)); }
  // Pixel rows count downwards, so a larger value gets a smaller y: on a scale of 0 to 1, 0.25
  // lies at 272 - 61 = 211.
  int Y(double v) const {
    return kBottom - static_cast<int>((v - v0) / (v1 > v0 ? v1 - v0 : 1.0) * (kBottom - kTop));
  }
};

// The frame, five value marks and five tick marks, each labelled, and the titles.
Axes Frame(const char* title, const char* valueName, double t0, double t1, double v0, double v1) {
  // One byte fills all three channels, which works while the background's red, green and blue are
  // equal.
  std::fill(image, image + kChartWidth * kChartHeight * 3, std::uint8_t{kBackground});
  // An empty range is widened by one, so flat data at 5 gets a scale of 5 to 6.
  const Axes a{t0, std::max(t1, t0 + 1), v0, v1 > v0 ? v1 : v0 + 1};
  Line(kLeft - 1, kTop, kLeft - 1, kBottom + 1, kAxis);
  Line(kLeft - 1, kBottom + 1, kRight, kBottom + 1, kAxis);
  for (int k = 0; k <= 4; ++k) {
    const double v = a.v0 + (a.v1 - a.v0) * k / 4;
    const int y = a.Y(v);
    Line(kLeft - 5, y, kLeft - 1, y, kAxis);
    const std::string label = Number(v);
    Text(kLeft - 8 - 8 * static_cast<int>(label.size()), y - 4, label, kAxis);
    const double t = a.t0 + (a.t1 - a.t0) * k / 4;
    const int x = a.X(t);
    Line(x, kBottom + 1, x, kBottom + 5, kAxis);
    const std::string tick = Number(std::round(t));
    // Centred under its mark but held inside the picture: seven digits at x 784 would start at 756
    // and are moved to 744.
    Text(std::clamp(x - 4 * static_cast<int>(tick.size()), 0, kChartWidth - 8 * static_cast<int>(tick.size())),
         kBottom + 8, tick, kAxis);
  }
  Text(kLeft, 8, title, kText);
  Text(kRight - 8 * 4, kBottom + 18, "tick", kAxis);
  Text(4, 8 + 10, valueName, kAxis);
  return a;
}

void RunBands(bool food) {
  const FeedRun& r = Feed().run;
  double lo = 1e300, hi = 0;
  for (int i = 0; i < r.count; ++i) {
    lo = std::min<double>(lo, food ? r.buckets[i].foodLow : r.buckets[i].populationLow);
    hi = std::max<double>(hi, food ? r.buckets[i].foodHigh : r.buckets[i].populationHigh);
  }
  const double t0 = static_cast<double>(r.fromTick), t1 = static_cast<double>(r.fromTick + r.count * r.width);
  // With no buckets lo is still 1e300; the min with hi brings the food scale's start down to 0.
  const Axes a = Frame(food ? "Food, whole run (least to most per bucket)" : "Population, whole run (least to most per bucket)",
                       food ? "food" : "bugs", t0, t1, food ? std::min(lo, hi) : 0, hi);
  for (int i = 0; i < r.count; ++i) {
    const FeedBucket& b = r.buckets[i];
    const double start = t0 + static_cast<double>(i * r.width);
    // The band stops one column before the next bucket's start, yet is at least one column wide
    // when buckets are narrower than a pixel.
    Fill(a.X(start), a.Y(food ? b.foodLow : b.populationLow), std::max(a.X(start + static_cast<double>(r.width)) - 1, a.X(start)),
         a.Y(food ? b.foodHigh : b.populationHigh), food ? kFood : kPopulation);
  }
}

void RecentLine(bool food) {
  const FeedRecent& r = Feed().recent;
  // Sample i counted from the oldest, as the ring's start moves once it is full.
  const auto at = [&](int i) -> const FeedSample& { return r.samples[(r.first + i) % kRecentSize]; };
  double lo = 1e300, hi = 0;
  for (int i = 0; i < r.count; ++i) {
    lo = std::min<double>(lo, food ? at(i).food : at(i).population);
    hi = std::max<double>(hi, food ? at(i).food : at(i).population);
  }
  const double t0 = r.count > 0 ? static_cast<double>(at(0).tick) : 0;
  const double t1 = r.count > 0 ? static_cast<double>(at(r.count - 1).tick) : 1;
  char title[64];
  std::snprintf(title, sizeof title, "%s, recent (every %d ticks)", food ? "Food" : "Population", kRecentEvery);
  const Axes a = Frame(title, food ? "food" : "bugs", t0, t1, food ? std::min(lo, hi) : 0, hi);
  // Starts at 1 because a segment needs two samples; a single one leaves just the frame.
  for (int i = 1; i < r.count; ++i)
    Line(a.X(static_cast<double>(at(i - 1).tick)), a.Y(food ? at(i - 1).food : at(i - 1).population),
         a.X(static_cast<double>(at(i).tick)), a.Y(food ? at(i).food : at(i).population), food ? kFood : kPopulation);
}

void TurnsOverTime() {
  const FeedRun& r = Feed().run;
  const double t0 = static_cast<double>(r.fromTick), t1 = static_cast<double>(r.fromTick + r.count * r.width);
  const Axes a = Frame("Mean turn probabilities, whole run (ahead at the bottom)", "p", t0, t1, 0, 1);
  for (int i = 0; i < r.count; ++i) {
    const FeedSample& s = r.buckets[i].first;
    // A bucket whose first sample has no living bug stays a gap in the background colour.
    if (!s.alive) continue;
    const double start = t0 + static_cast<double>(i * r.width);
    const int x0 = a.X(start), x1 = std::max(a.X(start + static_cast<double>(r.width)) - 1, x0);
    double below = 0;
    for (int k = 0; k < 6; ++k) {
      // Neighbouring bands share their border row and the later one wins: shares of 0.25 and 0.25
      // fill rows 211..272, then 150..211.
      Fill(x0, a.Y(below + s.turn[k]), x1, a.Y(below), kTurns[k]);
      below += s.turn[k];
    }
  }
  const char* names[6] = {"ahead", "60 left", "120 left", "back", "120 right", "60 right"};
  for (int k = 0; k < 6; ++k) {
    // Entries 118 pixels apart end the last name at x 728, short of the "tick" title at 752 on the
    // same row.
    Fill(kLeft + k * 118, kBottom + 18, kLeft + k * 118 + 7, kBottom + 25, kTurns[k]);
    Text(kLeft + k * 118 + 10, kBottom + 18, names[k], kAxis);
  }
}

}  // namespace

const char* ChartName(ChartKind kind) {
  switch (kind) {
    case ChartKind::kPopulationRun: return "population-run";
    case ChartKind::kPopulationRecent: return "population-recent";
    case ChartKind::kFoodRun: return "food-run";
    case ChartKind::kFoodRecent: return "food-recent";
    case ChartKind::kTurnsRun: return "turns-run";
  }
  return "chart";
}

// rgb must hold 800 * 300 * 3 = 720,000 bytes; what it held before does not matter, as Frame
// clears it.
void DrawChartPicture(ChartKind kind, std::uint8_t* rgb) {
  image = rgb;
  switch (kind) {
    case ChartKind::kPopulationRun: RunBands(false); break;
    case ChartKind::kPopulationRecent: RecentLine(false); break;
    case ChartKind::kFoodRun: RunBands(true); break;
    case ChartKind::kFoodRecent: RecentLine(true); break;
    case ChartKind::kTurnsRun: TurnsOverTime(); break;
  }
}
