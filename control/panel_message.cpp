// What the latest action said (a file written, with its whole path, or why
// not), for a few seconds, in a box over the foot of the panel: wrapped to
// the panel's width however long, and covering nothing the hand works.
#include <algorithm>
#include <cstring>
#include <string>

#include "control/panel_parts.h"
#include "feed/panel_feed.h"

namespace panel_parts {
namespace {

constexpr int kMessageMs = 6000;
std::uint64_t drawnSerial = 0;  // the message the panel shows as last drawn; 0: none

// The message due now: the latest, while it is fresh; 0 for none.
std::uint64_t Due() {
  const FeedSaid& s = Feed().said;
  return s.serial > 0 && FeedClockMilliseconds() - s.atMilliseconds < kMessageMs ? s.serial : 0;
}

// Where a word too long for a line (a path) is best broken: after the last
// '/', '-' or '.' that fits, else where the line is full.
std::size_t BreakOf(const std::string& word, std::size_t room) {
  const std::size_t mark = word.find_last_of("/-.", room - 1);
  return mark != std::string::npos && mark > 0 ? mark + 1 : room;
}

}  // namespace

std::string Wrapped(const char* text, int columns) {
  const auto room = static_cast<std::size_t>(std::max(columns, 8));
  std::string out, line;
  const auto flush = [&] {
    if (!out.empty()) out += '\n';
    out += line;
    line.clear();
  };
  for (const char* at = text; *at != '\0';) {
    const std::size_t length = std::strcspn(at, " ");
    std::string word(at, length);
    at += length + (at[length] == ' ' ? 1 : 0);
    if (!line.empty() && line.size() + 1 + word.size() > room) flush();
    while (word.size() > room) {  // on a line of its own, as the line before was full
      const std::size_t cut = BreakOf(word, room);
      line = word.substr(0, cut);
      word.erase(0, cut);
      flush();
    }
    if (!line.empty()) line += ' ';
    line += word;
  }
  if (!line.empty()) flush();
  return out;
}

bool MessageChanging() { return drawnSerial != 0 && Due() != drawnSerial; }

void MessageNotDrawn() { drawnSerial = 0; }

void Message() {
  const FeedSaid& s = Feed().said;
  drawnSerial = Due();
  if (drawnSerial == 0) return;
  const ImVec2 pos = ImGui::GetWindowPos(), size = ImGui::GetWindowSize();
  // The text on the panel's grid of text, on black, so that it reads as every other line does.
  const float left = pos.x + 8, right = pos.x + ImGui::GetWindowContentRegionMax().x + 4;
  const std::string text = Wrapped(s.text, static_cast<int>((right - left - 4) / 8));
  const auto lines = static_cast<float>(std::count(text.begin(), text.end(), '\n') + 1);
  const ImVec2 box0(pos.x + 3, pos.y + size.y - 12 * lines - 12), box1(right, pos.y + size.y - 3);
  const ImU32 colour = s.failed ? IM_COL32(255, 100, 100, 255) : IM_COL32(150, 255, 150, 255);
  ImDrawList* draw = ImGui::GetWindowDrawList();
  draw->AddRectFilled(box0, box1, IM_COL32(0, 0, 0, 255));
  draw->AddRect(box0, box1, colour);
  float y = box0.y + 6;
  for (std::size_t at = 0; at <= text.size(); y += 12) {
    const std::size_t end = std::min(text.find('\n', at), text.size());
    draw->AddText(ImVec2(left, y), colour, text.c_str() + at, text.c_str() + end);
    at = end + 1;
  }
}

}  // namespace panel_parts
