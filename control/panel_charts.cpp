// The desktop panel's charts: the population and the food over the whole run
// and the recent stretch, the mean turns over the whole run, and each gene's
// spread now, with the overlaid branch beside them. Their marks, names and
// colours are the feed's (the page and the chart PNGs draw the same); the
// labels stand on the panel's 8-pixel grid of text, as every other line of
// the panel does.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "control/panel_parts.h"
#include "feed/chart_marks.h"
#include "feed/panel_feed.h"
#include "feed/panel_palette.h"

namespace panel_parts {
namespace {

constexpr float kGlyph = 8.0f;

const PanelFeed& F() { return Feed(); }
const FeedPalette& P() { return Palette(); }

float TextWidth(const char* text) { return kGlyph * static_cast<float>(std::strlen(text)); }

// x rounded to the grid of text that starts at left, or down to it.
float OnGrid(float x, float left) { return left + kGlyph * std::round((x - left) / kGlyph); }
float OnGridBelow(float x, float left) { return left + kGlyph * std::floor((x - left) / kGlyph); }

// Each value mark: a faint line across, a tick and its label right-aligned before the plot.
void ValueMarks(const Plot& p, const AxisMarks& axis, float left, int chars) {
  ImDrawList* draw = ImGui::GetWindowDrawList();
  for (int k = 0; k < axis.count; ++k) {
    const AxisMark& m = axis.marks[k];
    const float y = std::round(p.Y(m.at));
    if (k > 0 && k < axis.count - 1) draw->AddLine(ImVec2(p.min.x, y), ImVec2(p.max.x, y), Rgb(P().grid));
    draw->AddLine(ImVec2(p.min.x - 4, y), ImVec2(p.min.x, y), Rgb(P().axis));
    const float x = left + kGlyph * static_cast<float>(chars - static_cast<int>(std::strlen(m.label)));
    draw->AddText(ImVec2(x, y - 4), Rgb(P().axis), m.label);
  }
}

// Each mark along the bottom: a tick and its label under it, kept inside the chart.
void TickMarks(const Plot& p, const AxisMarks& axis, float left, float right) {
  ImDrawList* draw = ImGui::GetWindowDrawList();
  for (int k = 0; k < axis.count; ++k) {
    const AxisMark& m = axis.marks[k];
    const float x = std::round(p.X(m.at)), w = TextWidth(m.label);
    draw->AddLine(ImVec2(x, p.max.y), ImVec2(x, p.max.y + 3), Rgb(P().axis));
    const float at = std::clamp(OnGrid(x - w / 2, left), left, std::max(left, OnGridBelow(right - w, left)));
    draw->AddText(ImVec2(at, p.max.y + 4), Rgb(P().axis), m.label);
  }
}

// A chart's title and frame, its value marks on the left and its tick marks below.
Plot Frame(const char* title, const ChartAxes& axes, float height) {
  ImGui::TextUnformatted(title);
  const ImVec2 at = ImGui::GetCursorScreenPos();
  const float width = ImGui::GetContentRegionAvail().x;
  const int chars = LongestValueLabel();  // every chart's, so that the plots stand one over another
  const AxisMark& last = axes.ticks.marks[axes.ticks.count - 1];
  const float rightRoom = std::max(4.0f, TextWidth(last.label) / 2);
  const Plot p{ImVec2(at.x + kGlyph * static_cast<float>(chars) + 6, at.y + 4),
               ImVec2(at.x + width - rightRoom, at.y + height),
               axes.ticks.low, axes.ticks.high, axes.values.low, axes.values.high};
  ValueMarks(p, axes.values, at.x, chars);
  TickMarks(p, axes.ticks, at.x, at.x + width);
  ImGui::GetWindowDrawList()->AddRect(ImVec2(p.min.x - 1, p.min.y - 1), ImVec2(p.max.x + 1, p.max.y + 1),
                                      Rgb(P().axis));
  ImGui::Dummy(ImVec2(width, height + 14));
  return p;
}

bool Hovered(const Plot& p, double& t) {
  if (!ImGui::IsWindowHovered()) return false;
  const ImVec2 m = ImGui::GetIO().MousePos;
  if (m.x < p.min.x || m.x > p.max.x || m.y < p.min.y || m.y > p.max.y) return false;
  t = p.t0 + (m.x - p.min.x) / std::max(1.0f, p.max.x - p.min.x) * (p.t1 - p.t0);
  return true;
}

// A bucket's stretch of the plot, at least a pixel wide, clipped to it.
void Columns(const Plot& p, double start, double width, float& x0, float& x1) {
  x0 = std::max(p.X(start), p.min.x);
  x1 = std::min(std::max(p.X(start + width), x0 + 1), p.max.x);
}

// The whole run as a band from each bucket's least to its greatest value.
void RunBands(const char* title, bool food) {
  const FeedRun& r = F().run;
  if (r.count == 0) return;
  const Plot p = Frame(title, ChartMarksOf(food ? ChartKind::kFoodRun : ChartKind::kPopulationRun), 52);
  DrawOverlayRun(p, food);
  ImDrawList* draw = ImGui::GetWindowDrawList();
  for (int i = 0; i < r.count; ++i) {
    const FeedBucket& b = r.buckets[i];
    float x0 = 0, x1 = 0;
    Columns(p, static_cast<double>(r.fromTick + i * r.width), static_cast<double>(r.width), x0, x1);
    const float yLow = p.Y(food ? b.foodLow : b.populationLow), yHigh = p.Y(food ? b.foodHigh : b.populationHigh);
    draw->AddRectFilled(ImVec2(x0, yHigh), ImVec2(x1, std::max(yLow, yHigh + 1)), Rgb(food ? P().food : P().population));
  }
  double t = 0;
  if (Hovered(p, t)) {
    const int i = std::clamp(static_cast<int>((t - static_cast<double>(r.fromTick)) / static_cast<double>(r.width)), 0,
                             r.count - 1);
    const FeedBucket& b = r.buckets[i];
    ImGui::SetTooltip("ticks %s..%s\n%s %d..%d", Thousands(r.fromTick + i * r.width).c_str(),
                      Thousands(r.fromTick + (i + 1) * r.width - 1).c_str(), food ? "food" : "population",
                      food ? b.foodLow : b.populationLow, food ? b.foodHigh : b.populationHigh);
  }
}

const FeedSample& RecentAt(int i) {
  const FeedRecent& r = F().recent;
  return r.samples[(r.first + i) % kRecentSize];
}

// The recent stretch, a sample every kRecentEvery ticks.
void RecentLine(const char* title, bool food) {
  const FeedRecent& r = F().recent;
  if (r.count == 0) return;
  const Plot p = Frame(title, ChartMarksOf(food ? ChartKind::kFoodRecent : ChartKind::kPopulationRecent), 52);
  DrawOverlayRecent(p, food);
  ImDrawList* draw = ImGui::GetWindowDrawList();
  ImVec2 last;
  for (int i = 0; i < r.count; ++i) {
    const FeedSample& s = RecentAt(i);
    const ImVec2 at(p.X(static_cast<double>(s.tick)), p.Y(food ? s.food : s.population));
    if (i > 0) draw->AddLine(last, at, Rgb(food ? P().food : P().population));
    last = at;
  }
  double t = 0;
  if (Hovered(p, t)) {
    const auto first = static_cast<double>(RecentAt(0).tick);
    const int i = std::clamp(static_cast<int>(std::lround((t - first) / kRecentEvery)), 0, r.count - 1);
    const FeedSample& s = RecentAt(i);
    ImGui::SetTooltip("tick %s\n%s %d", Thousands(s.tick).c_str(), food ? "food" : "population",
                      food ? s.food : s.population);
  }
}

// Each turn's colour and its mean at the tick shown.
void TurnsLegend() {
  const FeedReadout& now = F().readout;
  for (int k = 0; k < 6; ++k) {
    Swatch(Rgb(P().turnColour[k]));
    if (now.alive) ImGui::Text("%-10s%.3f now", P().turnName[k], now.turn[k]);
    else ImGui::TextUnformatted(P().turnName[k]);
  }
}

void TurnsTip(const FeedSample& s) {
  std::string tip = "tick " + Thousands(s.tick);
  for (int k = 0; k < 6; ++k) {
    char part[32];
    std::snprintf(part, sizeof part, "%s%s %.3f", k % 2 == 0 ? "\n" : "  ", P().turnName[k], s.turn[k]);
    tip += part;
  }
  ImGui::SetTooltip("%s", tip.c_str());
}

// The mean turn probabilities over the whole run, stacked from "ahead" up.
void TurnsOverTime() {
  const FeedRun& r = F().run;
  if (r.count == 0) return;
  const Plot p = Frame("Mean turns, whole run", ChartMarksOf(ChartKind::kTurnsRun), 56);
  ImDrawList* draw = ImGui::GetWindowDrawList();
  for (int i = 0; i < r.count; ++i) {
    const FeedSample& s = r.buckets[i].first;
    if (!s.alive) continue;
    float x0 = 0, x1 = 0;
    Columns(p, static_cast<double>(r.fromTick + i * r.width), static_cast<double>(r.width), x0, x1);
    double below = 0;
    for (int k = 0; k < 6; ++k) {
      draw->AddRectFilled(ImVec2(x0, p.Y(below + s.turn[k])), ImVec2(x1, p.Y(below)), Rgb(P().turnColour[k]));
      below += s.turn[k];
    }
  }
  draw->AddLine(ImVec2(p.min.x, p.Y(1.0 / 6)), ImVec2(p.max.x, p.Y(1.0 / 6)), Rgb(P().even, 160));
  DrawOverlayTurns(p);
  double t = 0;
  if (Hovered(p, t)) {
    const int i = std::clamp(static_cast<int>((t - static_cast<double>(r.fromTick)) / static_cast<double>(r.width)), 0,
                             r.count - 1);
    TurnsTip(r.buckets[i].first);
  }
  TurnsLegend();
}

void SpreadTip(const FeedReadout& r) {
  std::string tip;
  for (int k = 0; k < 6; ++k) {
    const FeedGeneSpread& s = r.spread[k];
    char line[96];
    std::snprintf(line, sizeof line, "%s: %d  %d [%d] %d  %d, mean %.2f\n", P().geneName[k], s.low,
                  s.lowerQuartile, s.median, s.upperQuartile, s.high, s.mean);
    tip += line;
  }
  ImGui::SetTooltip("%s", tip.c_str());
}

// Each gene's spread across the live bugs: whiskers to the extremes, a box
// between the quartiles, the median across it, over the genes' marks.
void GeneSpread() {
  const FeedReadout& r = F().readout;
  if (!r.alive) return;
  const AxisMarks& axis = ChartMarks().genesNow;
  int lo = r.spread[0].low, hi = r.spread[0].high;
  for (const FeedGeneSpread& s : r.spread) lo = std::min(lo, s.low), hi = std::max(hi, s.high);
  ImGui::Text("Genes now, %d..%d", lo, hi);
  ImDrawList* draw = ImGui::GetWindowDrawList();
  const ImVec2 at = ImGui::GetCursorScreenPos();
  const float width = ImGui::GetContentRegionAvail().x;
  const float left = at.x + 3 * kGlyph, right = at.x + width - 2 * kGlyph;
  const Plot p{ImVec2(left, at.y), ImVec2(right, at.y + 64), axis.low, axis.high, 0, 1};
  for (int k = 0; k < axis.count; ++k) {
    const float x = std::round(p.X(axis.marks[k].at)), w = TextWidth(axis.marks[k].label);
    draw->AddLine(ImVec2(x, at.y - 1), ImVec2(x, at.y + 66), Rgb(P().grid));
    draw->AddText(ImVec2(std::clamp(OnGrid(x - w / 2, at.x), at.x, std::max(at.x, OnGridBelow(at.x + width - w, at.x))), at.y + 68),
                  Rgb(P().axis), axis.marks[k].label);
  }
  for (int k = 0; k < 6; ++k) {
    const FeedGeneSpread& s = r.spread[k];
    const float y = at.y + k * 11.0f;
    draw->AddText(ImVec2(at.x, y), Rgb(P().axis), P().geneName[k]);
    draw->AddLine(ImVec2(p.X(s.low), y + 4), ImVec2(p.X(s.high), y + 4), Rgb(P().axis));
    draw->AddRectFilled(ImVec2(p.X(s.lowerQuartile), y),
                        ImVec2(std::max(p.X(s.upperQuartile), p.X(s.lowerQuartile) + 2), y + 8), Rgb(P().turnColour[k]));
    draw->AddLine(ImVec2(p.X(s.median), y - 1), ImVec2(p.X(s.median), y + 9), IM_COL32(255, 255, 255, 255));
  }
  ImGui::Dummy(ImVec2(width, 78));
  if (ImGui::IsItemHovered()) SpreadTip(r);
}

}  // namespace

void Charts() {
  MarkCharts();
  RunBands("Population, whole run", false);
  RecentLine("Population, recent", false);
  RunBands("Food, whole run", true);
  RecentLine("Food, recent", true);
  TurnsOverTime();
  GeneSpread();
}

}  // namespace panel_parts
