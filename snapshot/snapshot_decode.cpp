// Reading the bytes of a world file back into a world image. Every field is
// checked before the caller may install any of it, so a bad file never loads
// half a world.
#include <cstdint>
#include <cstring>
#include <random>
#include <type_traits>

#include "snapshot/snapshot_format.h"

#include "snapshot/crc32.h"
#include "snapshot/snapshot.h"
#include "snapshot/snapshot_fields.h"
#include "snapshot/snapshot_local.h"

#include "core/world_screen.h"
#include "core/parameters.h"

namespace {

constexpr std::size_t kFixedBytes = 16;  // magic, version, length

// The writer's fields read back in the same walk (snapshot_fields.h). A bool
// is any byte; the last one read stays for the check that it was 0 or 1.
class Reader {
 public:
  explicit Reader(const std::uint8_t* data) : at_(data) {}
  void operator()(std::uint8_t& v) { v = *at_++; }
  // Each byte in a statement of its own: the operands of | have no set order.
  void operator()(std::uint16_t& v) {
    std::uint8_t lo, hi;
    (*this)(lo);
    (*this)(hi);
    v = static_cast<std::uint16_t>(lo | hi << 8);
  }
  void operator()(std::uint32_t& v) {
    std::uint16_t lo, hi;
    (*this)(lo);
    (*this)(hi);
    v = lo | static_cast<std::uint32_t>(hi) << 16;
  }
  void operator()(std::uint64_t& v) {
    std::uint32_t lo, hi;
    (*this)(lo);
    (*this)(hi);
    v = lo | static_cast<std::uint64_t>(hi) << 32;
  }
  template <typename Signed>
  void operator()(Signed& v) requires std::is_signed_v<Signed> {
    std::make_unsigned_t<Signed> raw;
    (*this)(raw);
    v = static_cast<Signed>(raw);
  }
  void operator()(bool& v) {
    (*this)(flagByte_);
    v = flagByte_ != 0;
  }
  std::uint32_t U32() {
    std::uint32_t v;
    (*this)(v);
    return v;
  }
  std::uint8_t FlagByte() const { return flagByte_; }
  const std::uint8_t* Skip(std::size_t n) {
    const std::uint8_t* start = at_;
    at_ += n;
    return start;
  }

 private:
  const std::uint8_t* at_;
  std::uint8_t flagByte_ = 0;
};

bool Fail(std::string& message, std::string text) {
  message = std::move(text);
  return false;
}

std::string Str(long long v) { return std::to_string(v); }
std::string UStr(std::uint64_t v) { return std::to_string(v); }

// Magic, version and length: what a file must get right before anything else is read.
bool CheckFrame(const std::uint8_t* data, std::size_t size, std::uint32_t& version, std::uint32_t& length,
                std::string& message) {
  const std::size_t magicBytes = size < sizeof kSnapshotMagic ? size : sizeof kSnapshotMagic;
  if (size == 0) return Fail(message, "is empty");
  if (std::memcmp(data, kSnapshotMagic, magicBytes) != 0) return Fail(message, "is not a vantrel world file");
  if (size < kFixedBytes) return Fail(message, "is cut off after " + Str(size) + " bytes");
  Reader r(data + sizeof kSnapshotMagic);
  version = r.U32();
  if (version > kSnapshotBranchedVersion)
    return Fail(message, "has format version " + Str(version) + ", newer than this program reads (" +
                             Str(kSnapshotBranchedVersion) + ")");
  if (version == 0) return Fail(message, "has format version 0, which no program writes");
  length = r.U32();
  if (length < kSnapshotHeaderBytes + kSnapshotCrcBytes || length > kSnapshotMaxBytes)
    return Fail(message, "claims a length of " + Str(length) + " bytes, which no world has");
  if (size < length) return Fail(message, "is cut off: " + Str(size) + " of its " + Str(length) + " bytes");
  if (size > length) return Fail(message, "has " + Str(size - length) + " bytes after its end");
  Reader tail(data + length - kSnapshotCrcBytes);
  if (tail.U32() != Crc32(data, length - kSnapshotCrcBytes))
    return Fail(message, "fails its checksum: the file is damaged");
  return true;
}

// The ranges the dialog and the lab's flags accept. Nothing reads the number of
// new bugs of a world that restarts, and the dialog does not ask it then.
bool CheckParameters(const WorldParameters& world, std::string& message) {
  for (const WorldParameter& parameter : WorldParameterTable()) {
    if (parameter.number == nullptr || (parameter.number == &WorldParameters::newCount && world.restart)) continue;
    const std::int16_t value = world.*parameter.number;
    if (!InRange(parameter, value))
      return Fail(message, "has " + std::string(parameter.flag + 2) + " " + Str(value) + ", outside " +
                               Str(parameter.lo) + ".." + Str(parameter.hi));
  }
  return true;
}

bool CheckScreen(const WorldImage& image, WorldScreen& screen, std::string& message) {
  if (!DescribeWorldScreen(image.world.adapter, screen))
    return Fail(message, "names adapter " + Str(image.world.adapter) + ", which does not exist");
  if (image.graphMode != screen.graphMode || image.width != screen.width || image.height != screen.height)
    return Fail(message, "has a " + Str(image.width) + "x" + Str(image.height) + " screen in mode " +
                             Str(image.graphMode) + ", but its adapter runs at " + Str(screen.width) + "x" +
                             Str(screen.height) + " in mode " + Str(screen.graphMode));
  return true;
}

// Every tick adds at most one extinction, and at most 100 deaths and fewer
// fissions, so the counters grow no faster than the tick; they are 64 bits wide
// and never roll over. The tick's own bound keeps each of these sums far from
// overflowing.
bool CheckTick(const WorldImage& image, std::string& message) {
  if (image.tick > kLastWorldTick)
    return Fail(message, "has tick " + UStr(image.tick) + ", past " + UStr(kLastWorldTick) +
                             ", the last a world counts to");
  return true;
}

bool CheckTotal(const char* name, std::int64_t total, std::uint64_t tick, std::string& message) {
  const std::uint64_t most = static_cast<std::uint64_t>(kMaxBugs) * tick;
  if (total >= 0 && static_cast<std::uint64_t>(total) <= most) return true;
  return Fail(message, "has " + std::string(name) + " " + Str(total) + ", outside 0.." + UStr(most) + ", " +
                           Str(kMaxBugs) + " for each of its " + UStr(tick) + " ticks");
}

bool CheckExtinctions(const WorldImage& image, std::string& message) {
  const std::uint64_t first = image.firstExtinctionTick, tick = image.tick;
  if (image.extinctions < 0) return Fail(message, "has extinctions " + Str(image.extinctions) + ", below 0");
  if (image.extinctions == 0) {
    if (first == 0) return true;
    return Fail(message, "has its first extinction at tick " + UStr(first) + " but extinctions 0");
  }
  if (first == 0) return Fail(message, "has extinctions " + Str(image.extinctions) + " but no tick of the first");
  if (first > tick)
    return Fail(message, "has its first extinction at tick " + UStr(first) + ", after its tick " + UStr(tick));
  if (static_cast<std::uint64_t>(image.extinctions) > tick - first + 1)
    return Fail(message, "has extinctions " + Str(image.extinctions) + " from tick " + UStr(first) + " to tick " +
                             UStr(tick) + ", more than one a tick");
  return true;
}

// The generator is the language standard's 32-bit Mersenne Twister, seeded
// from one 32-bit seed. Between two draws it holds either the block that seed
// makes, not yet twisted (position 624: the first draw twists it), or a block
// that a twist made, at any position 0..624. A block of nothing but 0 is none
// of these: the twist keeps it and reaches it from no other, and a seed never
// makes it; a generator there would draw 0 for ever. A twist's block has its
// word 0 fixed by its words 396 and 623, as the twist makes word 623 last,
// from word 396 and the new word 0's low 31 bits, in a step that can be undone.
// Every block that keeps that rule and holds a 1 lies on the twist's one cycle
// (of 2^19937 - 1 blocks, a prime count, so the block twists of any seeded
// block pass them all): so the rules below refuse exactly the states the
// generator is never in.
using Twister = std::mt19937;
constexpr int kWords = static_cast<int>(Twister::state_size);
constexpr std::uint32_t kLowBits = (1u << Twister::mask_bits) - 1;

// Word 0's low 31 bits, from words 396 and 623, in the block a twist made.
std::uint32_t TwistedWordZero(const std::uint32_t (&words)[624]) {
  std::uint32_t mixed = words[kWords - 1] ^ words[Twister::shift_size - 1];
  const std::uint32_t lowestBit = mixed >> 31;  // the xor mask's top bit says whether it was added
  if (lowestBit != 0) mixed ^= static_cast<std::uint32_t>(Twister::xor_mask);
  return (mixed << 1 & kLowBits) | lowestBit;
}

bool SeededBlock(const std::uint32_t (&words)[624]) {
  for (int i = 1; i < kWords; ++i) {
    const std::uint32_t previous = words[i - 1];
    const auto expected = static_cast<std::uint32_t>(Twister::initialization_multiplier * (previous ^ (previous >> 30)) +
                                                     static_cast<std::uint32_t>(i));
    if (words[i] != expected) return false;
  }
  return true;
}

bool CheckGenerator(const RandomState& random, std::string& message) {
  if (random.position > 624)
    return Fail(message, "has a generator position " + Str(random.position) + ", past its 624 words");
  bool any = false;
  for (const std::uint32_t word : random.words) any |= word != 0;
  if (!any) return Fail(message, "has a generator whose 624 words are all 0, which it never reaches: it would draw only 0");
  if ((random.words[0] & kLowBits) == TwistedWordZero(random.words)) return true;
  if (random.position < 624)
    return Fail(message, "has a generator block that no twist makes (word 0 does not follow from words 396 and 623), "
                         "at position " + Str(random.position));
  if (SeededBlock(random.words)) return true;
  return Fail(message, "has a generator block that neither a seed nor a twist makes, at position 624");
}

// A world starts with at least one bug, and only an extinction empties it.
bool CheckPopulation(const WorldImage& image, std::uint32_t length, std::string& message) {
  if (image.population > kMaxBugs) return Fail(message, "has " + Str(image.population) + " bugs, more than " + Str(kMaxBugs));
  if (image.population == 0 && image.extinctions == 0)
    return Fail(message, "has no live bug but extinctions 0");
  if (length != SnapshotBytes(image))
    return Fail(message, "is " + Str(length) + " bytes long, which does not fit " + Str(image.population) + " bugs on a " +
                             Str(image.width) + "x" + Str(image.height) + " screen");
  return true;
}

bool CheckCounters(const WorldImage& image, std::uint32_t length, std::string& message) {
  if (!CheckTick(image, message) || !CheckTotal("totalFissions", image.totalFissions, image.tick, message) ||
      !CheckTotal("totalDied", image.totalDied, image.tick, message) || !CheckExtinctions(image, message))
    return false;
  // Only raised from 1, and only to a fission's generation.
  if (image.currentGeneration < 1)
    return Fail(message, "has currentGeneration " + Str(image.currentGeneration) + ", below 1");
  return CheckGenerator(image.random, message) && CheckPopulation(image, length, message);
}

// A bug's generation is 1 or a fission's, which raised currentGeneration to it.
// It falls below 1 only by running past 32767, which currentGeneration then holds.
bool CheckGeneration(const Bug& bug, const std::string& name, const WorldImage& image, std::string& message) {
  if (bug.generation > image.currentGeneration)
    return Fail(message, "has " + name + " of generation " + Str(bug.generation) + ", above currentGeneration " +
                             Str(image.currentGeneration));
  if (bug.generation < 1 && image.currentGeneration != INT16_MAX)
    return Fail(message, "has " + name + " of generation " + Str(bug.generation) +
                             ", below 1 while currentGeneration " + Str(image.currentGeneration) +
                             " has not reached 32767");
  return true;
}

// Energy never leaves -1..1500 between ticks: feeding caps it at 1500, and a bug
// below 0 has burnt its last unit in the tick before the sweep that removes it.
bool CheckBug(const Bug& bug, int slot, const WorldImage& image, std::string& message) {
  const std::string name = "bug " + Str(slot);
  if (bug.x < 1 || bug.x > image.width - 2 || bug.y < 1 || bug.y > image.height - 2)
    return Fail(message, "has " + name + " at (" + Str(bug.x) + "," + Str(bug.y) + "), outside the " +
                             Str(image.width) + "x" + Str(image.height) + " screen");
  if (bug.direction < 0 || bug.direction > 5)
    return Fail(message, "has " + name + " heading " + Str(bug.direction) + ", outside 0..5");
  if (bug.energy < -1 || bug.energy > 1500)
    return Fail(message, "has " + name + " with energy " + Str(bug.energy) + ", outside -1..1500");
  return CheckGeneration(bug, name, image, message);
}

// The answers a branched world was started with lie in the ranges of its
// parameters, and it branched at or before its tick. One whose answers are
// its settings and that branched at its very tick ran no tick on others: it
// is the straight run, which the writer gives as version 1.
bool CheckOrigin(const WorldImage& image, std::uint8_t restart, std::string& message) {
  const SnapshotOrigin& origin = image.origin;
  if (origin.tick > image.tick)
    return Fail(message, "has its branch at tick " + UStr(origin.tick) + ", after its tick " + UStr(image.tick));
  if (restart > 1) return Fail(message, "has a restart flag of " + Str(restart) + " in its origin, not 0 or 1");
  const WorldParameters answers = StartedAnswers(origin, image.world);
  for (const WorldParameter& parameter : WorldParameterTable()) {
    if (parameter.number == nullptr || parameter.number == &WorldParameters::bugs ||
        (parameter.number == &WorldParameters::newCount && answers.restart))
      continue;
    const std::int16_t value = answers.*parameter.number;
    if (!InRange(parameter, value))
      return Fail(message, "has " + std::string(parameter.flag + 2) + " " + Str(value) + " in its origin, outside " +
                               Str(parameter.lo) + ".." + Str(parameter.hi));
  }
  if (origin.tick == image.tick && SameSettings(answers, image.world))
    return Fail(message, "has an origin at its own tick with its own settings: a straight run, which is version 1");
  return true;
}

// The colours the world paints: on page 0 the background, food, bugs and the
// starving bug's 4 (also on modes with fewer colours); on page 1 the background
// and the statistics page's text, in the mode's largest index.
bool CheckPage(const std::uint8_t* pixels, int page, const WorldScreen& screen, std::string& message) {
  bool allowed[256] = {};
  allowed[0] = true;
  if (page == 0) {
    allowed[screen.foodColor] = allowed[screen.bugColor] = allowed[4] = true;
  } else {
    allowed[screen.maxColor] = true;
  }
  const std::size_t count = static_cast<std::size_t>(screen.width) * static_cast<std::size_t>(screen.height);
  for (std::size_t i = 0; i < count; ++i) {
    if (allowed[pixels[i]]) continue;
    const long long x = static_cast<long long>(i % static_cast<std::size_t>(screen.width));
    const long long y = static_cast<long long>(i / static_cast<std::size_t>(screen.width));
    return Fail(message, "has colour index " + Str(pixels[i]) + " at (" + Str(x) + "," + Str(y) + ") of page " +
                             Str(page) + ", which this screen never shows there");
  }
  return true;
}

}  // namespace

bool DecodeSnapshot(const std::uint8_t* data, std::size_t size, WorldImage& image, std::string& message) {
  std::uint32_t version = 0, length = 0;
  if (!CheckFrame(data, size, version, length, message)) return false;
  Reader r(data + kFixedBytes);
  snapshot_fields::Header(r, image);
  const std::uint8_t restart = r.FlagByte();
  image.origin = {};
  image.origin.branched = version == kSnapshotBranchedVersion;
  WorldScreen screen{};
  if (!CheckScreen(image, screen, message) || !CheckParameters(image.world, message)) return false;
  if (restart > 1) return Fail(message, "has a restart flag of " + Str(restart) + ", not 0 or 1");
  if (!CheckCounters(image, length, message)) return false;
  for (int i = 1; i <= image.population; ++i) {
    snapshot_fields::BugRecord(r, image.table[i]);
    if (!CheckBug(image.table[i], i, image, message)) return false;
  }
  const std::size_t pageBytes = static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height);
  for (int page = 0; page < 2; ++page) {
    image.pages[page] = r.Skip(pageBytes);
    if (!CheckPage(image.pages[page], page, screen, message)) return false;
  }
  if (!image.origin.branched) return true;
  snapshot_fields::Origin(r, image.origin);
  return CheckOrigin(image, r.FlagByte(), message);
}
