// The lab's reports read the world as it stands and change nothing: not the
// page being drawn on, not the page being shown.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "core/globals.h"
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

// The totals count in 64 bits: past 32767 they are shown as counted in every
// report, and so is the count of extinctions.
TEST(Reports, ShowTotalsPastSixteenBitsAndTheExtinctions) {
  ASSERT_TRUE(StartWorld(TestWorld(kVga, 9, 12)));
  totalFissions = 40000;
  totalDied = 5000000000LL;
  extinctions = 7;
  char row[kCsvRowCapacity];
  const std::string csv(row, FormatCsvRow(5, row));
  EXPECT_EQ(csv.rfind("5,12,40000,5000000000,1,7,", 0), 0u) << csv;
  std::FILE* sink = std::tmpfile();
  ASSERT_TRUE(WriteDump(sink, 5));
  std::rewind(sink);
  char text[4096] = {};
  const std::size_t size = std::fread(text, 1, sizeof text - 1, sink);
  std::fclose(sink);
  EXPECT_NE(std::string(text, size).find("totalFissions 40000\ntotalDied 5000000000\ncurrentGeneration 1\n"
                                         "extinctions 7\n"),
            std::string::npos)
      << text;
}

// A row of a world with no live bug has no means: empty fields, as in the summary.
TEST(Reports, CsvRowOfAWorldWithNoBugLeavesTheMeansEmpty) {
  ASSERT_TRUE(StartWorld(TestWorld(kCga, 3, 5)));
  char row[kCsvRowCapacity];
  std::string alive(row, FormatCsvRow(0, row));
  EXPECT_EQ(alive.find(",,"), std::string::npos) << alive;
  population = 0;
  const std::string empty(row, FormatCsvRow(1, row));
  ASSERT_GE(empty.size(), 13u);
  EXPECT_EQ(empty.substr(empty.size() - 13), std::string(12, ',') + "\n") << empty;
}

TEST(Reports, WriteReportsAFullDevice) {
  ASSERT_TRUE(StartWorld(TestWorld(kCga, 3, 5)));
  std::FILE* full = std::fopen("/dev/full", "w");
  ASSERT_NE(full, nullptr);
  EXPECT_FALSE(WriteCsvRow(full, 0));
  std::clearerr(full);
  EXPECT_FALSE(WriteDump(full, 0));
  std::fclose(full);
}

}  // namespace
