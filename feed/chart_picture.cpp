// The charts drawn into an RGB buffer: a frame, labelled value and tick marks,
// and the data as the panel shows it (bands for the whole run, a line for the
// recent stretch, stacked turn probabilities), the overlaid branch with it.
#include "feed/chart_picture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "feed/panel_feed.h"
#include "feed/panel_palette.h"
#include "platform/font8x8.h"

namespace {

// The caller's buffer, which the drawing helpers reach through this one pointer. It is set by
// DrawChartPicture and still points there after the call, so two pictures cannot be drawn at once.
std::uint8_t* image = nullptr;

constexpr std::uint32_t kBackground = 0x000000;
// The 28 rows under kBottom hold the tick labels at 8..15 below it and the legend at 18..25.
constexpr int kLeft = 64, kRight = kChartWidth - 16, kTop = 28, kBottom = kChartHeight - 28;

// Pixels lie row by row, three bytes each, red first: 0x112233 is stored as 11 22 33. A point off
// the picture is dropped before its address is formed, so the other helpers may pass coordinates
// beyond the edges.
void Put(int x, int y, std::uint32_t rgb) {
  if (x < 0 || y < 0 || x >= kChartWidth || y >= kChartHeight) return;
  std::uint8_t* p = image + (static_cast<std::size_t>(y) * kChartWidth + x) * 3;
  p[0] = static_cast<std::uint8_t>(rgb >> 16);
  p[1] = static_cast<std::uint8_t>(rgb >> 8);
  p[2] = static_cast<std::uint8_t>(rgb);
}

// Both corners are included and may come in either order, as a greater value has a smaller y. A
// band whose least equals its most still paints one row.
void Fill(int x0, int y0, int x1, int y1, std::uint32_t rgb) {
  for (int y = std::min(y0, y1); y <= std::max(y0, y1); ++y)
    for (int x = std::min(x0, x1); x <= std::max(x0, x1); ++x) Put(x, y, rgb);
}

void Line(int x0, int y0, int x1, int y1, std::uint32_t rgb) {
  // One point per pixel of the longer direction, both ends included: (0,0) to (4,2) takes 4 steps
  // with y 0, 0, 1, 1, 2. A line of no length has 0 steps, which must not be divided by.
  const int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
  for (int i = 0; i <= steps; ++i)
    Put(x0 + (steps == 0 ? 0 : (x1 - x0) * i / steps), y0 + (steps == 0 ? 0 : (y1 - y0) * i / steps), rgb);
}

void Text(int x, int y, const std::string& text, std::uint32_t rgb) {
  for (const char c : text) {
    // The font is indexed from the space on, so the range check guards the table. Other characters
    // draw nothing but still take up their 8 pixels, which keeps the text as wide as TextWidth
    // says.
    if (c >= 32 && c <= 126)
      for (int row = 0; row < 8; ++row)
        for (int col = 0; col < 8; ++col)
          if ((kFont8x8[c - 32][row] & (0x80 >> col)) != 0) Put(x + col, y + row, rgb);
    x += 8;
  }
}

int TextWidth(const char* text) { return 8 * static_cast<int>(std::strlen(text)); }

// Maps t0..t1 onto kLeft..kRight and v0..v1 onto kBottom up to kTop. Nothing is clamped, so data
// beyond the range lands outside the frame. The ranges must not be empty; MarkAxis sees to that by
// placing at least three marks.
struct Axes {
  double t0, t1, v0, v1;
  int X(double t) const { return kLeft + static_cast<int>(std::lround((t - t0) / (t1 - t0) * (kRight - kLeft))); }
  int Y(double v) const { return kBottom - static_cast<int>(std::lround((v - v0) / (v1 - v0) * (kBottom - kTop))); }
};

// The value marks up the left, each with a faint line across the plot, and
// the tick marks along the bottom, each label under its mark.
void Marks(const Axes& a, const ChartAxes& marks) {
  const FeedPalette& p = Palette();
  for (int k = 0; k < marks.values.count; ++k) {
    const AxisMark& m = marks.values.marks[k];
    const int y = a.Y(m.at);
    // The lowest mark sits at kBottom, right above the axis line, and needs no grid line.
    if (k > 0) Line(kLeft, y, kRight, y, p.grid);
    Line(kLeft - 5, y, kLeft - 1, y, p.axis);
    // Right-aligned to end 8 pixels before the plot: 7 characters take 56 pixels and start at x 0,
    // and a longer label would lose its left side.
    Text(kLeft - 8 - TextWidth(m.label), y - 4, m.label, p.axis);
  }
  for (int k = 0; k < marks.ticks.count; ++k) {
    const AxisMark& m = marks.ticks.marks[k];
    const int x = a.X(m.at), w = TextWidth(m.label);
    Line(x, kBottom + 1, x, kBottom + 5, p.axis);
    // The last mark may stand at kRight, 16 pixels from the edge. A label of 6 characters centred
    // there would overrun by 8 pixels, so it is moved left by 8.
    Text(std::clamp(x - w / 2, 0, kChartWidth - w), kBottom + 8, m.label, p.axis);
  }
}

// The frame and its marks, and the titles; the axes as the feed marks them.
Axes Frame(const char* title, const char* valueName, const ChartAxes& marks) {
  // This wipes the whole picture, so Frame has to come before any data is drawn. One byte serves
  // all three channels, which allows only a grey background.
  std::fill(image, image + kChartWidth * kChartHeight * 3, std::uint8_t{kBackground});
  const Axes a{marks.ticks.low, marks.ticks.high, marks.values.low, marks.values.high};
  const FeedPalette& p = Palette();
  Marks(a, marks);
  Line(kLeft - 1, kTop, kLeft - 1, kBottom + 1, p.axis);
  Line(kLeft - 1, kBottom + 1, kRight, kBottom + 1, p.axis);
  Text(kLeft, 8, title, p.text);
  Text(kRight - 8 * 4, kBottom + 18, "tick", p.axis);
  Text(4, 8, valueName, p.axis);
  return a;
}

// The overlaid branch on a chart, as outlines in the palette's overlay
// colour, as the desktop panel draws it: its whole run's bands from bucket to
// bucket and its recent stretch where it falls among the world's own ticks,
// both under the world's own; its turns over the world's.
const FeedOverlay* Overlaid() {
  const FeedOverlay& o = Feed().overlay;
  return o.branch != 0 ? &o : nullptr;
}

void OverlayRun(const Axes& a, bool food) {
  const FeedOverlay* o = Overlaid();
  if (o == nullptr) return;
  const FeedRun& r = o->run;
  const std::uint32_t colour = Palette().overlay;
  // Each segment joins the starts of two neighbouring buckets, so the last bucket adds only an end
  // point and a run of one bucket draws nothing.
  for (int i = 0; i + 1 < r.count; ++i) {
    const FeedBucket& b = r.buckets[i];
    const FeedBucket& n = r.buckets[i + 1];
    const auto t = static_cast<double>(r.fromTick + i * r.width), u = t + static_cast<double>(r.width);
    Line(a.X(t), a.Y(food ? b.foodLow : b.populationLow), a.X(u), a.Y(food ? n.foodLow : n.populationLow), colour);
    Line(a.X(t), a.Y(food ? b.foodHigh : b.populationHigh), a.X(u), a.Y(food ? n.foodHigh : n.populationHigh), colour);
  }
}

void OverlayRecent(const Axes& a, bool food) {
  const FeedOverlay* o = Overlaid();
  if (o == nullptr) return;
  const FeedRecent& r = o->recent;
  // The samples form a ring with the oldest at r.first: from the last slot, i = 1 wraps round to
  // slot 0.
  const auto at = [&](int i) -> const FeedSample& { return r.samples[(r.first + i) % kRecentSize]; };
  for (int i = 1; i < r.count; ++i) {
    const auto t = static_cast<double>(at(i - 1).tick), u = static_cast<double>(at(i).tick);
    // A segment with either end off the axis is left out whole, not cut: on an axis of 100..200,
    // the one from 95 to 105 is skipped.
    if (t < a.t0 || u > a.t1) continue;
    Line(a.X(t), a.Y(food ? at(i - 1).food : at(i - 1).population), a.X(u), a.Y(food ? at(i).food : at(i).population),
         Palette().overlay);
  }
}

void OverlayTurns(const Axes& a) {
  const FeedOverlay* o = Overlaid();
  if (o == nullptr) return;
  const FeedRun& r = o->run;
  for (int i = 0; i + 1 < r.count; ++i) {
    const FeedSample& s = r.buckets[i].first;
    const FeedSample& n = r.buckets[i + 1].first;
    // Without live samples at both ends there are no turns to join, so the outlines break off
    // here.
    if (!s.alive || !n.alive) continue;
    const auto t = static_cast<double>(r.fromTick + i * r.width), u = t + static_cast<double>(r.width);
    double below = 0, belowNext = 0;
    for (int k = 0; k < 5; ++k) {
      // The lines run along the tops of the stacked shares: turns of 0.5 and 0.2 give lines at 0.5
      // and 0.7.
      below += s.turn[k];
      belowNext += n.turn[k];
      Line(a.X(t), a.Y(below), a.X(u), a.Y(belowNext), Palette().overlay);
    }
  }
}

void RunBands(bool food) {
  const FeedRun& r = Feed().run;
  const FeedPalette& p = Palette();
  const Axes a = Frame(food ? "Food, whole run (least to most per bucket)" : "Population, whole run (least to most per bucket)",
                       food ? "food" : "bugs", ChartMarksOf(food ? ChartKind::kFoodRun : ChartKind::kPopulationRun));
  // Drawn ahead of the bands, which then cover it wherever the two meet.
  OverlayRun(a, food);
  const double t0 = static_cast<double>(r.fromTick);
  for (int i = 0; i < r.count; ++i) {
    const FeedBucket& b = r.buckets[i];
    const double start = t0 + static_cast<double>(i * r.width);
    // A band stops one pixel short of the next bucket's start: starts at 100 and 104 fill
    // 100..103. Where both round to 100, the maximum still leaves one column.
    Fill(a.X(start), a.Y(food ? b.foodLow : b.populationLow), std::max(a.X(start + static_cast<double>(r.width)) - 1, a.X(start)),
         a.Y(food ? b.foodHigh : b.populationHigh), food ? p.food : p.population);
  }
}

void RecentLine(bool food) {
  const FeedRecent& r = Feed().recent;
  const auto at = [&](int i) -> const FeedSample& { return r.samples[(r.first + i) % kRecentSize]; };
  char title[64];
  std::snprintf(title, sizeof title, "%s, recent (every %d ticks)", food ? "Food" : "Population", kRecentEvery);
  const Axes a = Frame(title, food ? "food" : "bugs", ChartMarksOf(food ? ChartKind::kFoodRecent : ChartKind::kPopulationRecent));
  const std::uint32_t colour = food ? Palette().food : Palette().population;
  OverlayRecent(a, food);
  // Starts at 1 because each segment reaches back to the sample before; with fewer than two
  // samples only the frame appears.
  for (int i = 1; i < r.count; ++i)
    Line(a.X(static_cast<double>(at(i - 1).tick)), a.Y(food ? at(i - 1).food : at(i - 1).population),
         a.X(static_cast<double>(at(i).tick)), a.Y(food ? at(i).food : at(i).population), colour);
}

void TurnsOverTime() {
  const FeedRun& r = Feed().run;
  const FeedPalette& p = Palette();
  const double t0 = static_cast<double>(r.fromTick);
  const Axes a = Frame("Mean turn probabilities, whole run (ahead at the bottom)", "p", ChartMarksOf(ChartKind::kTurnsRun));
  for (int i = 0; i < r.count; ++i) {
    // The bucket's first sample stands for its whole width. A bucket where that sample has no live
    // bugs stays a gap.
    const FeedSample& s = r.buckets[i].first;
    if (!s.alive) continue;
    const double start = t0 + static_cast<double>(i * r.width);
    const int x0 = a.X(start), x1 = std::max(a.X(start + static_cast<double>(r.width)) - 1, x0);
    double below = 0;
    for (int k = 0; k < 6; ++k) {
      Fill(x0, a.Y(below + s.turn[k]), x1, a.Y(below), p.turnColour[k]);
      below += s.turn[k];
    }
  }
  // Unlike the other charts, the overlay comes last, since the stacked colours would hide it.
  OverlayTurns(a);
  for (int k = 0; k < 6; ++k) {
    // Entries are 118 pixels apart and a name starts 10 in, so up to 13 characters (104 pixels)
    // fit before the next swatch.
    Fill(kLeft + k * 118, kBottom + 18, kLeft + k * 118 + 7, kBottom + 25, p.turnColour[k]);
    Text(kLeft + k * 118 + 10, kBottom + 18, p.turnName[k], p.axis);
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

// The buffer must hold kChartWidth * kChartHeight * 3 bytes. MarkCharts runs before any drawing
// because ChartMarksOf only hands back the axes last worked out, and they must match the feed's
// present records.
void DrawChartPicture(ChartKind kind, std::uint8_t* rgb) {
  image = rgb;
  MarkCharts();
  switch (kind) {
    case ChartKind::kPopulationRun: RunBands(false); break;
    case ChartKind::kPopulationRecent: RecentLine(false); break;
    case ChartKind::kFoodRun: RunBands(true); break;
    case ChartKind::kFoodRecent: RecentLine(true); break;
    case ChartKind::kTurnsRun: TurnsOverTime(); break;
  }
}
