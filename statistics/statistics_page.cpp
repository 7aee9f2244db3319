// The statistics page on display page 1: the totals, then every bug's record,
// a page of two columns at a time, each page held until a key.
#include "statistics/statistics_page.h"

#include <string>

#include "core/globals.h"
#include "platform/input.h"
#include "platform/video.h"
#include "statistics/int_to_str.h"

namespace {

constexpr int kBlockHeight = 50;

// Spins on the poll; the surface makes an idle poll wait briefly for events.
void WaitForKey() {
  while (!KeyPressed()) {
  }
  (void)ReadKey();
}

void Text(int x, int y, const std::string& text) {
  OutTextXY(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), text);
}

void DrawTotals() {
  Text(10, 10, "Total Bugs: " + IntToStr(population));
  Text(10, 20, "Total Fissions: " + IntToStr64(totalFissions));
  Text(10, 30, "Total Died: " + IntToStr64(totalDied));
  Text(10, 40, "Current Generation: " + IntToStr(currentGeneration));
}

void DrawBlock(int slot, int cx, int cy) {
  const Bug& bug = bugs[slot];
  Text(cx + 10, cy, "Bug #" + IntToStr(static_cast<std::int16_t>(slot)));
  Text(cx + 10, cy + 10, "(x,y): " + IntToStr(bug.x) + "," + IntToStr(bug.y) +
                             "  Direction: " + IntToStr(bug.direction));
  Text(cx + 10, cy + 20, "Genes: ");
  for (int j = 0; j < 6; ++j) Text(cx + 70 + 20 * j, cy + 20, IntToStr(bug.genes[j]));
  Text(cx + 10, cy + 30, "Age: " + IntToStr(bug.age) + "  Energy: " + IntToStr(bug.energy) +
                             "  Gen: " + IntToStr(bug.generation));
}

// c starts at -1 so that the first bug triggers neither a column change nor a
// wait: C++'s % truncates toward zero, so -1 % R is -1.
void DrawListing() {
  const std::int16_t rows = static_cast<std::int16_t>((maxY + 1) / kBlockHeight);
  const std::int16_t rightColumn = static_cast<std::int16_t>((maxX + 1) / 2);
  int cx = 0, cy = 10, c = -1;
  for (int i = 1; i <= population; ++i) {
    if (c % rows == 0) {
      cx = rightColumn;
      cy = 10;
    }
    if (c % (2 * rows) == 0) {
      WaitForKey();
      ClearDevice();
      cy = 10;
      cx = 0;
      c = 0;
    }
    if (c < 0) c = 0;
    DrawBlock(i, cx, cy);
    cy += kBlockHeight;
    ++c;
  }
}

}  // namespace

void ShowStatistics() {
  SetActivePage(1);
  ClearDevice();
  DrawTotals();
  SetVisualPage(1);
  WaitForKey();
  ClearDevice();
  DrawListing();
  WaitForKey();
  SetActivePage(0);
  SetVisualPage(0);
}
