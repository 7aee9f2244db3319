// The window's layout: the picture's size, place and whole-factor prescale, the
// panel's strip, and the first window on displays of several sizes.
#include <gtest/gtest.h>

#include "platform/window_layout.h"

namespace {

// Checks the window arithmetic without opening a window. ChooseFirstWindow turns a display's
// usable area and the page's rows into a starting size, and LayOutWindow divides a given window
// into picture and panel and picks the prescale factors. Both keep the picture at four by three:
// 350 rows doubled are 700, and 700 * 4 / 3 is 933. The literal window widths build in a panel
// width of 256, as in 1189 = 933 + 256, so they must change along with kPanelWidth.
struct FirstCase {
  const char* what;
  int usableWidth, usableHeight, rows;
  bool panelWanted;
  FirstWindow expected;
};

TEST(WindowLayout, TheFirstWindowIsTheLargestThatFitsWithThePanelBeside) {
  // Whole rows come before the panel: 1152 - 256 = 896 is too narrow for a 1024 picture, so the
  // panel gives way. At 1024x700 the 768 rows cannot fit either way, so the panel stays and the
  // picture gets 768 columns.
  const FirstCase cases[] = {
      {"VGA on 1280x1024", 1280, 1024, 350, true, {933 + kPanelWidth, 700, true}},
      {"VGA bare", 1280, 1024, 350, false, {933, 700, false}},
      {"IBM 8514 whole beside the panel", 1280, 1024, 768, true, {1024 + kPanelWidth, 768, true}},
      {"IBM 8514 whole only without the panel", 1152, 864, 768, true, {1024, 768, false}},
      {"IBM 8514 on a display too small for it", 1024, 700, 768, true, {768 + kPanelWidth, 600, true}},
      {"CGA: three rows per row", 1280, 1024, 200, true, {800 + kPanelWidth, 600, true}},
      {"Hercules: two rows per row", 1280, 1024, 348, true, {928 + kPanelWidth, 696, true}},
      {"MCGA: the panel's least height", 1280, 1024, 480, true, {640 + kPanelWidth, kPanelMinHeight, true}},
      {"a display narrower than the panel", 200, 150, 200, true, {200, 150, false}},
  };
  for (const FirstCase& c : cases) {
    const FirstWindow got = ChooseFirstWindow(c.usableWidth, c.usableHeight, c.rows, c.panelWanted);
    EXPECT_EQ(got.width, c.expected.width) << c.what;
    EXPECT_EQ(got.height, c.expected.height) << c.what;
    EXPECT_EQ(got.panelShown, c.expected.panelShown) << c.what;
  }
}

struct LayoutCase {
  const char* what;
  int width, height, cols, rows;
  bool panelShown;
  ScreenRect picture, panel;
  int prescaleX, prescaleY;
};

TEST(WindowLayout, ThePictureIsFourByThreeWholeRowsTallAndCentredBesideThePanel) {
  // In the larger window the picture has 1400 - 256 = 1144 columns to itself, so it sits at (1144
  // - 933) / 2 = 105 and (800 - 700) / 2 = 50. A panel without room keeps its place at the right
  // edge with width 0, even when it was asked for.
  const LayoutCase cases[] = {
      {"VGA with the panel", 1189, 700, 640, 350, true, {0, 0, 933, 700}, {933, 0, kPanelWidth, 700}, 2, 2},
      {"VGA bare", 933, 700, 640, 350, false, {0, 0, 933, 700}, {933, 0, 0, 700}, 2, 2},
      {"IBM 8514 at one to one", 1280, 768, 1024, 768, true, {0, 0, 1024, 768}, {1024, 0, kPanelWidth, 768}, 1, 1},
      {"CGA", 1056, 600, 320, 200, true, {0, 0, 800, 600}, {800, 0, kPanelWidth, 600}, 3, 3},
      {"a larger window", 1400, 800, 640, 350, true, {105, 50, 933, 700}, {1144, 0, kPanelWidth, 800}, 2, 2},
      {"too narrow for the panel", 200, 150, 320, 200, true, {0, 0, 200, 150}, {200, 0, 0, 150}, 1, 1},
  };
  for (const LayoutCase& c : cases) {
    const WindowLayout got = LayOutWindow(c.width, c.height, c.cols, c.rows, c.panelShown);
    const ScreenRect* rects[][2] = {{&got.picture, &c.picture}, {&got.panel, &c.panel}};
    for (const auto& pair : rects) {
      EXPECT_EQ(pair[0]->x, pair[1]->x) << c.what;
      EXPECT_EQ(pair[0]->y, pair[1]->y) << c.what;
      EXPECT_EQ(pair[0]->w, pair[1]->w) << c.what;
      EXPECT_EQ(pair[0]->h, pair[1]->h) << c.what;
    }
    EXPECT_EQ(got.prescaleX, c.prescaleX) << c.what;
    EXPECT_EQ(got.prescaleY, c.prescaleY) << c.what;
  }
}

// The linear step only ever shrinks the enlarged page, by less than half, so
// no emulated column is skipped; and rows are never filtered at all.
TEST(WindowLayout, TheLinearStepShrinksByLessThanHalfAndLeavesRowsAlone) {
  for (int width = 300; width <= 2000; width += 7)
    for (const int cols : {320, 640, 720, 1024}) {
      const int rows = cols == 1024 ? 768 : 350;
      const WindowLayout layout = LayOutWindow(width, width, cols, rows, false);
      const int enlarged = cols * layout.prescaleX;
      EXPECT_GE(enlarged, layout.picture.w) << width << " " << cols;
      // A factor of 1 cannot go lower, so 1024 columns in a 300 pixel window may shrink by more
      // than half.
      if (layout.prescaleX > 1) {
        EXPECT_LT(enlarged, 2 * layout.picture.w) << width << " " << cols;
      }
      // A picture shorter than the page cannot give every row a whole pixel, so only the others
      // must be an exact multiple.
      if (layout.picture.h >= rows) {
        EXPECT_EQ(rows * layout.prescaleY, layout.picture.h) << width << " " << cols;
      }
      // Multiplying before the integer division matters: 4 / 3 on its own would be 1.
      EXPECT_EQ(layout.picture.w, layout.picture.h * 4 / 3) << width << " " << cols;
    }
}

}  // namespace
