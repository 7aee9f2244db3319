// The desktop panel's New world form, and its questions before what no file
// keeps is dropped: by an end the program asks about, or by a new world.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "control/panel_parts.h"
#include "feed/panel_feed.h"
#include "platform/clock.h"

namespace panel_parts {
namespace {

// A new world waiting for the answer to "Drop this world?".
enum class Pending { kNone, kSameSeed, kNewSeed, kForm };
Pending pending = Pending::kNone;

// The form as set by its steps, from the world's answers when it opens.
FeedAnswers form;
std::uint32_t formOfWorld = 0;  // the world (worldSerial) the form was filled from
std::string formSaid;           // why the form's world was not started

constexpr int kRestart = 4, kNewBugs = 5, kSeed = kFormFields - 1;

void StartPending() {
  switch (pending) {
    case Pending::kSameSeed: FeedNewWorld(true); break;
    case Pending::kNewSeed: FeedNewWorld(false); break;
    case Pending::kForm:
      formSaid.clear();
      if (!FeedNewWorldWith(form, formSaid)) FeedSay(formSaid, true);
      break;
    case Pending::kNone: break;
  }
  pending = Pending::kNone;
}

// Started at once, or asked first when the world holds what no file keeps.
void Ask(Pending what) {
  pending = what;
  if (!Feed().branches.unsaved) StartPending();
}

// A question framed at the panel's top, with its two answers.
bool Question(const char* id, const char* text, const char* yes, const char* no, bool& answeredYes) {
  ImGui::PushStyleColor(ImGuiCol_ChildBg, ImVec4(0.35f, 0.12f, 0.12f, 1));
  ImGui::BeginChild(id, ImVec2(0, 96), true, ImGuiWindowFlags_NoScrollbar);
  // A line an item, so that the lines keep their spacing.
  for (const char* line = text; *line != '\0';) {
    const char* end = std::strchr(line, '\n');
    if (end == nullptr) end = line + std::strlen(line);
    ImGui::TextUnformatted(line, end);
    line = *end == '\n' ? end + 1 : end;
  }
  const bool yesPressed = ImGui::Button(yes, ImVec2(108, 20));
  ImGui::SameLine();
  const bool noPressed = ImGui::Button(no, ImVec2(108, 20));
  ImGui::EndChild();
  ImGui::PopStyleColor();
  answeredYes = yesPressed;
  return yesPressed || noPressed;
}

void DropQuestion() {
  if (pending == Pending::kNone) return;
  bool drop = false;
  if (!Question("##drop", "Drop this world? Its live\nchanges or branches are in\nno file: Save world keeps\nthe branch it is on.",
                "Drop it", "Keep it", drop))
    return;
  if (drop) StartPending();
  pending = Pending::kNone;
}

void EndQuestion() {
  if (!Feed().controls.askingToEnd) return;
  bool end = false;
  if (Question("##end", "End this world? Its live\nchanges or branches are in\nno file. Esc again or Enter\nends; another key goes on.",
               "End", "Go on", end))
    FeedAnswerEnd(end);
}

// A step as a button says it: "+1", "-10", "+1k".
void StepLabel(char (&label)[12], std::int64_t step) {
  if (step % 1000 == 0) std::snprintf(label, sizeof label, "%+lldk", static_cast<long long>(step / 1000));
  else std::snprintf(label, sizeof label, "%+lld", static_cast<long long>(step));
}

// One answer by steps of small and large: its name and range, then its value.
void Field(int k, const FeedParameter& f, std::int64_t small, std::int64_t large) {
  ImGui::PushID(k);
  std::int64_t& v = form.values[k];
  // The range beside the value, where the buttons leave it room, else beside the name.
  char value[40];
  std::snprintf(value, sizeof value, "%s (%lld..%lld)", Thousands(v).c_str(), static_cast<long long>(f.lo),
                static_cast<long long>(f.hi));
  if (std::strlen(value) <= 13) {
    ImGui::TextWrapped("%s", f.name);
  } else {
    ImGui::TextWrapped("%s, %lld..%lld", f.name, static_cast<long long>(f.lo), static_cast<long long>(f.hi));
    std::snprintf(value, sizeof value, "%s", Thousands(v).c_str());
  }
  ImGui::TextUnformatted(value);
  const std::int64_t steps[] = {-large, -small, small, large};
  for (int i = 0; i < 4; ++i) {
    char label[12];
    StepLabel(label, steps[i]);
    ImGui::SameLine(i == 0 ? 112 : 0);
    if (ImGui::Button(label, ImVec2(0, 14))) v = std::clamp(v + steps[i], f.lo, f.hi);
  }
  ImGui::PopID();
}

}  // namespace

void Questions() {
  // A question stands at the panel's top: the panel shows its top while one is asked.
  if (Feed().controls.askingToEnd || pending != Pending::kNone) ImGui::SetScrollY(0);
  EndQuestion();
  DropQuestion();
}

void NewWorldPressed(bool sameSeed) { Ask(sameSeed ? Pending::kSameSeed : Pending::kNewSeed); }

void NewWorldForm() {
  // Filled from the answers in force as it opens, and for each new world.
  static bool wasOpen = false;
  const std::uint32_t world = Feed().readout.worldSerial;
  const bool open = ImGui::CollapsingHeader("New world...");
  if (formOfWorld != world || (open && !wasOpen)) {
    form = FeedAnswersInForce();
    formOfWorld = world;
  }
  wasOpen = open;
  if (!open) return;
  const FeedParameters& fields = FeedFormFields();
  for (int k = 0; k < fields.count; ++k) {
    const FeedParameter& f = fields.fields[k];
    if (f.yesNo) {
      bool restart = form.values[k] != 0;
      if (ImGui::Checkbox(f.name, &restart)) form.values[k] = restart ? 1 : 0;
      continue;
    }
    ImGui::BeginDisabled(k == kNewBugs && form.values[kRestart] != 0);
    Field(k, f, 1, k == kSeed ? 1000 : 10);
    ImGui::EndDisabled();
  }
  if (ImGui::Button("Seed from the clock", ImVec2(-1, 16))) form.values[kSeed] = TimeOfDaySeed();
  if (ImGui::Button("Start", ImVec2(116, 20))) Ask(Pending::kForm);
  if (ImGui::IsItemHovered()) ImGui::SetTooltip("A new world of these answers from tick 0");
  ImGui::SameLine();
  if (ImGui::Button("As it is", ImVec2(116, 20))) form = FeedAnswersInForce();
  if (ImGui::IsItemHovered()) ImGui::SetTooltip("The answers in force and the seed again");
}

const char* TitleNote() { return Feed().controls.askingToEnd ? " - Esc again ends" : ""; }

}  // namespace panel_parts
