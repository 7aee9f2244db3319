// The world file's encoding: a round trip, and every field at the place the
// format's manual page gives it. The reader's checks: snapshot_decode_test.cpp.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <vector>

#include "tests/snapshot/world_bytes.h"

TEST(SnapshotFormat, RoundTripKeepsEveryField) {
  SmallWorld world;
  const FileBytes bytes = world.Bytes();
  WorldImage back;
  std::string message;
  ASSERT_TRUE(DecodeSnapshot(bytes.data(), bytes.size(), back, message)) << message;
  EXPECT_EQ(back.totalFissions, 70000);
  EXPECT_EQ(back.firstExtinctionTick, 900u);
  EXPECT_EQ(back.table[2].age, 32000);
  EXPECT_EQ(back.table[2].genes[0], -128);
  EXPECT_EQ(back.random.words[623], world.image.random.words[623]);
  FileBytes again(bytes.size());
  EncodeSnapshot(back, again.data());
  EXPECT_EQ(again, bytes);
}

TEST(SnapshotFormat, FieldsAreLittleEndianAtFixedPlaces) {
  const FileBytes bytes = SmallWorld().Bytes();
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
  EXPECT_EQ(Decode(world.Bytes()), "ok");
}

namespace {

// A world every field of which holds a value of its own, none 0, with as many
// bytes set as its range allows, so that two fields swapped or a byte out of
// order shows. It is a world the reader accepts.
struct DistinctWorld : SmallWorld {
  DistinctWorld() {
    image.world = {7, 61, 12, 83, true, 37, kAtt400, 0x9abcdef1u};
    image.graphMode = 3;
    image.width = 320;
    image.height = 200;
    image.tick = 0x0003040506070809u;
    image.totalFissions = 0x0013141516171819;
    image.totalDied = 0x0023242526272829;
    image.extinctions = 0x0000313233343536;
    image.firstExtinctionTick = 0x0002030405060708u;
    image.currentGeneration = 0x2a3b;
    image.population = 2;
    image.table[1] = Bug{0x0105, 0x0096, 4, {-3, 5, -7, 9, -11, 13}, 0x1357, 0x0421, 0x0777};
    image.table[2] = Bug{0x00e1, 0x00bb, 2, {17, -19, 23, -29, 31, -37}, -0x2468, 0x05dc, 0x1a2b};
    TwistedBlock(0x5a5a5a5au, image.random.words);
    image.random.position = 0x0123;
  }
};

// A field as the manual page gives it, and the value it holds in DistinctWorld.
struct FieldCase {
  const char* name;
  std::size_t offset;
  int bytes;
  std::uint64_t (*read)(const WorldImage&);  // the field of an image, as its bytes hold it
};

void PrintTo(const FieldCase& c, std::ostream* out) { *out << c.name; }

std::uint64_t LittleEndian(const FileBytes& bytes, std::size_t at, int width) {
  std::uint64_t value = 0;
  for (int i = width - 1; i >= 0; --i) value = value << 8 | bytes[at + i];
  return value;
}

// The value of a field of `width` bytes as its bytes hold it.
std::uint64_t Truncated(std::int64_t value, int width) {
  return width == 8 ? static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value) & ((1ull << (8 * width)) - 1);
}

#define FIELD(name, offset, width, expr) \
  FieldCase { name, offset, width, [](const WorldImage& i) -> std::uint64_t { return Truncated(expr, width); } }

// i is the image; every row reads one field of it.
const FieldCase kHeader[] = {
    FieldCase{"Version", 8, 4, [](const WorldImage&) -> std::uint64_t { return kSnapshotVersion; }},
    FIELD("Length", 12, 4, static_cast<std::int64_t>(SnapshotBytes(i.population, i.width, i.height))),
    FIELD("Adapter", 16, 2, i.world.adapter),
    FIELD("GraphMode", 18, 2, i.graphMode),
    FIELD("Width", 20, 2, i.width),
    FIELD("Height", 22, 2, i.height),
    FIELD("Seed", 24, 4, i.world.seed),
    FIELD("InitialBugs", 28, 2, i.world.bugs),
    FIELD("Standard", 30, 2, i.world.standard),
    FIELD("Multiplier", 32, 2, i.world.multiplier),
    FIELD("Rate", 34, 2, i.world.rate),
    FIELD("Restart", 36, 1, i.world.restart ? 1 : 0),
    FIELD("NewCount", 37, 2, i.world.newCount),
    FIELD("Tick", 39, 8, static_cast<std::int64_t>(i.tick)),
    FIELD("TotalFissions", 47, 8, i.totalFissions),
    FIELD("TotalDied", 55, 8, i.totalDied),
    FIELD("Extinctions", 63, 8, i.extinctions),
    FIELD("FirstExtinctionTick", 71, 8, static_cast<std::int64_t>(i.firstExtinctionTick)),
    FIELD("CurrentGeneration", 79, 2, i.currentGeneration),
    FIELD("Population", 81, 1, i.population),
    FIELD("FirstGeneratorWord", 82, 4, i.random.words[0]),
    FIELD("SecondGeneratorWord", 86, 4, i.random.words[1]),
    FIELD("LastGeneratorWord", 82 + 623 * 4, 4, i.random.words[623]),
    FIELD("GeneratorPosition", 2578, 4, i.random.position),
    // The bug records, from offset 2582, 18 bytes each.
    FIELD("Bug1X", 2582, 2, i.table[1].x),
    FIELD("Bug1Y", 2584, 2, i.table[1].y),
    FIELD("Bug1Heading", 2586, 2, i.table[1].direction),
    FIELD("Bug1Gene1", 2588, 1, i.table[1].genes[0]),
    FIELD("Bug1Gene2", 2589, 1, i.table[1].genes[1]),
    FIELD("Bug1Gene6", 2593, 1, i.table[1].genes[5]),
    FIELD("Bug1Age", 2594, 2, i.table[1].age),
    FIELD("Bug1Energy", 2596, 2, i.table[1].energy),
    FIELD("Bug1Generation", 2598, 2, i.table[1].generation),
    FIELD("Bug2X", 2600, 2, i.table[2].x),
    FIELD("Bug2Age", 2612, 2, i.table[2].age),
    FIELD("Bug2Generation", 2616, 2, i.table[2].generation),
};

#undef FIELD

}  // namespace

class SnapshotHeaderField : public testing::TestWithParam<FieldCase> {};

// The encoder puts the field where the manual page says, and the reader takes
// it from there into the same field.
TEST_P(SnapshotHeaderField, SitsAtItsOffset) {
  const FieldCase& c = GetParam();
  DistinctWorld world;
  const FileBytes bytes = world.Bytes();
  const std::uint64_t value = c.read(world.image);
  EXPECT_NE(value, 0u);
  EXPECT_EQ(LittleEndian(bytes, c.offset, c.bytes), value);
  WorldImage back;
  std::string message;
  ASSERT_TRUE(DecodeSnapshot(bytes.data(), bytes.size(), back, message)) << message;
  EXPECT_EQ(c.read(back), value);
}

INSTANTIATE_TEST_SUITE_P(Fields, SnapshotHeaderField, testing::ValuesIn(kHeader),
                         [](const testing::TestParamInfo<FieldCase>& c) { return std::string(c.param.name); });

// Two fields of one value would let a swap of them pass the table above.
TEST(SnapshotFormat, TheDistinctWorldsFieldsAllDiffer) {
  DistinctWorld world;
  std::set<std::uint64_t> values;
  for (const FieldCase& c : kHeader)
    if (std::string(c.name) != "Version" && std::string(c.name) != "Restart") values.insert(c.read(world.image));
  EXPECT_EQ(values.size(), std::size(kHeader) - 2);
}

// The pages follow the last bug record, page 0 first, row by row.
TEST(SnapshotFormat, PagesFollowTheBugsRowByRow) {
  DistinctWorld world;
  FileBytes bytes = world.Bytes();
  const std::size_t pages = kSnapshotHeaderBytes + 2 * kSnapshotBugBytes;
  EXPECT_EQ(bytes[pages + 5], 2);
  EXPECT_EQ(bytes[pages + 7], 4);
  EXPECT_EQ(bytes[pages + 320 * 200 + 320 * 10 + 10], 3);
  EXPECT_EQ(bytes.size(), pages + 2 * 320 * 200 + kSnapshotCrcBytes);
}

// A branched world's file is version 2: the same fields, and after the pages
// its origin, the tick it branched at and the answers it was started with.
TEST(SnapshotFormat, ABranchedWorldsOriginFollowsThePages) {
  DistinctWorld world;
  world.image.origin = {true, 0x0002030405060709u, 0x4d, 0x2c, 0x3e, true, 0x1a59};
  const FileBytes bytes = world.Bytes();
  const std::size_t at = kSnapshotHeaderBytes + 2 * kSnapshotBugBytes + 2 * 320 * 200;
  ASSERT_EQ(bytes.size(), at + kSnapshotOriginBytes + kSnapshotCrcBytes);
  EXPECT_EQ(LittleEndian(bytes, 8, 4), 2u);
  EXPECT_EQ(LittleEndian(bytes, 12, 4), bytes.size());
  EXPECT_EQ(LittleEndian(bytes, at, 8), 0x0002030405060709u);
  EXPECT_EQ(LittleEndian(bytes, at + 8, 2), 0x4du);
  EXPECT_EQ(LittleEndian(bytes, at + 10, 2), 0x2cu);
  EXPECT_EQ(LittleEndian(bytes, at + 12, 2), 0x3eu);
  EXPECT_EQ(bytes[at + 14], 1);
  EXPECT_EQ(LittleEndian(bytes, at + 15, 2), 0x1a59u);
  WorldImage back;
  std::string message;
  ASSERT_TRUE(DecodeSnapshot(bytes.data(), bytes.size(), back, message)) << message;
  EXPECT_TRUE(back.origin.branched);
  EXPECT_EQ(back.origin.newCount, 0x1a59);
  FileBytes again(bytes.size());
  EXPECT_EQ(EncodeSnapshot(back, again.data()), bytes.size());
  EXPECT_EQ(again, bytes);
}

// A world on its straight run is written as every file was before there were
// origins: version 1, whatever the record's unused answers hold.
TEST(SnapshotFormat, AStraightWorldsFileHoldsNoOrigin) {
  DistinctWorld world;
  const FileBytes bytes = world.Bytes();
  world.image.origin = {false, 5, 6, 7, 8, true, 9};
  EXPECT_EQ(world.Bytes(), bytes);
  EXPECT_EQ(bytes[8], 1);
  EXPECT_EQ(bytes.size(), kSnapshotHeaderBytes + 2 * kSnapshotBugBytes + 2 * 320 * 200 + kSnapshotCrcBytes);
}
