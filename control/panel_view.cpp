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

// Whether the frame being shown drew the panel (a hidden one does not).
bool panelDrawn = false;

// The live change being made, until Apply; taken from the world when none is.
bool editing = false;
int editStandard = 0, editMultiplier = 0, editRate = 0;

const PanelFeed& F() { return Feed(); }

using panel_parts::Rgb;
using panel_parts::Swatch;
using panel_parts::Thousands;

// A tick or a value in at most five characters: 950, 12k, 1.2M.
std::string Short(double v) {
  // The unit goes by the size without the sign. Rounding can fill the five characters but not pass
  // them at a unit's edge: 9,999 gives "10.0k" and 999,999 gives "1000k".
  char text[16];
  const double a = std::fabs(v);
  if (a >= 1e6) std::snprintf(text, sizeof text, a >= 1e7 ? "%.0fM" : "%.1fM", v / 1e6);
  else if (a >= 1e4) std::snprintf(text, sizeof text, "%.0fk", v / 1e3);
  else if (a >= 1e3) std::snprintf(text, sizeof text, "%.1fk", v / 1e3);
  else std::snprintf(text, sizeof text, "%.0f", v);
  return text;
}

// ---------------------------------------------------------------- controls

Request Buttons() {
  const ImVec2 size(116, 24);
  const FeedControls& c = F().controls;
  if (ImGui::Button(c.paused ? "Resume" : "Pause", size)) FeedPause(!c.paused);
  ImGui::SameLine();
  // Kept for PressedAt, which runs outside the drawing and must not count a press on the button
  // while it is disabled.
  stepEnabled = c.paused;
  ImGui::BeginDisabled(!c.paused);
  ImGui::Button("Step", size);  // counted from the presses themselves (TakeEvent)
  // ImGui gives the rectangle of the last item, so both corners must be read before another button
  // is drawn.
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
// The stretch from 6 to 6.3 gives the unbounded stop some width at the slider's right end, so that
// it can be hit with the mouse.
constexpr float kUnlimited = 6.3f;

// Returns 0, no cap, above 6.05. From 6 to 6.05 the clamp holds the cap at 1,000,000, and an
// exponent of 2.5 gives 316. The lower bound of 1 matters because a 0 would mean full speed.
std::int32_t CapFor(float exponent) {
  if (exponent > kTopExponent + 0.05f) return 0;
  return std::clamp(static_cast<std::int32_t>(std::lround(std::pow(10.0, exponent))), 1, 1'000'000);
}

Request Pace() {
  const std::int32_t cap = F().controls.ticksPerSecondCap;
  // The slider keeps no state of its own: its place comes from the feed's cap at each draw, so the
  // buttons below and the slider agree. A cap of 300 stands at about 2.48. A cap of 0 has no
  // logarithm and takes the top stop.
  float exponent = cap <= 0 ? kUnlimited : static_cast<float>(std::log10(static_cast<double>(cap)));
  char label[48];
  if (cap <= 0) std::snprintf(label, sizeof label, "full speed");
  else std::snprintf(label, sizeof label, "at most %d ticks/s", cap);
  ImGui::SetNextItemWidth(-1);
  // The label is passed as the slider's format. It holds no percent sign, so ImGui shows it as it
  // is instead of the exponent. NoInput keeps a Ctrl+click from opening a text field, which would
  // take the keyboard.
  if (ImGui::SliderFloat("##speed", &exponent, 0.0f, kUnlimited, label, ImGuiSliderFlags_NoInput))
    FeedPace(CapFor(exponent));
  const ImVec2 size(116, 20);
  if (ImGui::Button("Watch: 300/s", size)) FeedPace(kWatchTicksPerSecond);
  if (ImGui::IsItemHovered()) ImGui::SetTooltip("A pace to watch at: the grazing of\na 20-bug VGA world takes 20 s\n(VANTREL_TPS sets the pace at start)");
  ImGui::SameLine();
  if (ImGui::Button("Full speed", size)) FeedPace(0);
  if (ImGui::Button("New world", size)) panel_parts::NewWorldPressed(true);
  if (ImGui::IsItemHovered()) ImGui::SetTooltip("Again from tick 0: the same\nanswers, the same seed");
  ImGui::SameLine();
  if (ImGui::Button("New seed", size)) panel_parts::NewWorldPressed(false);
  if (ImGui::IsItemHovered()) ImGui::SetTooltip("Again from tick 0: the same\nanswers, a seed from the clock");
  Request request = Request::kNone;
  if (ImGui::Button("Fit picture", size)) request = Request::kFitPicture;
  if (ImGui::IsItemHovered()) ImGui::SetTooltip("The whole screen again; the wheel\nover the picture zooms, a drag pans");
  ImGui::SameLine();
  if (ImGui::Button("Chart PNGs", size)) FeedChartPictures();
  return request;
}

// Record film and Help, where the latest action's message once stood (it
// now shows over the panel's foot, panel_message.cpp).
bool helpShown = false;

void FilmAndHelp() {
  panel_parts::FilmButton();
  ImGui::SameLine();
  if (ImGui::Button(helpShown ? "Close help" : "Help", ImVec2(116, 20))) helpShown = !helpShown;
  if (ImGui::IsItemHovered() && !helpShown) ImGui::SetTooltip("The rules, the colours and the keys");
}

// ---------------------------------------------------------------- readouts

void Row(const char* name, const std::string& value) {
  ImGui::TextUnformatted(name);
  ImGui::SameLine(104);
  ImGui::TextUnformatted(value.c_str());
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
  // A screen of no pixels yet gives 0 instead of a division by zero. Multiplying by 100.0 first
  // makes the sum floating, so the share keeps its decimals.
  const double share = r.screenPixels > 0 ? 100.0 * r.food / r.screenPixels : 0.0;
  std::snprintf(food, sizeof food, "%s (%.1f%%)", Thousands(r.food).c_str(), share);
  Row("Food", food);
  ImGui::Text("Seed %u  bugs %d", r.seed, r.bugs);
  ImGui::Text("Standard %d  multiplier %d", r.standard, r.multiplier);
  if (r.restart) ImGui::Text("Rate %d%%  restart if all die", r.rate);
  else ImGui::Text("Rate %d%%  then %d new bugs", r.rate, r.newCount);
  // Swatch ends with SameLine, so the word after it lands beside the square.
  Swatch(Rgb(r.foodColour));
  ImGui::TextUnformatted("bacteria");
  ImGui::SameLine();
  Swatch(Rgb(r.bugColour));
  ImGui::TextUnformatted(r.foodColour == r.bugColour ? "bugs (one colour)" : "bugs");
  // The empty text still takes a line, so what is below does not jump when the statistics come or
  // go.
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
  // Follows the world except during a drag, when it would pull the handle back at each frame. The
  // flag is the one left by the last frame, so on the frame of release the chosen tick is still
  // intact for the request below.
  if (!dragging) chosen = t.tick;
  ImGui::SetNextItemWidth(-1);
  const std::string label = "tick " + Thousands(chosen);
  ImGui::SliderScalar("##timeline", ImGuiDataType_S64, &chosen, &t.firstTick, &t.frontierTick, label.c_str(),
                      ImGuiSliderFlags_NoInput);
  dragging = ImGui::IsItemActive();
  // Asked once, on release: going to a tick restores a snapshot and runs on from it, too much to
  // do at each step of a drag.
  if (ImGui::IsItemDeactivated() && chosen != t.tick) FeedGoToTick(chosen);
  if (ImGui::IsItemHovered())
    ImGui::SetTooltip("Back to any tick: restored from a snapshot\n(%d kept, every %s ticks) and run on\nexactly; then held",
                      t.snapshots, Thousands(t.snapshotEvery).c_str());
  TimelineJumps();
}

// ---------------------------------------------------------------- steering

void Stepper(const char* name, int& value, int low, int high) {
  // The four button labels are the same for each setting, so the name keeps their IDs apart.
  ImGui::PushID(name);
  ImGui::Text("%-10s%3d", name, value);
  const int steps[] = {-10, -1, 1, 10};
  const char* labels[] = {"-10", "-1", "+1", "+10"};
  for (int i = 0; i < 4; ++i) {
    // The name and value take 13 characters of 8 pixels after a left edge of 8, which makes 112.
    // The later buttons pass 0 and follow with the usual spacing.
    ImGui::SameLine(i == 0 ? 112 : 0);
    // A step past the range lands on its end: 95 and +10 give 100 for a range of 1 to 100.
    if (ImGui::Button(labels[i], ImVec2(25, 14))) value = std::clamp(value + steps[i], low, high);
  }
  ImGui::PopID();
}

void Steer() {
  const FeedReadout& r = F().readout;
  // With no edit under way the three values are copied from the world at each draw, so clearing
  // the flag is all it takes to drop the edits.
  if (!editing) {
    editStandard = r.standard;
    editMultiplier = r.multiplier;
    editRate = r.rate;
  }
  ImGui::TextUnformatted(panel_parts::ChangeHeading());
  const int before[] = {editStandard, editMultiplier, editRate};
  Stepper("standard", editStandard, 1, 100);
  Stepper("multiplier", editMultiplier, 1, 49);
  Stepper("rate %", editRate, 1, 100);
  // Stepper does not report a press, so the values are compared with those before it. A step the
  // clamp swallowed starts no edit.
  if (before[0] != editStandard || before[1] != editMultiplier || before[2] != editRate) editing = true;
  // This differs from editing: stepping up and back down leaves the edit open with nothing to
  // apply, so Apply is disabled while Undo can still drop it.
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
  panel_parts::UndoButton(editing, ImVec2(116, 18), dropEdits);
  if (dropEdits) editing = false;
}

// A bug under the pointer on the picture: who it is, and that a click inspects it.
void HoverTip() {
  FeedInspected bug;
  // The bug is read only after FeedBugAt has returned true.
  if (hoverX < 0 || !FeedBugAt(hoverX, hoverY, bug)) return;
  ImGui::SetTooltip("Slot %d: energy %d, age %d,\ngeneration %d; a click inspects it", bug.slot, bug.bug.energy,
                    bug.bug.age, bug.bug.generation);
}

}  // namespace

// Call this before the first Draw of a newly opened panel. The serial noted here is the old
// world's, and Draw shows no readouts until the feed's serial differs from it. Step is off until
// Buttons has drawn it again, so a press at its old place does nothing.
void Opened() {
  editing = false;
  helpShown = false;
  stepEnabled = false;
  staleWorld = Feed().readout.worldSerial;
  hoverX = hoverY = -1;
}

// Called for each press, in the same coordinates as ImGui's item rectangles. The right and bottom
// edges are outside, as in ImGui's own hit test.
void PressedAt(float x, float y) {
  if (stepEnabled && x >= stepMin.x && x < stepMax.x && y >= stepMin.y && y < stepMax.y) FeedStep();
}

// The feed is refreshed before anything reads it, so the parts drawn below start from the same
// state. The questions come first to stand at the top. One request is returned per frame, and
// Pace's wins over that of Buttons.
Request Draw() {
  panelDrawn = true;
  RefreshFeed();
  panel_parts::Questions();
  Request request = Buttons();
  const Request fit = Pace();
  if (fit != Request::kNone) request = fit;
  // The controls above are drawn even while the world is starting. The rest waits, since the feed
  // may still hold the last world's values.
  if (F().readout.worldSerial == staleWorld) {
    ImGui::TextUnformatted("Starting the world...");
    return request;
  }
  FilmAndHelp();
  ImGui::Separator();
  if (helpShown) {
    panel_parts::Help();
  } else {
    Readouts();
    ImGui::Separator();
    Timeline();
    ImGui::Separator();
    Steer();
    ImGui::Separator();
    panel_parts::Inspected();
    ImGui::Separator();
    panel_parts::Branches();
    panel_parts::RunTo();
    panel_parts::NewWorldForm();
    ImGui::Separator();
    panel_parts::Charts();
    HoverTip();
  }
  panel_parts::Message();
  return request;
}

void Title(char* title, std::size_t size) {
  RefreshFeed();
  const FeedReadout& r = F().readout;
  const bool paused = F().controls.paused;
  // A running world whose rate is not measured yet shows its seed alone. A paused one takes the
  // longer form regardless, so that the title says it is paused.
  if (!r.ticksPerSecondKnown && !paused)
    std::snprintf(title, size, "VANTREL - seed %u", r.seed);
  else
    std::snprintf(title, size, "VANTREL - seed %u - %lld ticks/s%s%s", r.seed,
                  static_cast<long long>(r.ticksPerSecond), paused ? " - paused" : "", panel_parts::TitleNote());
}

// A film takes every frame the display shows.
bool WantsEveryFrame() {
  // A cap of 0 is full speed, the one pace at which frames may be skipped while the world runs and
  // no film is being recorded.
  return F().controls.paused || F().controls.ticksPerSecondCap > 0 || panel_parts::FilmRecording();
}

void PictureHovered(int x, int y) {
  hoverX = x;
  hoverY = y;
}

// A bug picked is followed, whatever a drag let go before.
void PictureClicked(int x, int y) {
  // A click where there is no bug ends the inspection.
  if (FeedInspectAt(x, y)) panel_parts::Follow(true);
  else FeedInspectNone();
}

// Refreshes the feed itself, so it does not depend on Draw having run. When it returns false, x
// and y are left as they were. A dead bug has no place to give, though the inspector still shows
// its record.
bool InspectedAt(int& x, int& y) {
  RefreshFeed();
  const FeedInspected& i = F().inspected;
  if (!i.active || !i.alive) return false;
  x = i.bug.x;
  y = i.bug.y;
  return true;
}

bool FollowedAt(int& x, int& y) { return panel_parts::Following() && InspectedAt(x, y); }

// Lets go of the view only: the bug stays inspected.
void PannedByHand() { panel_parts::Follow(false); }

// Call once for each frame shown, after its Draw if it had one. The flag Draw set is read and then
// cleared, so a next frame without the panel is seen as such.
void Presented() {
  panel_parts::FilmFrame();
  if (!panelDrawn) panel_parts::MessageNotDrawn();
  panelDrawn = false;
}

bool WantsFrame() { return panel_parts::MessageChanging() || panel_parts::FilmFrameDue(); }

void Closed() { panel_parts::StopFilm(); }

}  // namespace panel_contents

namespace panel_parts {

ImU32 Rgb(std::uint32_t rgb, int alpha) {
  // IM_COL32 puts the channels in the order ImGui was built for: 0xFF8000 goes in as 255, 128, 0.
  return IM_COL32((rgb >> 16) & 255, (rgb >> 8) & 255, rgb & 255, alpha);
}

void Swatch(ImU32 colour) {
  const ImVec2 at = ImGui::GetCursorScreenPos();
  ImGui::GetWindowDrawList()->AddRectFilled(at, ImVec2(at.x + 8, at.y + 8), colour);
  // Drawing on the window's draw list does not move the cursor, so an empty item of the same size
  // holds the place.
  ImGui::Dummy(ImVec2(8, 8));
  ImGui::SameLine();
}

std::string Thousands(long long v) {
  char digits[32];
  std::snprintf(digits, sizeof digits, "%lld", v < 0 ? -v : v);
  std::string out = v < 0 ? "-" : "";
  const int n = static_cast<int>(std::strlen(digits));
  for (int i = 0; i < n; ++i) {
    // A comma goes before a digit when the digits left, itself included, are a multiple of three.
    // 1234567 has seven, so commas fall at i = 1 and i = 4. The test for i > 0 keeps 123456 from
    // starting with one, and the sign is kept out of the count.
    if (i > 0 && (n - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

}  // namespace panel_parts
