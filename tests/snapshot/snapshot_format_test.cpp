// The world file's encoding: a round trip, and every way a file can be bad.
#include <gtest/gtest.h>

#include <zlib.h>

#include <cstring>
#include <functional>
#include <vector>

#include "platform/video.h"
#include "snapshot/snapshot_format.h"

namespace {

// A small CGA world with two bugs, food and a starving bug's pixel on page 0
// and a line of text on page 1.
struct SmallWorld {
  std::vector<std::uint8_t> page0, page1;
  WorldImage image;
  SmallWorld() : page0(320 * 200, 0), page1(320 * 200, 0) {
    image.world = {2, 50, 10, 100, false, 20, kCga, 77};
    image.graphMode = 3;
    image.width = 320;
    image.height = 200;
    image.tick = 1234;
    image.totalFissions = 70000;
    image.totalDied = 3;
    image.extinctions = 1;
    image.firstExtinctionTick = 900;
    image.currentGeneration = 4;
    image.population = 2;
    image.table[1] = Bug{1, 1, 0, {-2, -1, 0, 1, 2, 127}, 5, 1500, 3};
    image.table[2] = Bug{318, 198, 5, {-128, 0, 0, 0, 0, 0}, 32000, -1, 1};
    for (std::uint32_t i = 0; i < 624; ++i) image.random.words[i] = i * 2654435761u;
    image.random.position = 624;
    page0[5] = 2;
    page0[6] = 3;
    page0[7] = 4;
    page1[320 * 10 + 10] = 3;
    image.pages[0] = page0.data();
    image.pages[1] = page1.data();
  }
  std::vector<std::uint8_t> Bytes() const {
    std::vector<std::uint8_t> out(SnapshotBytes(image.population, image.width, image.height));
    EXPECT_EQ(EncodeSnapshot(image, out.data()), out.size());
    return out;
  }
};

void Reseal(std::vector<std::uint8_t>& bytes) {
  const auto crc = static_cast<std::uint32_t>(crc32(0, bytes.data(), static_cast<uInt>(bytes.size() - 4)));
  for (int i = 0; i < 4; ++i) bytes[bytes.size() - 4 + i] = static_cast<std::uint8_t>(crc >> (8 * i));
}

void Put16(std::vector<std::uint8_t>& bytes, std::size_t at, int value) {
  bytes[at] = static_cast<std::uint8_t>(value);
  bytes[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

std::string Decode(const std::vector<std::uint8_t>& bytes) {
  WorldImage image;
  std::string message;
  if (DecodeSnapshot(bytes.data(), bytes.size(), image, message)) return "ok";
  return message;
}

constexpr std::size_t kParameters = 16;  // first field after magic, version, length
constexpr std::size_t kFirstBug = kSnapshotHeaderBytes;
constexpr std::size_t kPages = kSnapshotHeaderBytes + 2 * kSnapshotBugBytes;

}  // namespace

TEST(SnapshotFormat, RoundTripKeepsEveryField) {
  const SmallWorld world;
  const std::vector<std::uint8_t> bytes = world.Bytes();
  WorldImage back;
  std::string message;
  ASSERT_TRUE(DecodeSnapshot(bytes.data(), bytes.size(), back, message)) << message;
  EXPECT_EQ(back.totalFissions, 70000);
  EXPECT_EQ(back.firstExtinctionTick, 900u);
  EXPECT_EQ(back.table[2].age, 32000);
  EXPECT_EQ(back.table[2].genes[0], -128);
  EXPECT_EQ(back.random.words[623], 623 * 2654435761u);
  std::vector<std::uint8_t> again(bytes.size());
  EncodeSnapshot(back, again.data());
  EXPECT_EQ(again, bytes);
}

TEST(SnapshotFormat, FieldsAreLittleEndianAtFixedPlaces) {
  const std::vector<std::uint8_t> bytes = SmallWorld().Bytes();
  EXPECT_EQ(std::memcmp(bytes.data(), "VANTRELW", 8), 0);
  EXPECT_EQ(bytes[8], 1);  // version
  EXPECT_EQ(bytes[12] | bytes[13] << 8 | bytes[14] << 16 | bytes[15] << 24, static_cast<int>(bytes.size()));
  EXPECT_EQ(bytes[kParameters], 1);  // adapter
  EXPECT_EQ(bytes[kFirstBug + 2], 1);  // bug 1's y
}

// The dialog does not ask the number of new bugs of a world that restarts, so
// such a world may carry any; nothing reads it.
TEST(SnapshotFormat, RestartingWorldMayCarryAnyNewCount) {
  SmallWorld world;
  world.image.world.restart = true;
  world.image.world.newCount = 0;
  const std::vector<std::uint8_t> bytes = world.Bytes();
  EXPECT_EQ(Decode(bytes), "ok");
}

// A 16-bit total that rolled over before the world was saved is kept as it was.
TEST(SnapshotFormat, RolledOverTotalsAreKept) {
  SmallWorld world;
  world.image.totalFissions = -7698;
  const std::vector<std::uint8_t> bytes = world.Bytes();
  WorldImage back;
  std::string message;
  ASSERT_TRUE(DecodeSnapshot(bytes.data(), bytes.size(), back, message)) << message;
  EXPECT_EQ(back.totalFissions, -7698);
}

struct BadFile {
  const char* name;
  std::function<void(std::vector<std::uint8_t>&)> damage;
  bool reseal;  // recompute the checksum, so that the damage itself is what the reader finds
  const char* message;
};

void PrintTo(const BadFile& c, std::ostream* out) { *out << c.name; }

class SnapshotBadFile : public testing::TestWithParam<BadFile> {};

TEST_P(SnapshotBadFile, IsRefusedWithOneLine) {
  std::vector<std::uint8_t> bytes = SmallWorld().Bytes();
  GetParam().damage(bytes);
  if (GetParam().reseal) Reseal(bytes);
  const std::string message = Decode(bytes);
  EXPECT_EQ(message, GetParam().message);
  EXPECT_EQ(message.find('\n'), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SnapshotBadFile,
    testing::Values(
        BadFile{"Empty", [](auto& b) { b.clear(); }, false, "is empty"},
        BadFile{"WrongMagic", [](auto& b) { b[0] = 'X'; }, false, "is not a vantrel world file"},
        BadFile{"TextFile", [](auto& b) { b.assign({'h', 'i', '\n'}); }, false, "is not a vantrel world file"},
        BadFile{"CutInMagic", [](auto& b) { b.resize(5); }, false, "is cut off after 5 bytes"},
        BadFile{"NewerVersion", [](auto& b) { b[8] = 2; }, false,
                "has format version 2, newer than this program reads (1)"},
        BadFile{"VersionZero", [](auto& b) { b[8] = 0; }, false, "has format version 0, which no program writes"},
        BadFile{"CutOff", [](auto& b) { b.resize(b.size() - 1000); }, false, "is cut off: 129622 of its 130622 bytes"},
        BadFile{"TrailingBytes", [](auto& b) { b.push_back(0); }, false, "has 1 bytes after its end"},
        BadFile{"ImpossibleLength", [](auto& b) { b[15] = 0x7f; }, false,
                "claims a length of 2130837054 bytes, which no world has"},
        BadFile{"ChecksumMismatch", [](auto& b) { b[kPages + 100] ^= 2; }, false,
                "fails its checksum: the file is damaged"},
        BadFile{"UnknownAdapter", [](auto& b) { Put16(b, kParameters, 11); }, true,
                "names adapter 11, which does not exist"},
        BadFile{"ScreenOfAnotherAdapter", [](auto& b) { Put16(b, kParameters, 9); }, true,
                "has a 320x200 screen in mode 3, but its adapter runs at 640x350 in mode 1"},
        BadFile{"MultiplierOutOfRange", [](auto& b) { Put16(b, kParameters + 16, 50); }, true,
                "has multiplier 50, outside 1..49"},
        BadFile{"StandardZero", [](auto& b) { Put16(b, kParameters + 14, 0); }, true,
                "has standard 0, outside 1..100"},
        BadFile{"RestartByte", [](auto& b) { b[kParameters + 20] = 2; }, true,
                "has a restart flag of 2, not 0 or 1"},
        BadFile{"BugOutsideScreen", [](auto& b) { Put16(b, kFirstBug, 319); }, true,
                "has bug 1 at (319,1), outside the 320x200 screen"},
        BadFile{"BugAtEdge", [](auto& b) { Put16(b, kFirstBug + 2, 0); }, true,
                "has bug 1 at (1,0), outside the 320x200 screen"},
        BadFile{"BadHeading", [](auto& b) { Put16(b, kFirstBug + kSnapshotBugBytes + 4, 6); }, true,
                "has bug 2 heading 6, outside 0..5"},
        BadFile{"ColourTheModeLacks", [](auto& b) { b[kPages + 9] = 7; }, true,
                "has colour index 7 at (9,0) of page 0, which this screen never shows there"},
        BadFile{"ColourOnStatisticsPage", [](auto& b) { b[kPages + 320 * 200 + 1] = 2; }, true,
                "has colour index 2 at (1,0) of page 1, which this screen never shows there"}),
    [](const testing::TestParamInfo<BadFile>& c) { return c.param.name; });
