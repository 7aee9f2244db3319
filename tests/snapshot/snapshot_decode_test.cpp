// The world file's reader: every check it makes, each met by a file that fails
// that check alone (the length it claims, the checksum made right), and the
// states at the very edge of what the world reaches, which it must accept.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "core/random.h"
#include "snapshot/snapshot.h"
#include "tests/snapshot/world_bytes.h"

namespace {

using MakeFile = FileBytes (*)();

// The small world with one change, written by the encoder: every length and the checksum fit.
template <typename Change>
FileBytes WorldWith(Change change) {
  // A fresh world for each call keeps one case's change out of the next. The change must run
  // before Bytes(), because the encoder works the length out from the changed fields: with the
  // population set to 0 the file still fits its bug count and is accepted.
  SmallWorld world;
  change(world);
  return world.Bytes();
}

// The small world's file with its bytes changed and nothing sealed again.
template <typename Damage>
FileBytes Damaged(Damage damage) {
  // The stale checksum is deliberate. A case built here that still gets a message about its magic,
  // version or length shows that the reader makes that check before it compares the checksum.
  FileBytes bytes = SmallWorld().Bytes();
  damage(bytes);
  return bytes;
}

// Gets a bad value past the checksum, to the check that is meant to refuse it. The length field is
// left as it was, so use this for edits that keep the file's size; an edit that resizes the file
// needs ResealWithLength instead.
template <typename Damage>
FileBytes Resealed(Damage damage) {
  FileBytes bytes = Damaged(damage);
  Reseal(bytes);
  return bytes;
}

// A full table's file claiming `count` bugs, with a record for each.
FileBytes ClaimingBugs(int count) {
  // The table is filled before encoding, so the file starts from the largest table the encoder is
  // given here, and the extra records are added to the bytes afterwards. That is how a count such
  // as 101 gets into a file.
  SmallWorld world;
  world.FillTable();
  FileBytes bytes = world.Bytes();
  ClaimBugs(bytes, count);
  // Has to come last: the added records change the size, and the checksum has to cover the
  // corrected length. With the old length the reader would complain of bytes after the end and not
  // reach the bug count.
  ResealWithLength(bytes);
  return bytes;
}

// Offset of the first pixel of page 0 in the small world's file, after the header and the records
// of its two bugs. With a header of 2582 bytes and 18 for each bug it is 2618. It holds for a
// two-bug file alone; another population moves the pages.
constexpr std::size_t kPages = kSnapshotHeaderBytes + 2 * kSnapshotBugBytes;
// The largest total the file can carry. Cases use it to show that the reader's bounds still hold
// at the end of the type's range, where careless arithmetic would overflow.
constexpr std::int64_t kInt64Max = std::numeric_limits<std::int64_t>::max();

// One row of the tables below. The file is stored as a function and built when its test runs, so
// listing or filtering the cases builds no files.
struct ReaderCase {
  const char* name;
  // A plain function pointer, so the lambdas in the tables must capture nothing. Values such as
  // 101 or 255 are therefore written inside each lambda as literals.
  MakeFile make;
  // Compared whole, so a change in the reader's wording or in the numbers it prints has to be made
  // here too.
  const char* message;  // "ok" for a file the reader accepts
};

// GoogleTest finds this through the argument's namespace, so it must stay in the same one as
// ReaderCase. Without it a failing case would be printed as the raw bytes of its pointers.
void PrintTo(const ReaderCase& c, std::ostream* out) { *out << c.name; }

// Gives each case its readable name in place of an index. GoogleTest accepts letters, digits and
// underscores here and needs the names to be unique within one instantiation, so a new row must
// keep to that.
std::string CaseName(const testing::TestParamInfo<ReaderCase>& c) { return c.param.name; }

}  // namespace

// Kept apart from SnapshotEdgeFile because a parameterised test runs on all the cases of its
// suite: with one shared class, each refused file would also run through the test for accepted
// ones.
class SnapshotBadFile : public testing::TestWithParam<ReaderCase> {};

// Each file should break one rule, and the exact message proves which check refused it. If a file
// also broke an earlier rule, the earlier message would come back and the comparison would fail.
TEST_P(SnapshotBadFile, IsRefusedWithOneLine) {
  const std::string message = Decode(GetParam().make());
  EXPECT_EQ(message, GetParam().message);
  // Checked apart from the text above, so that a line break also fails a row whose expected
  // message was itself written with one.
  EXPECT_EQ(message.find('\n'), std::string::npos);
}

// In the order the reader makes its checks.
INSTANTIATE_TEST_SUITE_P(
    Frame, SnapshotBadFile,
    testing::Values(
        ReaderCase{"Empty", [] { return FileBytes{}; }, "is empty"},
        ReaderCase{"WrongMagic", [] { return Damaged([](auto& b) { b[0] = 'X'; }); }, "is not a vantrel world file"},
        ReaderCase{"TextFile", [] { return FileBytes{'h', 'i', '\n'}; }, "is not a vantrel world file"},
        ReaderCase{"CutInMagic", [] { return Damaged([](auto& b) { b.resize(5); }); }, "is cut off after 5 bytes"},
        ReaderCase{"CutInLength", [] { return Damaged([](auto& b) { b.resize(14); }); }, "is cut off after 14 bytes"},
        ReaderCase{"NewerVersion", [] { return Damaged([](auto& b) { b[8] = 3; }); },
                   "has format version 3, newer than this program reads (2)"},
        ReaderCase{"VersionZero", [] { return Damaged([](auto& b) { b[8] = 0; }); },
                   "has format version 0, which no program writes"},
        ReaderCase{"ImpossibleLength", [] { return Damaged([](auto& b) { b[15] = 0x7f; }); },
                   "claims a length of 2130837054 bytes, which no world has"},
        ReaderCase{"LengthShorterThanAHeader",
                   [] {
                     // Header and checksum take 2582 + 4 = 2586 bytes, so 2585 is one less than
                     // the smallest frame. The file is exactly as long as it claims, which leaves
                     // the lower limit as the reason to refuse it.
                     return Damaged([](auto& b) {
                       b.resize(kSnapshotHeaderBytes + kSnapshotCrcBytes - 1);
                       // Without the new length the header would still claim 130622 bytes, and the
                       // file would be reported as cut off instead.
                       ResealWithLength(b);
                     });
                   },
                   "claims a length of 2585 bytes, which no world has"},
        ReaderCase{"LengthLongerThanAnyWorld",
                   [] {
                     return Damaged([](auto& b) {
                       // One byte past the limit of 1577267. The resize pads the small world with
                       // zeros, and the length is then made to match, so the file is neither cut
                       // off nor followed by extra bytes.
                       b.resize(kSnapshotMaxBytes + 1);
                       ResealWithLength(b);
                     });
                   },
                   "claims a length of 1577268 bytes, which no world has"},
        ReaderCase{"CutOff", [] { return Damaged([](auto& b) { b.resize(b.size() - 1000); }); },
                   "is cut off: 129622 of its 130622 bytes"},
        ReaderCase{"TrailingBytes", [] { return Damaged([](auto& b) { b.push_back(0); }); },
                   "has 1 bytes after its end"},
        ReaderCase{"ChecksumMismatch", [] { return Damaged([](auto& b) { b[kPages + 100] ^= 2; }); },
                   "fails its checksum: the file is damaged"}),
    CaseName);

// The adapter number is looked up first, since the expected size and mode come from it. Width,
// height and mode must then all agree with that adapter: changing one of them is enough for a
// refusal, and so is changing the adapter under an unchanged screen, as with adapter 9.
INSTANTIATE_TEST_SUITE_P(
    Screen, SnapshotBadFile,
    testing::Values(
        ReaderCase{"UnknownAdapter", [] { return Resealed([](auto& b) { Put16(b, kParameters, 11); }); },
                   "names adapter 11, which does not exist"},
        ReaderCase{"NegativeAdapter", [] { return Resealed([](auto& b) { Put16(b, kParameters, -1); }); },
                   "names adapter -1, which does not exist"},
        ReaderCase{"ScreenOfAnotherAdapter", [] { return Resealed([](auto& b) { Put16(b, kParameters, 9); }); },
                   "has a 320x200 screen in mode 3, but its adapter runs at 640x350 in mode 1"},
        ReaderCase{"ModeOfAnotherScreen", [] { return WorldWith([](SmallWorld& w) { w.image.graphMode = 4; }); },
                   "has a 320x200 screen in mode 4, but its adapter runs at 320x200 in mode 3"},
        ReaderCase{"WidthOfAnotherScreen", [] { return WorldWith([](SmallWorld& w) { w.image.width = 640; }); },
                   "has a 640x200 screen in mode 3, but its adapter runs at 320x200 in mode 3"},
        ReaderCase{"HeightOfAnotherScreen", [] { return WorldWith([](SmallWorld& w) { w.image.height = 400; }); },
                   "has a 320x400 screen in mode 3, but its adapter runs at 320x200 in mode 3"}),
    CaseName);

// Each setting is tried just outside its range, at 0 and at one past the top. The cases that write
// bytes also pin the layout: standard lies 14 bytes into the parameters, multiplier 16 and the
// restart flag 20. The flag's byte is set directly because true and false cannot give it the value
// 2.
INSTANTIATE_TEST_SUITE_P(
    Parameters, SnapshotBadFile,
    testing::Values(
        ReaderCase{"BugsZero", [] { return WorldWith([](SmallWorld& w) { w.image.world.bugs = 0; }); },
                   "has bugs 0, outside 1..100"},
        ReaderCase{"Bugs101", [] { return WorldWith([](SmallWorld& w) { w.image.world.bugs = 101; }); },
                   "has bugs 101, outside 1..100"},
        ReaderCase{"StandardZero", [] { return Resealed([](auto& b) { Put16(b, kParameters + 14, 0); }); },
                   "has standard 0, outside 1..100"},
        ReaderCase{"Standard101", [] { return WorldWith([](SmallWorld& w) { w.image.world.standard = 101; }); },
                   "has standard 101, outside 1..100"},
        ReaderCase{"MultiplierZero", [] { return WorldWith([](SmallWorld& w) { w.image.world.multiplier = 0; }); },
                   "has multiplier 0, outside 1..49"},
        ReaderCase{"MultiplierOutOfRange", [] { return Resealed([](auto& b) { Put16(b, kParameters + 16, 50); }); },
                   "has multiplier 50, outside 1..49"},
        ReaderCase{"RateZero", [] { return WorldWith([](SmallWorld& w) { w.image.world.rate = 0; }); },
                   "has rate 0, outside 1..100"},
        ReaderCase{"Rate101", [] { return WorldWith([](SmallWorld& w) { w.image.world.rate = 101; }); },
                   "has rate 101, outside 1..100"},
        ReaderCase{"NewCountZero", [] { return WorldWith([](SmallWorld& w) { w.image.world.newCount = 0; }); },
                   "has new 0, outside 1..100"},
        ReaderCase{"NewCount101", [] { return WorldWith([](SmallWorld& w) { w.image.world.newCount = 101; }); },
                   "has new 101, outside 1..100"},
        ReaderCase{"RestartByte", [] { return Resealed([](auto& b) { b[kParameters + 20] = 2; }); },
                   "has a restart flag of 2, not 0 or 1"}),
    CaseName);

// The small world is at tick 1234 with one extinction, at tick 900, and the limits follow from
// that. Fissions and deaths may each reach 100 * 1234 = 123400. Extinctions may reach 1234 - 900 +
// 1 = 335, both end ticks counted, so 336 is refused. A first extinction tick of 0 means there was
// none. The tick is bounded before the totals, as 100 times a tick near 2^63 would not fit in 64
// bits.
INSTANTIATE_TEST_SUITE_P(
    Counters, SnapshotBadFile,
    testing::Values(
        ReaderCase{"TickPastTheLast", [] { return WorldWith([](SmallWorld& w) { w.image.tick = kLastWorldTick + 1; }); },
                   "has tick 1000000000000001, past 1000000000000000, the last a world counts to"},
        ReaderCase{"TickJustBelowTwoToThe63",
                   [] { return WorldWith([](SmallWorld& w) { w.image.tick = 0x7fffffffffffff00u; }); },
                   "has tick 9223372036854775552, past 1000000000000000, the last a world counts to"},
        ReaderCase{"TickTwoToThe63", [] { return WorldWith([](SmallWorld& w) { w.image.tick = 1ull << 63; }); },
                   "has tick 9223372036854775808, past 1000000000000000, the last a world counts to"},
        ReaderCase{"NegativeFissions", [] { return WorldWith([](SmallWorld& w) { w.image.totalFissions = -7698; }); },
                   "has totalFissions -7698, outside 0..123400, 100 for each of its 1234 ticks"},
        ReaderCase{"FissionsPastHundredATick",
                   [] { return WorldWith([](SmallWorld& w) { w.image.totalFissions = 123401; }); },
                   "has totalFissions 123401, outside 0..123400, 100 for each of its 1234 ticks"},
        ReaderCase{"FissionsAtTheirWidest",
                   [] { return WorldWith([](SmallWorld& w) { w.image.totalFissions = kInt64Max; }); },
                   "has totalFissions 9223372036854775807, outside 0..123400, 100 for each of its 1234 ticks"},
        ReaderCase{"NegativeDeaths", [] { return WorldWith([](SmallWorld& w) { w.image.totalDied = -1; }); },
                   "has totalDied -1, outside 0..123400, 100 for each of its 1234 ticks"},
        ReaderCase{"DeathsPastHundredATick", [] { return WorldWith([](SmallWorld& w) { w.image.totalDied = 123401; }); },
                   "has totalDied 123401, outside 0..123400, 100 for each of its 1234 ticks"},
        ReaderCase{"DeathsAtTheirWidest", [] { return WorldWith([](SmallWorld& w) { w.image.totalDied = kInt64Max; }); },
                   "has totalDied 9223372036854775807, outside 0..123400, 100 for each of its 1234 ticks"},
        ReaderCase{"NegativeExtinctions", [] { return WorldWith([](SmallWorld& w) { w.image.extinctions = -1; }); },
                   "has extinctions -1, below 0"},
        ReaderCase{"FirstExtinctionWithoutAny", [] { return WorldWith([](SmallWorld& w) { w.image.extinctions = 0; }); },
                   "has its first extinction at tick 900 but extinctions 0"},
        ReaderCase{"ExtinctionsWithoutAFirst",
                   [] { return WorldWith([](SmallWorld& w) { w.image.firstExtinctionTick = 0; }); },
                   "has extinctions 1 but no tick of the first"},
        ReaderCase{"FirstExtinctionAfterTheTick",
                   [] { return WorldWith([](SmallWorld& w) { w.image.firstExtinctionTick = 1235; }); },
                   "has its first extinction at tick 1235, after its tick 1234"},
        ReaderCase{"ExtinctionsMoreThanOneATick", [] { return WorldWith([](SmallWorld& w) { w.image.extinctions = 336; }); },
                   "has extinctions 336 from tick 900 to tick 1234, more than one a tick"},
        ReaderCase{"ExtinctionsAtTheirWidest",
                   [] { return WorldWith([](SmallWorld& w) { w.image.extinctions = kInt64Max; }); },
                   "has extinctions 9223372036854775807 from tick 900 to tick 1234, more than one a tick"},
        ReaderCase{"CurrentGenerationZero", [] { return WorldWith([](SmallWorld& w) { w.image.currentGeneration = 0; }); },
                   "has currentGeneration 0, below 1"},
        ReaderCase{"CurrentGenerationNegative",
                   [] { return WorldWith([](SmallWorld& w) { w.image.currentGeneration = -32768; }); },
                   "has currentGeneration -32768, below 1"},
        ReaderCase{"GeneratorPositionPastItsWords",
                   [] { return WorldWith([](SmallWorld& w) { w.image.random.position = 625; }); },
                   "has a generator position 625, past its 624 words"},
        ReaderCase{"GeneratorPositionFarPast", [] { return WorldWith([](SmallWorld& w) { w.image.random.position = 9999; }); },
                   "has a generator position 9999, past its 624 words"},
        ReaderCase{"GeneratorOfNothingButZero", [] { return WorldWith([](SmallWorld& w) { w.image.random = {}; }); },
                   "has a generator whose 624 words are all 0, which it never reaches: it would draw only 0"},
        ReaderCase{"GeneratorOfNothingButZeroAtItsStart",
                   [] {
                     // All-zero words need a check of their own: they satisfy the twist's rule,
                     // since a zero word 0 does follow from zero words 396 and 623. Position 17,
                     // inside the block, shows that the refusal does not depend on where the
                     // generator stands.
                     return WorldWith([](SmallWorld& w) {
                       w.image.random = {};
                       w.image.random.position = 17;
                     });
                   },
                   "has a generator whose 624 words are all 0, which it never reaches: it would draw only 0"},
        ReaderCase{"GeneratorWordZeroNoTwistMakes",
                   [] {
                     // The lowest bit of word 0 is one that the twist fixes, so flipping it breaks
                     // the rule. Position 0 puts the generator inside a block, where a twisted
                     // block is the one kind allowed.
                     return WorldWith([](SmallWorld& w) {
                       w.image.random.words[0] ^= 1;
                       w.image.random.position = 0;
                     });
                   },
                   "has a generator block that no twist makes (word 0 does not follow from words 396 and 623), at "
                   "position 0"},
        ReaderCase{"GeneratorLastWordNoTwistMakes",
                   [] {
                     // Word 0 is left alone here and one of the words it is checked against is
                     // changed, so the rule is tested from its other side.
                     return WorldWith([](SmallWorld& w) {
                       w.image.random.words[623] ^= 0x100;
                       w.image.random.position = 300;
                     });
                   },
                   "has a generator block that no twist makes (word 0 does not follow from words 396 and 623), at "
                   "position 300"},
        ReaderCase{"SeededGeneratorThatHasDrawn",
                   [] {
                     // Seeding leaves the position at 624, and the first draw twists the block
                     // before it gives out a word. A seeded block at position 3 would mean that
                     // three words were drawn without that twist.
                     return WorldWith([](SmallWorld& w) {
                       SeededBlock(77, w.image.random.words);
                       w.image.random.position = 3;
                     });
                   },
                   "has a generator block that no twist makes (word 0 does not follow from words 396 and 623), at "
                   "position 3"},
        ReaderCase{"GeneratorNeitherSeededNorTwisted",
                   [] { return WorldWith([](SmallWorld& w) { w.image.random.words[0] ^= 2; }); },
                   "has a generator block that neither a seed nor a twist makes, at position 624"},
        ReaderCase{"SeededGeneratorWithAWordChanged",
                   [] {
                     // Words 0, 396 and 623 keep their seeded values, so a reader that looked at
                     // those alone could not tell this block from a seeded one. The change in word
                     // 400 shows that the seed's whole sequence is compared. The position stays at
                     // 624, where a seeded block would be allowed.
                     return WorldWith([](SmallWorld& w) {
                       SeededBlock(77, w.image.random.words);
                       w.image.random.words[400] ^= 1;
                     });
                   },
                   "has a generator block that neither a seed nor a twist makes, at position 624"},
        ReaderCase{"Population101", [] { return ClaimingBugs(101); }, "has 101 bugs, more than 100"},
        ReaderCase{"Population255", [] { return ClaimingBugs(255); }, "has 255 bugs, more than 100"},
        ReaderCase{"NoBugButNoExtinction",
                   [] {
                     // The first extinction's tick is cleared along with the count. Left at 900,
                     // it would be refused earlier as a first extinction without any, and the
                     // empty population would not be reached.
                     return WorldWith([](SmallWorld& w) {
                       w.image.population = 0;
                       w.image.extinctions = 0;
                       w.image.firstExtinctionTick = 0;
                     });
                   },
                   "has no live bug but extinctions 0"},
        ReaderCase{"MoreBugsThanRecords", [] { return Resealed([](auto& b) { b[kPopulationAt] = 3; }); },
                   "is 130622 bytes long, which does not fit 3 bugs on a 320x200 screen"},
        ReaderCase{"FewerBugsThanRecords", [] { return Resealed([](auto& b) { b[kPopulationAt] = 1; }); },
                   "is 130622 bytes long, which does not fit 1 bugs on a 320x200 screen"}),
    CaseName);

INSTANTIATE_TEST_SUITE_P(
    Bugs, SnapshotBadFile,
    testing::Values(
        ReaderCase{"BugLeftOfTheScreen", [] { return WorldWith([](SmallWorld& w) { w.image.table[1].x = 0; }); },
                   "has bug 1 at (0,1), outside the 320x200 screen"},
        ReaderCase{"BugOutsideScreen", [] { return Resealed([](auto& b) { Put16(b, kFirstBug, 319); }); },
                   "has bug 1 at (319,1), outside the 320x200 screen"},
        ReaderCase{"BugAtEdge", [] { return Resealed([](auto& b) { Put16(b, kFirstBug + 2, 0); }); },
                   "has bug 1 at (1,0), outside the 320x200 screen"},
        ReaderCase{"BugBelowTheScreen", [] { return WorldWith([](SmallWorld& w) { w.image.table[2].y = 199; }); },
                   "has bug 2 at (318,199), outside the 320x200 screen"},
        ReaderCase{"NegativeHeading", [] { return WorldWith([](SmallWorld& w) { w.image.table[1].direction = -1; }); },
                   "has bug 1 heading -1, outside 0..5"},
        ReaderCase{"BadHeading", [] { return Resealed([](auto& b) { Put16(b, kFirstBug + kSnapshotBugBytes + 4, 6); }); },
                   "has bug 2 heading 6, outside 0..5"},
        ReaderCase{"EnergyBelowMinusOne", [] { return WorldWith([](SmallWorld& w) { w.image.table[2].energy = -2; }); },
                   "has bug 2 with energy -2, outside -1..1500"},
        ReaderCase{"EnergyAbove1500", [] { return WorldWith([](SmallWorld& w) { w.image.table[1].energy = 1501; }); },
                   "has bug 1 with energy 1501, outside -1..1500"},
        ReaderCase{"Energy30000", [] { return WorldWith([](SmallWorld& w) { w.image.table[2].energy = 30000; }); },
                   "has bug 2 with energy 30000, outside -1..1500"},
        ReaderCase{"GenerationAboveTheCurrent",
                   [] { return WorldWith([](SmallWorld& w) { w.image.table[2].generation = 5; }); },
                   "has bug 2 of generation 5, above currentGeneration 4"},
        ReaderCase{"GenerationBelowOne", [] { return WorldWith([](SmallWorld& w) { w.image.table[1].generation = 0; }); },
                   "has bug 1 of generation 0, below 1 while currentGeneration 4 has not reached 32767"}),
    CaseName);

// Pixels take a byte each, row by row, with page 1 right after page 0, so offset 320 * 200 + 1 is
// (1,0) of page 1. The last pixel lies 5 bytes from the end, before the 4 checksum bytes; it shows
// that the scan runs to the very end of the second page.
INSTANTIATE_TEST_SUITE_P(
    Pages, SnapshotBadFile,
    testing::Values(
        ReaderCase{"ColourTheModeLacks", [] { return Resealed([](auto& b) { b[kPages + 9] = 7; }); },
                   "has colour index 7 at (9,0) of page 0, which this screen never shows there"},
        ReaderCase{"ColourOnStatisticsPage", [] { return Resealed([](auto& b) { b[kPages + 320 * 200 + 1] = 2; }); },
                   "has colour index 2 at (1,0) of page 1, which this screen never shows there"},
        ReaderCase{"ColourInTheLastPixel", [] { return Resealed([](auto& b) { b[b.size() - 5] = 1; }); },
                   "has colour index 1 at (319,199) of page 1, which this screen never shows there"}),
    CaseName);

// A branched world's origin, in the order the reader checks it.
template <typename Change>
FileBytes BranchedWith(Change change) {
  // Branch() must come first, or it would overwrite what the change sets. Capturing by reference
  // is sound because WorldWith runs the lambda before it returns.
  return WorldWith([&change](SmallWorld& w) {
    w.Branch();
    change(w.image.origin);
  });
}

// The small world's branched file with its origin's restart byte set to `value`.
FileBytes OriginRestartByte(std::uint8_t value) {
  FileBytes bytes = BranchedWith([](SnapshotOrigin&) {});
  // The 4 checksum bytes and the 2 of the new bug count follow this byte. In the branched file of
  // 130639 bytes that makes it index 130632.
  bytes[bytes.size() - kSnapshotCrcBytes - 3] = value;  // before the new bugs, the last field
  Reseal(bytes);
  return bytes;
}

// An origin adds 17 bytes, so two bugs on this screen take 130622 bytes in version 1 and 130639 in
// version 2. Changing the version byte alone therefore fails on the size, before any field of the
// origin is looked at.
INSTANTIATE_TEST_SUITE_P(
    Origin, SnapshotBadFile,
    testing::Values(
        ReaderCase{"VersionTwoWithoutItsOrigin", [] { return Resealed([](auto& b) { b[8] = 2; }); },
                   "is 130622 bytes long, which does not fit 2 bugs on a 320x200 screen"},
        ReaderCase{"OriginLeftInAVersionOneFile",
                   [] {
                     // Starts from a valid branched file, so the length it claims is the length it
                     // has. With the version set back to 1 there is no place for the 17 bytes of
                     // the origin.
                     FileBytes bytes = BranchedWith([](SnapshotOrigin&) {});
                     bytes[8] = 1;
                     Reseal(bytes);
                     return bytes;
                   },
                   "is 130639 bytes long, which does not fit 2 bugs on a 320x200 screen"},
        ReaderCase{"BranchAfterItsTick", [] { return BranchedWith([](SnapshotOrigin& o) { o.tick = 1235; }); },
                   "has its branch at tick 1235, after its tick 1234"},
        ReaderCase{"OriginRestartByte", [] { return OriginRestartByte(2); },
                   "has a restart flag of 2 in its origin, not 0 or 1"},
        ReaderCase{"OriginStandardZero", [] { return BranchedWith([](SnapshotOrigin& o) { o.standard = 0; }); },
                   "has standard 0 in its origin, outside 1..100"},
        ReaderCase{"OriginMultiplier50", [] { return BranchedWith([](SnapshotOrigin& o) { o.multiplier = 50; }); },
                   "has multiplier 50 in its origin, outside 1..49"},
        ReaderCase{"OriginRate101", [] { return BranchedWith([](SnapshotOrigin& o) { o.rate = 101; }); },
                   "has rate 101 in its origin, outside 1..100"},
        ReaderCase{"OriginNewCountZero",
                   [] {
                     return BranchedWith([](SnapshotOrigin& o) {
                       // Branch() sets an origin that restarts, and a restart leaves the new count
                       // unread. It has to be switched off for the 0 to be checked at all.
                       o.restart = false;
                       o.newCount = 0;
                     });
                   },
                   "has new 0 in its origin, outside 1..100"},
        ReaderCase{"StraightRunWrittenAsABranch",
                   [] {
                     return BranchedWith([](SnapshotOrigin& o) {
                       // Replaces the whole origin with the small world's own tick and settings.
                       // One tick less, 1233, makes a valid branch, as an accepted case further
                       // down shows.
                       o = {true, 1234, 50, 10, 100, false, 20};
                     });
                   },
                   "has an origin at its own tick with its own settings: a straight run, which is version 1"},
        ReaderCase{"StraightRunBesideTheUnreadNewCount",
                   [] {
                     // Uses WorldWith because the world's own restart flag has to change along
                     // with the origin. Both sides restart, so the new counts, 20 in the world and
                     // 7 in the origin, are left out of the comparison and the two still count as
                     // equal.
                     return WorldWith([](SmallWorld& w) {
                       w.image.world.restart = true;
                       w.image.origin = {true, 1234, 50, 10, 100, true, 7};
                     });
                   },
                   "has an origin at its own tick with its own settings: a straight run, which is version 1"}),
    CaseName);

// Takes the files that must be accepted. A check made one step too strict fails here, while one
// made too loose fails in SnapshotBadFile, so a limit that moves should be changed in both tables.
class SnapshotEdgeFile : public testing::TestWithParam<ReaderCase> {};

TEST_P(SnapshotEdgeFile, IsAccepted) { EXPECT_EQ(Decode(GetParam().make()), GetParam().message); }

// States the world reaches, each at the limit of a check above.
INSTANTIATE_TEST_SUITE_P(
    Reached, SnapshotEdgeFile,
    testing::Values(
        ReaderCase{"TheSmallWorld", [] { return SmallWorld().Bytes(); }, "ok"},
        ReaderCase{"AtTickZero",
                   [] {
                     return WorldWith([](SmallWorld& w) {
                       // At tick 0 the totals can be nothing but 0, as 100 * 0 is their upper
                       // bound. The first extinction's tick goes to 0 with them, which is the mark
                       // for none and agrees with the count of 0.
                       w.image.tick = w.image.firstExtinctionTick = 0;
                       w.image.totalFissions = w.image.totalDied = w.image.extinctions = 0;
                     });
                   },
                   "ok"},
        ReaderCase{"TheLastTick", [] { return WorldWith([](SmallWorld& w) { w.image.tick = kLastWorldTick; }); }, "ok"},
        ReaderCase{"TotalsOfAHundredATick",
                   [] {
                     return WorldWith([](SmallWorld& w) { w.image.totalFissions = w.image.totalDied = 123400; });
                   },
                   "ok"},
        ReaderCase{"AnExtinctionEveryTickSinceTheFirst",
                   [] { return WorldWith([](SmallWorld& w) { w.image.extinctions = 335; }); }, "ok"},
        ReaderCase{"FirstExtinctionInTheLastTick",
                   [] { return WorldWith([](SmallWorld& w) { w.image.firstExtinctionTick = 1234; }); }, "ok"},
        ReaderCase{"NoBugAfterAnExtinction", [] { return WorldWith([](SmallWorld& w) { w.image.population = 0; }); },
                   "ok"},
        ReaderCase{"FullTable", [] { return WorldWith([](SmallWorld& w) { w.FillTable(); }); }, "ok"},
        ReaderCase{"GeneratorAtItsStart", [] { return WorldWith([](SmallWorld& w) { w.image.random.position = 0; }); },
                   "ok"},
        // Only the top bit of word 0 goes into the next twist; the twist sets the rest.
        ReaderCase{"GeneratorWithTheTopBitOfWordZeroEither",
                   [] { return WorldWith([](SmallWorld& w) { w.image.random.words[0] ^= 0x80000000u; }); }, "ok"},
        ReaderCase{"GeneratorJustSeeded", [] { return WorldWith([](SmallWorld& w) { SeededBlock(77, w.image.random.words); }); },
                   "ok"},
        // On the twist's cycle, as every block with a 1 that keeps word 0's rule.
        ReaderCase{"GeneratorOfOneBit",
                   [] {
                     // Words 0, 396 and 623 are all 0 and so keep the twist's rule, while the 1 in
                     // word 1 keeps the block from being all zero. This is close to the refused
                     // zero block and must still pass.
                     return WorldWith([](SmallWorld& w) {
                       w.image.random = {};
                       w.image.random.words[1] = 1;
                     });
                   },
                   "ok"},
        ReaderCase{"GenerationsRunPast32767",
                   [] {
                     // Generations are 16-bit, so the one after 32767 wraps to -32768. Once
                     // currentGeneration has reached 32767 a bug may hold a value below 1, and the
                     // two bugs take both ends of that range, -32768 and 0.
                     return WorldWith([](SmallWorld& w) {
                       w.image.currentGeneration = 32767;
                       w.image.table[1].generation = -32768;
                       w.image.table[2].generation = 0;
                     });
                   },
                   "ok"},
        ReaderCase{"BugAtTheFarCorner", [] { return WorldWith([](SmallWorld& w) { w.image.table[1].x = 318; }); },
                   "ok"},
        ReaderCase{"Branched", [] { return BranchedWith([](SnapshotOrigin&) {}); }, "ok"},
        ReaderCase{"BranchedAtTickZero", [] { return BranchedWith([](SnapshotOrigin& o) { o.tick = 0; }); }, "ok"},
        // Loaded with other settings and saved before a tick ran on them.
        ReaderCase{"BranchedAtItsOwnTick", [] { return BranchedWith([](SnapshotOrigin& o) { o.tick = 1234; }); },
                   "ok"},
        // Changed and changed back: the ticks between ran on the others.
        ReaderCase{"BranchedAndBackOnItsAnswers",
                   [] { return BranchedWith([](SnapshotOrigin& o) { o = {true, 1233, 50, 10, 100, false, 20}; }); },
                   "ok"},
        // A restart leaves the number of new bugs unread, as in the header.
        ReaderCase{"OriginThatRestartsWithAnyNewCount",
                   [] { return BranchedWith([](SnapshotOrigin& o) { o.newCount = -5; }); }, "ok"}),
    CaseName);

// Every state the generator is in between two draws: just seeded, and after
// any number of draws, across a block's end too.
TEST(SnapshotGenerator, EveryStateTheGeneratorReachesIsAccepted) {
  // The generator is shared by the whole program, so each round seeds it afresh and does not
  // depend on what other tests drew. The seeds include 0, the top bit alone and all bits set.
  for (const std::uint32_t seed : {0u, 1u, 77u, 5489u, 0x80000000u, 0xffffffffu}) {
    SeedRandom(seed);
    long long drawn = 0;
    // The counts must stay in rising order, since the draws continue from one to the next. They
    // cover the seeded state (0), the first twist (1), a used-up block (624 and 1248) and the
    // first word of the next (625 and 1249).
    for (const long long draws : {0, 1, 2, 396, 397, 623, 624, 625, 1247, 1248, 1249, 100000}) {
      // Draws just the difference: going from 397 to 623 takes 226 more words. Each seed thus
      // costs 100000 draws in all, not the sum of the list.
      for (; drawn < draws; ++drawn) RandomWord();
      SmallWorld world;
      // Takes the generator's real state in place of the small world's fixed one. The other fields
      // stay valid, so a refusal here can be put down to the generator check.
      world.image.random = SaveRandomState();
      EXPECT_EQ(Decode(world.Bytes()), "ok") << "seed " << seed << " after " << draws << " draws";
    }
  }
}
