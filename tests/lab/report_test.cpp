// The lab's reports read the world as it stands and change nothing: not the
// page being drawn on, not the page being shown.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "control/globals.h"
#include "control/world.h"
#include "lab/lab_report.h"
#include "lab/png_writer.h"
#include "platform/video.h"
#include "tests/support/world.h"

namespace {

TEST(Reports, LeaveTheActiveAndTheShownPageAsTheyWere) {
  ASSERT_TRUE(StartWorld(TestWorld(kVga, 9, 12)));
  SetActivePage(1);
  SetVisualPage(1);
  PutPixel(7, 7, 9);  // a mark only page 1 has
  const std::int32_t food = CountFood();
  const std::uint64_t hash = HashPage0();
  std::FILE* sink = std::tmpfile();
  WriteDump(sink, 0);
  WriteCsvRow(sink, 0);
  std::fclose(sink);
  std::string message;
  const auto png = std::filesystem::temp_directory_path() / "vantrel-report-test.png";
  EXPECT_TRUE(WritePng(png.string(), message)) << message;
  std::filesystem::remove(png);
  EXPECT_EQ(GetPixel(7, 7), 9);
  EXPECT_EQ(VisualPage(), 1);
  EXPECT_EQ(CountFood(), food);
  EXPECT_EQ(HashPage0(), hash);
  SetActivePage(0);
  EXPECT_EQ(CountFood(), CountColour(foodColor));
}

}  // namespace
