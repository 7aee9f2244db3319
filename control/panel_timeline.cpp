// The desktop panel's branches, its run to a tick and its Undo, over the
// panel's feed (the overlay the branches' list picks is panel_overlay.cpp's).
#include <algorithm>
#include <cstdio>
#include <string>

#include "control/panel_parts.h"
#include "feed/panel_feed.h"

namespace panel_parts {
namespace {

// The branch, where it left its parent, and the settings from there:
// "2 from 1 at tick 5,000" over "  std 50 mul 10 rate 40%".
std::string Label(const FeedBranch& b) {
  char text[128];
  // Parent 0 marks the world's own run, which left no branch, so its label has no fork tick.
  if (b.parent == 0)
    std::snprintf(text, sizeof text, "%d the world's own run\n  std %d mul %d rate %d%%", b.id, b.standard,
                  b.multiplier, b.rate);
  else
    std::snprintf(text, sizeof text, "%d from %d at tick %s\n  std %d mul %d rate %d%%", b.id, b.parent,
                  Thousands(b.fromTick).c_str(), b.standard, b.multiplier, b.rate);
  return text;
}

void BranchRow(const FeedBranch& b, const FeedBranches& all) {
  // The checkbox is named "##overlay" on each row, so the branch's id has to go on ImGui's ID
  // stack to tell the rows apart.
  ImGui::PushID(b.id);
  bool overlaid = all.overlay == b.id;
  ImGui::BeginDisabled(b.id == all.current);
  // The feed holds one overlay id, so ticking a row replaces the branch overlaid before, and
  // unticking it sends 0 for none.
  if (ImGui::Checkbox("##overlay", &overlaid)) FeedOverlayBranch(overlaid ? b.id : 0);
  ImGui::EndDisabled();
  if (ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled))
    ImGui::SetTooltip(b.id == all.current ? "The world is on this branch" : "Overlay its history on the charts");
  ImGui::SameLine();
  const std::string label = Label(b) + (b.unsaved ? " *" : "");
  if (ImGui::Selectable(label.c_str(), b.id == all.current) && b.id != all.current) FeedSwitchBranch(b.id);
  // The settings hold from the tick after the fork: a branch that left at 5,000 reads "from tick
  // 5,001" here. The strings Thousands returns live until the whole call ends, so their c_str()
  // pointers stay good.
  if (ImGui::IsItemHovered())
    ImGui::SetTooltip("Reaches tick %s; the world %s tick %s\nstandard %d, multiplier %d, rate %d%% from tick %s\n%d "
                      "live change%s%s",
                      Thousands(b.frontierTick).c_str(), b.id == all.current ? "stands at" : "stood at",
                      Thousands(b.standsAt).c_str(), b.standard,
                      b.multiplier, b.rate, Thousands(b.fromTick + 1).c_str(), b.changeCount,
                      b.changeCount == 1 ? "" : "s", b.unsaved ? "; * kept in no file yet" : "");
  ImGui::PopID();
}

}  // namespace

void Branches() {
  const FeedBranches& all = Feed().branches;
  // Opened when a second branch comes, so that it is seen; closed, it leaves the charts their room.
  static int shownCount = 1;
  // Forced open only as the count passes from one to more. On later frames the header is left as
  // the user set it.
  if (all.count > 1 && shownCount <= 1) ImGui::SetNextItemOpen(true);
  shownCount = all.count;
  char header[48];
  // What follows "###" is all that ImGui makes the header's ID from, so the header keeps its open
  // state when the count in its title changes.
  std::snprintf(header, sizeof header, "Branches (%d)###branches", all.count);
  if (!ImGui::CollapsingHeader(header)) return;
  for (int i = 0; i < all.count; ++i) BranchRow(all.branches[i], all);
  if (all.count == 1) ImGui::TextDisabled("A change at an earlier tick starts one");
}

void RunTo() {
  const FeedControls& c = Feed().controls;
  static std::int64_t to = 0;
  const std::int64_t now = Feed().timeline.tick;
  // Ahead of the world, until a step says otherwise.
  static bool stepped = false;
  // The next multiple of 100,000 strictly ahead: 250,000 gives 300,000, and 300,000 itself gives
  // 400,000. A target still ahead is left alone, even when the world goes back.
  if (!stepped && to <= now) to = (now / 100000 + 1) * 100000;
  if (c.runningTo > 0) {
    ImGui::Text("Running to tick %s...", Thousands(c.runningTo).c_str());
    ImGui::TextDisabled("a key stops it");
    return;
  }
  if (!ImGui::CollapsingHeader("Run to tick...")) return;
  ImGui::Text("Run to tick %s", Thousands(to).c_str());
  const struct {
    const char* label;
    std::int64_t by;
  } steps[] = {{"-1M", -1000000}, {"-10k", -10000}, {"+10k", 10000}, {"+100k", 100000}, {"+1M", 1000000}};
  for (int i = 0; i < 5; ++i) {
    if (i > 0) ImGui::SameLine();
    if (ImGui::Button(steps[i].label, ImVec2(0, 16))) {  // each as wide as its label
      // Stops at 0: -1M from 300,000 gives 0, not a negative tick. Once stepped, the target may
      // also lie behind the world.
      to = std::max<std::int64_t>(0, to + steps[i].by);
      stepped = true;
    }
  }
  if (ImGui::Button("Run", ImVec2(116, 18))) FeedRunToTick(to);
  if (ImGui::IsItemHovered())
    ImGui::SetTooltip("On headless to that tick, exactly (no frame\ndrawn on the way; a key stops it), then held");
  ImGui::SameLine();
  if (ImGui::Button("Ahead", ImVec2(116, 18))) {
    to = (now / 100000 + 1) * 100000;
    stepped = false;
  }
  if (ImGui::IsItemHovered()) ImGui::SetTooltip("The next 100,000 ahead of the world");
}

// The text may be in a static buffer that a later call writes over, so use it before calling
// again. Only a tick before the branch's end starts a new branch, and there a lack of room is told
// before any branch that would go.
const char* ChangeHeading() {
  const FeedTimeline& t = Feed().timeline;
  const FeedBranches& b = Feed().branches;
  if (t.tick >= t.frontierTick) return "Replenish, from the next tick:";
  if (b.full) return "A new branch here: no room";
  static char heading[64];
  if (b.dropsNext != 0) std::snprintf(heading, sizeof heading, "New branch here; branch %d goes:", b.dropsNext);
  else std::snprintf(heading, sizeof heading, "Replenish here, a new branch:");
  return heading;
}

// Unapplied edits come before the last change. They belong to the caller, so the press is only
// reported through dropEdits, which is set to true but never cleared here: pass it in as false.
void UndoButton(bool editing, const ImVec2& size, bool& dropEdits) {
  const FeedBranches& b = Feed().branches;
  ImGui::BeginDisabled(!editing && !b.canUndo);
  if (ImGui::Button("Undo", size)) {
    if (editing) dropEdits = true;
    else FeedUndo();
  }
  ImGui::EndDisabled();
  // A disabled button does not count as hovered without this flag, and "Nothing to undo" would not
  // show.
  if (!ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled)) return;
  if (editing) ImGui::SetTooltip("Drops the steps not applied yet");
  else if (b.canUndo)
    ImGui::SetTooltip("Takes back the change of tick %s:\nback to branch %d at that tick", Thousands(b.undoTick).c_str(),
                      b.undoTo);
  else ImGui::SetTooltip("Nothing to undo");
}

}  // namespace panel_parts
