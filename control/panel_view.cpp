// The desktop control panel's contents, drawn with Dear ImGui in the window
// the platform opens for it: what the panel's feed holds, and the feed's
// actions on its buttons, nothing else. It is worked with the mouse alone;
// keys stay the world's.
#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "control/panel_parts.h"
#include "feed/panel_feed.h"
#include "platform/panel.h"

namespace panel_contents {
namespace {

// The Step button's place as last drawn: every press there is one tick, even
// when two come between two frames, which ImGui alone would see as one.
ImVec2 stepMin, stepMax;
bool stepEnabled = false;

// The world the window opened before: until the run has started its world,
// the feed still holds the last one (or none), and the panel shows no readouts.
std::uint32_t staleWorld = 0;
// The emulated pixel under the pointer on the picture; -1 when it is elsewhere.
int hoverX = -1, hoverY = -1;

// The live change being made, until Apply; taken from the world when none is.
bool editing = false;
int editStandard = 0, editMultiplier = 0, editRate = 0;

constexpr ImU32 kTurnColours[6] = {IM_COL32(0x1b, 0x9e, 0x77, 255), IM_COL32(0xd9, 0x5f, 0x02, 255),
                                   IM_COL32(0x75, 0x70, 0xb3, 255), IM_COL32(0xe7, 0x29, 0x8a, 255),
                                   IM_COL32(0x66, 0xa6, 0x1e, 255), IM_COL32(0xe6, 0xab, 0x02, 255)};
constexpr const char* kTurnNames[6] = {"ahead", "60 left", "120 left", "back", "120 right", "60 right"};
constexpr ImU32 kAxis = IM_COL32(160, 160, 160, 255);
constexpr ImU32 kPopulation = IM_COL32(120, 200, 255, 255);
constexpr ImU32 kFood = IM_COL32(200, 120, 255, 255);
constexpr int kMessageMs = 6000;

const PanelFeed& F() { return Feed(); }

}  // namespace

std::string Thousands(long long v) {
  char digits[32];
  std::snprintf(digits, sizeof digits, "%lld", v < 0 ? -v : v);
  std::string out = v < 0 ? "-" : "";
  const int n = static_cast<int>(std::strlen(digits));
  for (int i = 0; i < n; ++i) {
    if (i > 0 && (n - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

namespace {

// A tick or a value in at most five characters: 950, 12k, 1.2M.
std::string Short(double v) {
  char text[16];
  const double a = std::fabs(v);
  if (a >= 1e6) std::snprintf(text, sizeof text, a >= 1e7 ? "%.0fM" : "%.1fM", v / 1e6);
  else if (a >= 1e4) std::snprintf(text, sizeof text, "%.0fk", v / 1e3);
  else if (a >= 1e3) std::snprintf(text, sizeof text, "%.1fk", v / 1e3);
  else std::snprintf(text, sizeof text, "%.0f", v);
  return text;
}

// A mark on a time axis whose marks lie step apart: as short as Short, with
// the decimals that keep neighbouring marks apart (5.62M, 5.67M).
std::string Mark(double t, double step) {
  const double a = std::fabs(t);
  const double unit = a >= 1e6 ? 1e6 : a >= 1e4 ? 1e3 : 1.0;
  if (unit == 1.0) return Short(t);
  const int decimals = std::clamp(static_cast<int>(std::ceil(-std::log10(std::max(step, 1.0) / unit))) + 1, 0, 2);
  char text[16];
  std::snprintf(text, sizeof text, "%.*f%s", decimals, t / unit, unit == 1e6 ? "M" : "k");
  return text;
}

// ---------------------------------------------------------------- controls

Request Buttons() {
  const ImVec2 size(116, 24);
  const FeedControls& c = F().controls;
  if (ImGui::Button(c.paused ? "Resume" : "Pause", size)) FeedPause(!c.paused);
  ImGui::SameLine();
  stepEnabled = c.paused;
  ImGui::BeginDisabled(!c.paused);
  ImGui::Button("Step", size);  // counted from the presses themselves (TakeEvent)
  stepMin = ImGui::GetItemRectMin();
  stepMax = ImGui::GetItemRectMax();
  ImGui::EndDisabled();
  if (ImGui::Button("Screenshot", size)) FeedScreenshot();
  if (ImGui::IsItemHovered()) ImGui::SetTooltip("The world's page as it stands,\nas vantrel-lab --png gives it");
  ImGui::SameLine();
  Request request = ImGui::Button("Hide panel", size) ? Request::kHide : Request::kNone;
  if (ImGui::Button("Save world", size)) FeedSaveWorld();
  if (ImGui::IsItemHovered()) ImGui::SetTooltip("A new world file of this tick;\nnever over one already there");
  ImGui::SameLine();
  if (ImGui::Button("Export CSV", size)) FeedExportCsv();
  if (ImGui::IsItemHovered()) ImGui::SetTooltip("The history as vantrel-lab --csv\nwrites it: the whole run and\nthe recent stretch");
  return request;
}

// The slider's scale: 10^exponent ticks per second, the top stop unbounded.
constexpr float kTopExponent = 6.0f;
constexpr float kUnlimited = 6.3f;

std::int32_t CapFor(float exponent) {
  if (exponent > kTopExponent + 0.05f) return 0;
  return std::clamp(static_cast<std::int32_t>(std::lround(std::pow(10.0, exponent))), 1, 1'000'000);
}

Request Pace() {
  const std::int32_t cap = F().controls.ticksPerSecondCap;
  float exponent = cap <= 0 ? kUnlimited : static_cast<float>(std::log10(static_cast<double>(cap)));
  char label[48];
  if (cap <= 0) std::snprintf(label, sizeof label, "full speed");
  else std::snprintf(label, sizeof label, "at most %d ticks/s", cap);
  ImGui::SetNextItemWidth(-1);
  if (ImGui::SliderFloat("##speed", &exponent, 0.0f, kUnlimited, label, ImGuiSliderFlags_NoInput))
    FeedPace(CapFor(exponent));
  const ImVec2 size(116, 20);
  if (ImGui::Button("Watch: 300/s", size)) FeedPace(kWatchTicksPerSecond);
  if (ImGui::IsItemHovered()) ImGui::SetTooltip("A pace to watch at: the grazing of\na 20-bug VGA world takes 20 s\n(VANTREL_TPS sets the pace at start)");
  ImGui::SameLine();
  if (ImGui::Button("Full speed", size)) FeedPace(0);
  if (ImGui::Button("New world", size)) NewWorldPressed(true);
  if (ImGui::IsItemHovered()) ImGui::SetTooltip("Again from tick 0: the same\nanswers, the same seed");
  ImGui::SameLine();
  if (ImGui::Button("New seed", size)) NewWorldPressed(false);
  if (ImGui::IsItemHovered()) ImGui::SetTooltip("Again from tick 0: the same\nanswers, a seed from the clock");
  Request request = Request::kNone;
  if (ImGui::Button("Fit picture", size)) request = Request::kFitPicture;
  if (ImGui::IsItemHovered()) ImGui::SetTooltip("The whole screen again; the wheel\nover the picture zooms, a drag pans");
  ImGui::SameLine();
  if (ImGui::Button("Chart PNGs", size)) FeedChartPictures();
  return request;
}

// What the latest action said, for a few seconds, in two lines of their own,
// so that nothing below them moves.
void Said() {
  const FeedSaid& s = F().said;
  const bool fresh = s.serial > 0 && FeedClockMilliseconds() - s.atMilliseconds < kMessageMs;
  ImGui::BeginChild("##said", ImVec2(0, 20), false, ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse);
  if (fresh) {
    ImGui::PushStyleColor(ImGuiCol_Text, s.failed ? ImVec4(1, 0.4f, 0.4f, 1) : ImVec4(0.6f, 1, 0.6f, 1));
    ImGui::TextWrapped("%s", s.text);
    ImGui::PopStyleColor();
  }
  ImGui::EndChild();
}

// ---------------------------------------------------------------- readouts

void Row(const char* name, const std::string& value) {
  ImGui::TextUnformatted(name);
  ImGui::SameLine(104);
  ImGui::TextUnformatted(value.c_str());
}

ImU32 Rgb(std::uint32_t rgb) { return IM_COL32((rgb >> 16) & 255, (rgb >> 8) & 255, rgb & 255, 255); }

void Swatch(ImU32 colour) {
  const ImVec2 at = ImGui::GetCursorScreenPos();
  ImGui::GetWindowDrawList()->AddRectFilled(at, ImVec2(at.x + 8, at.y + 8), colour);
  ImGui::Dummy(ImVec2(8, 8));
  ImGui::SameLine();
}

void Readouts() {
  const FeedReadout& r = F().readout;
  Row("Tick", Thousands(r.tick));
  Row("Ticks/s", Thousands(r.ticksPerSecond));
  Row("Population", Thousands(r.population));
  Row("Generation", Thousands(r.generation));
  Row("Fissions", Thousands(r.fissions));
  Row("Died", Thousands(r.died));
  Row("Extinctions", Thousands(r.extinctions));
  char food[48];
  const double share = r.screenPixels > 0 ? 100.0 * r.food / r.screenPixels : 0.0;
  std::snprintf(food, sizeof food, "%s (%.1f%%)", Thousands(r.food).c_str(), share);
  Row("Food", food);
  ImGui::Text("Seed %u  bugs %d", r.seed, r.bugs);
  ImGui::Text("Standard %d  multiplier %d", r.standard, r.multiplier);
  if (r.restart) ImGui::Text("Rate %d%%  restart if all die", r.rate);
  else ImGui::Text("Rate %d%%  then %d new bugs", r.rate, r.newCount);
  Swatch(Rgb(r.foodColour));
  ImGui::TextUnformatted("bacteria");
  ImGui::SameLine();
  Swatch(Rgb(r.bugColour));
  ImGui::TextUnformatted(r.foodColour == r.bugColour ? "bugs (one colour)" : "bugs");
  ImGui::TextUnformatted(r.statisticsShown ? "Statistics: a key turns it" : "");
}

// ---------------------------------------------------------------- timeline

void TimelineJumps() {
  const std::int64_t now = F().timeline.tick;
  const struct {
    const char* label;
    std::int64_t by;
  } jumps[] = {{"-1k", -1000}, {"-100", -100}, {"-1", -1}, {"+1", 1}, {"+100", 100}, {"+1k", 1000}};
  for (int i = 0; i < 6; ++i) {
    if (i > 0) ImGui::SameLine();
    if (ImGui::Button(jumps[i].label, ImVec2(33, 18))) FeedGoToTick(now + jumps[i].by);
  }
}

void Timeline() {
  const FeedTimeline& t = F().timeline;
  ImGui::Text("Timeline %s..%s", Short(static_cast<double>(t.firstTick)).c_str(),
              Short(static_cast<double>(t.frontierTick)).c_str());
  static std::int64_t chosen = 0;
  static bool dragging = false;
  if (!dragging) chosen = t.tick;
  ImGui::SetNextItemWidth(-1);
  const std::string label = "tick " + Thousands(chosen);
  ImGui::SliderScalar("##timeline", ImGuiDataType_S64, &chosen, &t.firstTick, &t.frontierTick, label.c_str(),
                      ImGuiSliderFlags_NoInput);
  dragging = ImGui::IsItemActive();
  if (ImGui::IsItemDeactivated() && chosen != t.tick) FeedGoToTick(chosen);
  if (ImGui::IsItemHovered())
    ImGui::SetTooltip("Back to any tick: restored from a snapshot\n(%d kept, every %s ticks) and run on\nexactly; then held",
                      t.snapshots, Thousands(t.snapshotEvery).c_str());
  TimelineJumps();
}

// ---------------------------------------------------------------- steering

void Stepper(const char* name, int& value, int low, int high) {
  ImGui::PushID(name);
  ImGui::Text("%-10s%3d", name, value);
  const int steps[] = {-10, -1, 1, 10};
  const char* labels[] = {"-10", "-1", "+1", "+10"};
  for (int i = 0; i < 4; ++i) {
    ImGui::SameLine(i == 0 ? 112 : 0);
    if (ImGui::Button(labels[i], ImVec2(25, 14))) value = std::clamp(value + steps[i], low, high);
  }
  ImGui::PopID();
}

void Steer() {
  const FeedReadout& r = F().readout;
  if (!editing) {
    editStandard = r.standard;
    editMultiplier = r.multiplier;
    editRate = r.rate;
  }
  ImGui::TextUnformatted(ChangeHeading());
  const int before[] = {editStandard, editMultiplier, editRate};
  Stepper("standard", editStandard, 1, 100);
  Stepper("multiplier", editMultiplier, 1, 49);
  Stepper("rate %", editRate, 1, 100);
  if (before[0] != editStandard || before[1] != editMultiplier || before[2] != editRate) editing = true;
  const bool changed = editStandard != r.standard || editMultiplier != r.multiplier || editRate != r.rate;
  ImGui::BeginDisabled(!changed);
  if (ImGui::Button("Apply", ImVec2(116, 18))) {
    FeedChangeReplenishment(static_cast<std::int16_t>(editStandard), static_cast<std::int16_t>(editMultiplier),
                            static_cast<std::int16_t>(editRate));
    editing = false;
  }
  ImGui::EndDisabled();
  ImGui::SameLine();
  bool dropEdits = false;
  UndoButton(editing, ImVec2(116, 18), dropEdits);
  if (dropEdits) editing = false;
}

// ---------------------------------------------------------------- the bug

void Inspected() {
  const FeedInspected& i = F().inspected;
  if (!i.active) {
    ImGui::TextDisabled("Click a bug to inspect it");
    return;
  }
  const Bug& b = i.bug;
  ImGui::Text("Slot %d since tick %lld", i.slot, static_cast<long long>(i.sinceTick));
  if (!i.alive) ImGui::Text("Died at tick %lld", static_cast<long long>(i.diedAtTick));
  ImGui::Text("At %d,%d heading %d", b.x, b.y, b.direction);
  ImGui::Text("Age %d energy %d", b.age, b.energy);
  ImGui::Text("Generation %d", b.generation);
  ImGui::Text("Genes %d %d %d %d %d %d", b.genes[0], b.genes[1], b.genes[2], b.genes[3], b.genes[4], b.genes[5]);
  ImGui::Text("Turns %.2f %.2f %.2f", i.turn[0], i.turn[1], i.turn[2]);
  ImGui::Text("      %.2f %.2f %.2f", i.turn[3], i.turn[4], i.turn[5]);
  if (ImGui::IsItemHovered())
    ImGui::SetTooltip("Turn probabilities: ahead, 60 left,\n120 left, back, 120 right, 60 right");
  if (ImGui::SmallButton("Stop inspecting")) FeedInspectNone();
}

// ---------------------------------------------------------------- charts

// A chart's frame: value marks on the left, tick marks below, and the plot.
struct Plot {
  ImVec2 min, max;  // the plot's area
  double t0, t1, v0, v1;
  float X(double t) const { return min.x + static_cast<float>((t - t0) / std::max(1.0, t1 - t0)) * (max.x - min.x); }
  float Y(double v) const {
    return max.y - static_cast<float>((v - v0) / (v1 > v0 ? v1 - v0 : 1.0)) * (max.y - min.y);
  }
};

Plot Frame(const char* title, double t0, double t1, double v0, double v1, float height) {
  ImGui::TextUnformatted(title);
  ImDrawList* draw = ImGui::GetWindowDrawList();
  const ImVec2 at = ImGui::GetCursorScreenPos();
  const float width = ImGui::GetContentRegionAvail().x;
  Plot p{ImVec2(at.x + 34, at.y + 4), ImVec2(at.x + width - 4, at.y + height), t0, t1, v0, v1};
  draw->AddRect(ImVec2(p.min.x - 1, p.min.y - 1), ImVec2(p.max.x + 1, p.max.y + 1), kAxis);
  for (int k = 0; k <= 2; ++k) {
    const double v = v0 + (v1 - v0) * k / 2;
    const float y = p.Y(v);
    draw->AddLine(ImVec2(p.min.x - 3, y), ImVec2(p.min.x, y), kAxis);
    const std::string text = Short(v);
    draw->AddText(ImVec2(p.min.x - 5 - 8 * static_cast<float>(text.size()), std::round(y - 4)), kAxis, text.c_str());
  }
  for (int k = 0; k <= 2; ++k) {
    const double t = t0 + (t1 - t0) * k / 2;
    const float x = p.X(t);
    draw->AddLine(ImVec2(x, p.max.y), ImVec2(x, p.max.y + 3), kAxis);
    const std::string text = Mark(t, (t1 - t0) / 2);
    const float w = 8 * static_cast<float>(text.size());
    const float left = std::clamp(x - w / 2, at.x, at.x + width - w);
    draw->AddText(ImVec2(std::round(left), p.max.y + 4), kAxis, text.c_str());
  }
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

// The whole run as a band from each bucket's least to its greatest value.
void RunBands(const char* title, bool food) {
  const FeedRun& r = F().run;
  if (r.count == 0) return;
  double lo = 1e300, hi = -1e300;
  for (int i = 0; i < r.count; ++i) {
    const FeedBucket& b = r.buckets[i];
    lo = std::min<double>(lo, food ? b.foodLow : b.populationLow);
    hi = std::max<double>(hi, food ? b.foodHigh : b.populationHigh);
  }
  if (hi <= lo) hi = lo + 1;
  double t0 = static_cast<double>(r.fromTick), t1 = static_cast<double>(r.fromTick + r.count * r.width);
  WidenForOverlayRun(food, t0, t1, lo, hi);
  const Plot p = Frame(title, t0, t1, food ? lo : 0, hi, 44);
  ImDrawList* draw = ImGui::GetWindowDrawList();
  for (int i = 0; i < r.count; ++i) {
    const FeedBucket& b = r.buckets[i];
    const double start = static_cast<double>(r.fromTick + i * r.width);
    const float x0 = p.X(start), x1 = std::max(p.X(start + static_cast<double>(r.width)), x0 + 1);
    const float yLow = p.Y(food ? b.foodLow : b.populationLow), yHigh = p.Y(food ? b.foodHigh : b.populationHigh);
    draw->AddRectFilled(ImVec2(x0, yHigh), ImVec2(x1, std::max(yLow, yHigh + 1)), food ? kFood : kPopulation);
  }
  DrawOverlayRun({p.min, p.max, p.t0, p.t1, p.v0, p.v1}, food);
  double t = 0;
  if (Hovered(p, t)) {
    const int i = std::clamp(static_cast<int>((t - t0) / static_cast<double>(r.width)), 0, r.count - 1);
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
  double lo = 1e300, hi = -1e300;
  for (int i = 0; i < r.count; ++i) {
    const double v = food ? RecentAt(i).food : RecentAt(i).population;
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  if (hi <= lo) hi = lo + 1;
  const double t0 = static_cast<double>(RecentAt(0).tick), t1 = static_cast<double>(RecentAt(r.count - 1).tick);
  WidenForOverlayRecent(food, t0, t1, lo, hi);
  const Plot p = Frame(title, t0, std::max(t1, t0 + 1), food ? lo : 0, hi, 44);
  ImDrawList* draw = ImGui::GetWindowDrawList();
  ImVec2 last;
  for (int i = 0; i < r.count; ++i) {
    const FeedSample& s = RecentAt(i);
    const ImVec2 at(p.X(static_cast<double>(s.tick)), p.Y(food ? s.food : s.population));
    if (i > 0) draw->AddLine(last, at, food ? kFood : kPopulation);
    last = at;
  }
  DrawOverlayRecent({p.min, p.max, p.t0, p.t1, p.v0, p.v1}, food);
  double t = 0;
  if (Hovered(p, t)) {
    const int i = std::clamp(static_cast<int>(std::lround((t - t0) / kRecentEvery)), 0, r.count - 1);
    const FeedSample& s = RecentAt(i);
    ImGui::SetTooltip("tick %s\n%s %d", Thousands(s.tick).c_str(), food ? "food" : "population",
                      food ? s.food : s.population);
  }
}

// The mean turn probabilities over the whole run, stacked from "ahead" up.
void GenesOverTime() {
  const FeedRun& r = F().run;
  if (r.count == 0) return;
  double t0 = static_cast<double>(r.fromTick), t1 = static_cast<double>(r.fromTick + r.count * r.width);
  WidenForOverlayTicks(t0, t1);
  const Plot p = Frame("Mean turns, whole run", t0, t1, 0, 1, 50);
  ImDrawList* draw = ImGui::GetWindowDrawList();
  for (int i = 0; i < r.count; ++i) {
    const FeedSample& s = r.buckets[i].first;
    if (!s.alive) continue;
    const double start = static_cast<double>(r.fromTick + i * r.width);
    const float x0 = p.X(start), x1 = std::max(p.X(start + static_cast<double>(r.width)), x0 + 1);
    double below = 0;
    for (int k = 0; k < 6; ++k) {
      draw->AddRectFilled(ImVec2(x0, p.Y(below + s.turn[k])), ImVec2(x1, p.Y(below)), kTurnColours[k]);
      below += s.turn[k];
    }
  }
  draw->AddLine(ImVec2(p.min.x, p.Y(1.0 / 6)), ImVec2(p.max.x, p.Y(1.0 / 6)), IM_COL32(255, 255, 255, 160));
  DrawOverlayTurns({p.min, p.max, p.t0, p.t1, p.v0, p.v1});
  double t = 0;
  if (Hovered(p, t)) {
    const int i = std::clamp(static_cast<int>((t - t0) / static_cast<double>(r.width)), 0, r.count - 1);
    const FeedSample& s = r.buckets[i].first;
    ImGui::SetTooltip("tick %s\nahead %.3f  60 left %.3f\n120 left %.3f  back %.3f\n120 right %.3f  60 right %.3f",
                      Thousands(s.tick).c_str(), s.turn[0], s.turn[1], s.turn[2], s.turn[3], s.turn[4], s.turn[5]);
  }
  // The legend: each turn's colour, and its mean at the tick shown.
  const FeedReadout& now = F().readout;
  for (int k = 0; k < 6; ++k) {
    Swatch(kTurnColours[k]);
    if (now.alive) ImGui::Text("%-10s%.3f now", kTurnNames[k], now.turn[k]);
    else ImGui::TextUnformatted(kTurnNames[k]);
  }
}

// Each gene's spread across the live bugs: whiskers to the extremes, a box
// between the quartiles, the median across it.
void GeneSpread() {
  const FeedReadout& r = F().readout;
  if (!r.alive) return;
  int lo = r.spread[0].low, hi = r.spread[0].high;
  for (const FeedGeneSpread& s : r.spread) lo = std::min(lo, s.low), hi = std::max(hi, s.high);
  ImGui::Text("Genes now, %d..%d", lo, hi);
  ImDrawList* draw = ImGui::GetWindowDrawList();
  const ImVec2 at = ImGui::GetCursorScreenPos();
  const float width = ImGui::GetContentRegionAvail().x;
  const float left = at.x + 24, right = at.x + width - 8;
  const auto X = [&](double v) { return left + static_cast<float>((v - lo) / std::max(1, hi - lo)) * (right - left); };
  for (int k = 0; k < 6; ++k) {
    const FeedGeneSpread& s = r.spread[k];
    const float y = at.y + k * 11.0f;
    char name[4];
    std::snprintf(name, sizeof name, "g%d", k + 1);
    draw->AddText(ImVec2(at.x, y), kAxis, name);
    draw->AddLine(ImVec2(X(s.low), y + 4), ImVec2(X(s.high), y + 4), kAxis);
    draw->AddRectFilled(ImVec2(X(s.lowerQuartile), y), ImVec2(std::max(X(s.upperQuartile), X(s.lowerQuartile) + 2), y + 8),
                        kTurnColours[k]);
    draw->AddLine(ImVec2(X(s.median), y - 1), ImVec2(X(s.median), y + 9), IM_COL32(255, 255, 255, 255));
  }
  ImGui::Dummy(ImVec2(width, 66));
  if (ImGui::IsItemHovered()) {
    std::string tip;
    for (int k = 0; k < 6; ++k) {
      const FeedGeneSpread& s = r.spread[k];
      char line[96];
      std::snprintf(line, sizeof line, "gene %d: %d  %d [%d] %d  %d, mean %.2f\n", k + 1, s.low, s.lowerQuartile,
                    s.median, s.upperQuartile, s.high, s.mean);
      tip += line;
    }
    ImGui::SetTooltip("%s", tip.c_str());
  }
}

// A bug under the pointer on the picture: who it is, and that a click inspects it.
void HoverTip() {
  FeedInspected bug;
  if (hoverX < 0 || !FeedBugAt(hoverX, hoverY, bug)) return;
  ImGui::SetTooltip("Slot %d: energy %d, age %d,\ngeneration %d; a click inspects it", bug.slot, bug.bug.energy,
                    bug.bug.age, bug.bug.generation);
}

void Charts() {
  RunBands("Population, whole run", false);
  RecentLine("Population, recent", false);
  RunBands("Food, whole run", true);
  RecentLine("Food, recent", true);
  GenesOverTime();
  GeneSpread();
}

}  // namespace

void Opened() {
  editing = false;
  stepEnabled = false;
  staleWorld = Feed().readout.worldSerial;
  hoverX = hoverY = -1;
}

void PressedAt(float x, float y) {
  if (stepEnabled && x >= stepMin.x && x < stepMax.x && y >= stepMin.y && y < stepMax.y) FeedStep();
}

Request Draw() {
  RefreshFeed();
  Questions();
  Request request = Buttons();
  const Request fit = Pace();
  if (fit != Request::kNone) request = fit;
  if (F().readout.worldSerial == staleWorld) {
    ImGui::TextUnformatted("Starting the world...");
    return request;
  }
  Said();
  ImGui::Separator();
  Readouts();
  ImGui::Separator();
  Timeline();
  ImGui::Separator();
  Steer();
  ImGui::Separator();
  Inspected();
  ImGui::Separator();
  Branches();
  RunTo();
  NewWorldForm();
  ImGui::Separator();
  Charts();
  HoverTip();
  return request;
}

void Title(char* title, std::size_t size) {
  RefreshFeed();
  const FeedReadout& r = F().readout;
  const bool paused = F().controls.paused;
  if (!r.ticksPerSecondKnown && !paused)
    std::snprintf(title, size, "VANTREL - seed %u", r.seed);
  else
    std::snprintf(title, size, "VANTREL - seed %u - %lld ticks/s%s%s", r.seed,
                  static_cast<long long>(r.ticksPerSecond), paused ? " - paused" : "", TitleNote());
}

bool WantsEveryFrame() { return F().controls.paused || F().controls.ticksPerSecondCap > 0; }

void PictureHovered(int x, int y) {
  hoverX = x;
  hoverY = y;
}

void PictureClicked(int x, int y) {
  if (!FeedInspectAt(x, y)) FeedInspectNone();
}

bool InspectedAt(int& x, int& y) {
  RefreshFeed();
  const FeedInspected& i = F().inspected;
  if (!i.active || !i.alive) return false;
  x = i.bug.x;
  y = i.bug.y;
  return true;
}


}  // namespace panel_contents
