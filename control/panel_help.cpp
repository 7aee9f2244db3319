// The desktop panel's Help: the rules in a few lines, the colours of this
// adapter and of the charts, and the keys, all as the feed gives them (the
// page's Help reads the same).
#include <algorithm>
#include <string>

#include "control/panel_parts.h"
#include "feed/panel_feed.h"
#include "feed/panel_palette.h"
#include "platform/adapters.h"

namespace panel_parts {
namespace {

void Heading(const char* text) {
  ImGui::Spacing();
  ImGui::TextColored(ImVec4(1.0f, 0.85f, 0.4f, 1.0f), "%s", text);
}

// Each paragraph in lines as wide as the panel, a line of text each, as the
// rest of the panel is spaced.
void Paragraphs(const char* const* paragraphs, int count) {
  const int columns = static_cast<int>(ImGui::GetContentRegionAvail().x / 8);
  for (int k = 0; k < count; ++k) {
    const std::string text = Wrapped(paragraphs[k], columns);
    for (std::size_t at = 0; at <= text.size();) {
      const std::size_t end = std::min(text.find('\n', at), text.size());
      ImGui::TextUnformatted(text.c_str() + at, text.c_str() + end);
      at = end + 1;
    }
  }
}

// The world's colours on this adapter, and the charts' own.
void Colours() {
  const FeedReadout& r = Feed().readout;
  const FeedPalette& p = Palette();
  ImGui::Text("This adapter (%s):", AdapterName(r.adapter));
  Swatch(Rgb(r.foodColour));
  ImGui::TextUnformatted("bacteria");
  ImGui::SameLine();
  Swatch(Rgb(r.bugColour));
  ImGui::TextUnformatted(r.foodColour == r.bugColour ? "bugs (the same colour)" : "bugs");
  ImGui::TextUnformatted("In the charts:");
  Swatch(Rgb(p.population));
  ImGui::TextUnformatted("population");
  ImGui::SameLine();
  Swatch(Rgb(p.food));
  ImGui::TextUnformatted("food");
  ImGui::SameLine();
  Swatch(Rgb(p.overlay));
  ImGui::TextUnformatted("overlay");
  for (int k = 0; k < 6; ++k) {
    if (k % 2 == 1) ImGui::SameLine(120);
    Swatch(Rgb(p.turnColour[k]));
    ImGui::TextUnformatted(p.turnName[k]);
  }
}

}  // namespace

void Help() {
  const FeedPalette& p = Palette();
  Heading("The world");
  Paragraphs(p.rules, kHelpRules);
  Heading("Colours");
  Colours();
  Heading("Keys and the pointer");
  Paragraphs(p.keys, kHelpKeys);
}

}  // namespace panel_parts
