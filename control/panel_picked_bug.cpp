// The desktop panel's bug inspector: the inspected bug's record, its genes
// and turns named as the charts name them, and whether a zoomed view follows
// it. Its columns stand on the panel's 8-pixel grid of text.
#include <cstdio>

#include "control/panel_parts.h"
#include "feed/panel_feed.h"
#include "feed/panel_palette.h"

namespace panel_parts {
namespace {

// The view follows the inspected bug until a drag pans it elsewhere.
bool follow = true;

// Where a column starts, in characters from the panel's left edge of text.
constexpr float kTextLeft = 8.0f;
float Column(int chars) { return kTextLeft + 8.0f * static_cast<float>(chars); }

// "Genes  g1 4    g2 -3   g3 0", three to a line.
void Genes(const Bug& b) {
  const FeedPalette& p = Palette();
  for (int row = 0; row < 2; ++row) {
    ImGui::TextUnformatted(row == 0 ? "Genes" : "");
    for (int k = 3 * row; k < 3 * row + 3; ++k) {
      ImGui::SameLine(Column(6 + 8 * (k % 3)));
      ImGui::Text("%s %d", p.geneName[k], b.genes[k]);
    }
  }
  if (ImGui::IsItemHovered())
    ImGui::SetTooltip("Gene k weights turn k - 1 by 2 to its power:\ng1 ahead, g4 back (the turns below)");
}

// Each turn's chance, the left turns beside the right ones: ahead and back, 60, 120.
void Turns(const FeedInspected& i) {
  const FeedPalette& p = Palette();
  ImGui::TextUnformatted("Turns, the chance of each:");
  constexpr int kLeft[3] = {0, 1, 2}, kRight[3] = {3, 5, 4};
  for (int row = 0; row < 3; ++row) {
    ImGui::Text("%-9s%.2f", p.turnName[kLeft[row]], i.turn[kLeft[row]]);
    ImGui::SameLine(Column(14));
    ImGui::Text("%-10s%.2f", p.turnName[kRight[row]], i.turn[kRight[row]]);
  }
}

void FollowBox() {
  ImGui::Checkbox("Follow", &follow);
  if (ImGui::IsItemHovered()) ImGui::SetTooltip("Keeps the bug in view when the\npicture is zoomed; a drag lets it go");
  ImGui::SameLine();
  if (ImGui::SmallButton("Stop inspecting")) FeedInspectNone();
}

}  // namespace

void Inspected() {
  const FeedInspected& i = Feed().inspected;
  if (!i.active) {
    ImGui::TextDisabled("Click a bug to inspect it");
    return;
  }
  const Bug& b = i.bug;
  ImGui::Text("Slot %d", i.slot);
  ImGui::Text("Picked at tick %s", Thousands(i.sinceTick).c_str());
  if (!i.alive) ImGui::Text("Died at tick %s", Thousands(i.diedAtTick).c_str());
  ImGui::Text("At %d,%d heading %d", b.x, b.y, b.direction);
  ImGui::Text("Age %d energy %d", b.age, b.energy);
  ImGui::Text("Generation %d", b.generation);
  Genes(b);
  Turns(i);
  FollowBox();
}

bool Following() { return follow; }
void Follow(bool on) { follow = on; }

}  // namespace panel_parts
