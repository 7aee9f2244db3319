// The world file's fields and the ranges the reader's checks give them, read
// from the file itself: a counter's bound follows the tick, a bug's place the
// screen, a generation the current one.
#include "fuzz/world_fields.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

#include "core/world_screen.h"
#include "core/bug.h"
#include "snapshot/snapshot.h"
#include "snapshot/snapshot_format.h"

namespace world_fields {
namespace {

// Works on the raw bytes of a world file: the builders turn them into Field records holding an
// offset, a width and a range, EdgeValues and NearMisses turn a Field into values to try, and
// SetField writes one back. The ranges are worked out from the bytes as they stand at the call, so
// a list of fields goes stale once another field is set. Seal must come last, since its checksum
// covers every byte before it. Get and Put check no bounds; the builders compare the file's size
// first.
constexpr std::size_t kLengthAt = 12;
constexpr std::size_t kPopulationAt = 81;
constexpr std::size_t kBugsAt = kSnapshotHeaderBytes;
constexpr std::int64_t kAny16Lo = -32768, kAny16Hi = 32767;

// Flipping the sign bit and then subtracting it extends the sign: the two bytes 0xffff become
// 0x7fff, less 0x8000, which is -1. Eight bytes return earlier, because that subtraction could
// overflow 64 signed bits.
std::int64_t Signed(const Bytes& file, std::size_t at, int width) {
  const std::uint64_t raw = Get(file, at, width);
  if (width == 8) return static_cast<std::int64_t>(raw);
  const std::uint64_t sign = 1ull << (8 * width - 1);
  return static_cast<std::int64_t>(raw ^ sign) - static_cast<std::int64_t>(sign);
}

// Ranges are worked out wide, since a fuzzed file's fields may be anything,
// and then brought back into 64 signed bits.
using Wide = __int128;
std::int64_t Clamp(Wide v) { return v > INT64_MAX ? INT64_MAX : v < INT64_MIN ? INT64_MIN : static_cast<std::int64_t>(v); }

// The header's values that other fields' ranges follow.
struct Header {
  std::int16_t adapter, width, height, currentGeneration;
  std::uint8_t restart;
  std::uint64_t tick, first;
  std::int64_t fissions, died, extinctions;
  int population;
};

// The values are matched to Header's members by position, so the order here must follow the
// struct's. The caller must have made sure that the file holds a whole header.
Header ReadHeader(const Bytes& f) {
  return {static_cast<std::int16_t>(Signed(f, 16, 2)), static_cast<std::int16_t>(Signed(f, 20, 2)),
          static_cast<std::int16_t>(Signed(f, 22, 2)), static_cast<std::int16_t>(Signed(f, 79, 2)),
          f[36],
          Get(f, 39, 8),
          Get(f, 71, 8),
          Signed(f, 47, 8),
          Signed(f, 55, 8),
          Signed(f, 63, 8),
          f[kPopulationAt]};
}

// The highest and lowest generation of the bugs the file holds records for.
void Generations(const Bytes& f, int population, std::int64_t& lowest, std::int64_t& highest) {
  // With no whole record in the file these starting values stay, which leaves a current generation
  // of 1 to 32767 acceptable. The loop stops at the first record the file cuts short, whatever the
  // population byte claims.
  lowest = kAny16Hi;
  highest = 1;
  for (int slot = 1; slot <= population && kBugsAt + slot * kSnapshotBugBytes <= f.size(); ++slot) {
    const std::int64_t g = Signed(f, kBugsAt + (slot - 1) * kSnapshotBugBytes + 16, 2);
    lowest = std::min(lowest, g);
    highest = std::max(highest, g);
  }
}

// The tick's least value: every counter grows no faster than it.
std::int64_t LeastTick(const Header& h) {
  // At most kMaxBugs fissions or deaths fit in a tick, so the larger total is divided by that and
  // rounded up. Extinctions come at most once a tick from the first: 3 of them, the first at tick
  // 100, need a tick of at least 102.
  const Wide most = std::max(h.fissions, h.died);
  Wide least = std::max<Wide>(0, (most + kMaxBugs - 1) / kMaxBugs);
  if (h.extinctions > 0) least = std::max(least, static_cast<Wide>(h.first) + h.extinctions - 1);
  return Clamp(least);
}

// The generator's block as a twist leaves it: word 623 is made last, from
// word 396 and the low 31 bits of the new word 0, so each of those fixes the
// other. The two values word 623 may take beside the rest (one for each top
// bit of the old word 623), and the low bits word 0 must have.
constexpr std::size_t kWordsAt = 82;
constexpr std::uint32_t kTwistMask = 0x9908b0dfu;

std::uint32_t Word(const Bytes& f, int k) { return static_cast<std::uint32_t>(Get(f, kWordsAt + 4 * k, 4)); }

// oldTop must be 0 or 1. It ends up in bit 30 of the result, so the two candidates differ in that
// bit alone.
std::uint32_t TwistedLastWord(const Bytes& f, std::uint32_t oldTop) {
  const std::uint32_t y = oldTop << 31 | (Word(f, 0) & 0x7fffffffu);
  return Word(f, 396) ^ (y >> 1) ^ ((y & 1) != 0 ? kTwistMask : 0u);
}

// Undoes TwistedLastWord. y >> 1 has a clear top bit and the mask a set one, so the top bit of the
// mixed word tells whether y was odd. For y = 5 the mix is 2 ^ 0x9908b0df = 0x9908b0dd; its top
// bit gives low = 1, removing the mask leaves 2, and 2 << 1 | 1 is 5 again.
std::uint32_t TwistedFirstWordLow(const Bytes& f) {
  std::uint32_t mixed = Word(f, 623) ^ Word(f, 396);
  const std::uint32_t low = mixed >> 31;
  if (low != 0) mixed ^= kTwistMask;
  return (mixed << 1 & 0x7fffffffu) | low;
}

void AddGenerator(const Bytes& file, std::vector<Field>& out) {
  const std::uint32_t first = TwistedFirstWordLow(file);
  // The two ends are a pair of values rather than a span: they differ only in the top bit of word
  // 0, which the making of word 623 does not use.
  out.push_back({"firstWord", kWordsAt, 4, first, first | 0x80000000u});
  const std::uint32_t a = TwistedLastWord(file, 0), b = TwistedLastWord(file, 1);
  out.push_back({"lastWord", kWordsAt + 623 * 4, 4, std::min(a, b), std::max(a, b)});
  out.push_back({"generatorPosition", kWordsAt + 624 * 4, 4, 0, 624});
}

// Each range takes the other counters as they stand in the file, so the bounds mirror one another:
// LeastTick limits the tick by the totals, and the tick limits the totals here.
void AddCounters(const Bytes& file, const Header& h, std::vector<Field>& out) {
  const Wide tick = h.tick, first = h.first;
  out.push_back({"tick", 39, 8, LeastTick(h), static_cast<std::int64_t>(kLastWorldTick)});
  out.push_back({"totalFissions", 47, 8, 0, Clamp(tick * kMaxBugs)});
  out.push_back({"totalDied", 55, 8, 0, Clamp(tick * kMaxBugs)});
  // The count of extinctions and the tick of the first must be zero together. Otherwise, with tick
  // 500 and the first at 100, at most 401 extinctions fit; with 3 extinctions, the first came at
  // 498 at the latest.
  if (h.first == 0) out.push_back({"extinctions", 63, 8, 0, 0});
  else out.push_back({"extinctions", 63, 8, 1, Clamp(tick - first + 1)});
  if (h.extinctions <= 0) out.push_back({"firstExtinctionTick", 71, 8, 0, 0});
  else out.push_back({"firstExtinctionTick", 71, 8, 1, Clamp(tick - h.extinctions + 1)});
  std::int64_t lowest = 0, highest = 0;
  Generations(file, h.population, lowest, highest);
  // A bug of a generation below 1 fits only beside a current generation of 32767, so the range
  // shrinks to that one value. BugFields applies the same rule from the bug's side.
  out.push_back({"currentGeneration", 79, 2, lowest < 1 ? kAny16Hi : highest, kAny16Hi});
  out.push_back({"population", kPopulationAt, 1, h.extinctions > 0 ? 0 : 1, kMaxBugs});
}

}  // namespace

std::uint64_t Get(const Bytes& file, std::size_t at, int width) {
  std::uint64_t value = 0;
  for (int i = width - 1; i >= 0; --i) value = value << 8 | file[at + i];
  return value;
}

// Bits above the width are dropped, which lets callers pass negative values as 64-bit patterns: ~0
// in a field of two bytes is stored as 0xffff.
void Put(Bytes& file, std::size_t at, int width, std::uint64_t value) {
  for (int i = 0; i < width; ++i) file[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// The length is written before the checksum is taken, because the checksum covers it. A file too
// short to hold both the length field and a separate checksum is left as it is.
void Seal(Bytes& file, bool keepLength) {
  if (file.size() < kLengthAt + 4 + kSnapshotCrcBytes) return;
  if (!keepLength) Put(file, kLengthAt, 4, file.size());
  const auto crc = static_cast<std::uint32_t>(crc32(0, file.data(), static_cast<uInt>(file.size() - kSnapshotCrcBytes)));
  Put(file, file.size() - kSnapshotCrcBytes, 4, crc);
}

std::vector<Field> FrameFields(const Bytes& file) {
  std::vector<Field> out;
  if (file.size() >= 8) {
    const Bytes magic(kSnapshotMagic, kSnapshotMagic + sizeof kSnapshotMagic);
    const auto value = static_cast<std::int64_t>(Get(magic, 0, 8));
    out.push_back({"magic", 0, 8, value, value});
  }
  // A file that claims the branched version is held to it, and any other to the plain one, so the
  // range is always a single value.
  const auto version = file.size() >= 12 && Get(file, 8, 4) == kSnapshotBranchedVersion ? kSnapshotBranchedVersion
                                                                                          : kSnapshotVersion;
  if (file.size() >= 12) out.push_back({"version", 8, 4, version, version});
  const auto least = static_cast<std::int64_t>(kSnapshotHeaderBytes + kSnapshotCrcBytes);
  const auto size = static_cast<std::int64_t>(file.size());
  // For a file shorter than a header and checksum, lo is above hi: no length would be accepted,
  // and the range is empty.
  if (file.size() >= 16) out.push_back({"length", kLengthAt, 4, std::max(least, size), size});
  return out;
}

std::vector<Field> HeaderFields(const Bytes& file) {
  std::vector<Field> out;
  if (file.size() < kSnapshotHeaderBytes) return out;
  const Header h = ReadHeader(file);
  WorldScreen screen{};
  // For an adapter with no known screen the next three fields still get a range, from mode 0 and
  // 320 by 200.
  const bool known = DescribeWorldScreen(h.adapter, screen);
  out.push_back({"adapter", 16, 2, 1, 10});
  out.push_back({"graphMode", 18, 2, known ? screen.graphMode : 0, known ? screen.graphMode : 0});
  out.push_back({"width", 20, 2, known ? screen.width : 320, known ? screen.width : 320});
  out.push_back({"height", 22, 2, known ? screen.height : 200, known ? screen.height : 200});
  out.push_back({"seed", 24, 4, 0, UINT32_MAX});
  out.push_back({"bugs", 28, 2, 1, 100});
  out.push_back({"standard", 30, 2, 1, 100});
  out.push_back({"multiplier", 32, 2, 1, 49});
  out.push_back({"rate", 34, 2, 1, 100});
  out.push_back({"restart", 36, 1, 0, 1});
  out.push_back({"newCount", 37, 2, h.restart == 1 ? kAny16Lo : 1, h.restart == 1 ? kAny16Hi : 100});
  AddCounters(file, h, out);
  AddGenerator(file, out);
  return out;
}

// Each word is made from the one before, in 32-bit arithmetic that wraps, and word 0 is the seed
// itself. The generator's position is not touched, so the caller sets it; the file must hold a
// whole header.
void PutSeededBlock(Bytes& file, std::uint32_t seed) {
  std::uint32_t word = seed;
  for (std::uint32_t k = 0; k < 624; ++k) {
    if (k > 0) word = 1812433253u * (word ^ (word >> 30)) + k;
    Put(file, kWordsAt + 4 * k, 4, word);
  }
}

std::vector<Field> OriginFields(const Bytes& file) {
  std::vector<Field> out;
  constexpr std::size_t kTail = kSnapshotOriginBytes + kSnapshotCrcBytes;
  if (file.size() < kSnapshotHeaderBytes + kTail || Get(file, 8, 4) != kSnapshotBranchedVersion) return out;
  // The origin is found from the file's end, since the bug records before it vary in number.
  const std::size_t at = file.size() - kTail;
  const Header h = ReadHeader(file);
  const bool restarts = file[at + 14] == 1;
  out.push_back({"originTick", at, 8, 0, Clamp(static_cast<Wide>(h.tick))});
  out.push_back({"originStandard", at + 8, 2, 1, 100});
  out.push_back({"originMultiplier", at + 10, 2, 1, 49});
  out.push_back({"originRate", at + 12, 2, 1, 100});
  out.push_back({"originRestart", at + 14, 1, 0, 1});
  out.push_back({"originNewCount", at + 15, 2, restarts ? kAny16Lo : 1, restarts ? kAny16Hi : 100});
  return out;
}

int Population(const Bytes& file) { return file.size() > kPopulationAt ? file[kPopulationAt] : 0; }

// A slot below 1, or one whose record the file does not hold whole, gives an empty list. Places
// keep one pixel off the border: on a screen 320 wide, x runs from 1 to 318.
std::vector<Field> BugFields(const Bytes& file, int slot) {
  std::vector<Field> out;
  const std::size_t at = kBugsAt + static_cast<std::size_t>(slot - 1) * kSnapshotBugBytes;
  if (slot < 1 || at + kSnapshotBugBytes > file.size()) return out;
  const Header h = ReadHeader(file);
  out.push_back({"x", at, 2, 1, h.width - 2});
  out.push_back({"y", at + 2, 2, 1, h.height - 2});
  out.push_back({"heading", at + 4, 2, 0, 5});
  out.push_back({"gene1", at + 6, 1, -128, 127});
  out.push_back({"gene6", at + 11, 1, -128, 127});
  out.push_back({"age", at + 12, 2, kAny16Lo, kAny16Hi});
  out.push_back({"energy", at + 14, 2, -1, 1500});
  out.push_back({"generation", at + 16, 2, h.currentGeneration == kAny16Hi ? kAny16Lo : 1, h.currentGeneration});
  return out;
}

bool PixelField(const Bytes& file, int page, std::size_t index, Field& field) {
  if (file.size() < kSnapshotHeaderBytes) return false;
  const Header h = ReadHeader(file);
  if (h.width <= 0 || h.height <= 0) return false;
  const std::size_t pixels = static_cast<std::size_t>(h.width) * static_cast<std::size_t>(h.height);
  // The pages follow the bug records at one byte a pixel, page 0 first. The next check also keeps
  // the offset out of the checksum at the file's end.
  const std::size_t at = kBugsAt + static_cast<std::size_t>(h.population) * kSnapshotBugBytes + page * pixels + index;
  if (index >= pixels || at + kSnapshotCrcBytes >= file.size()) return false;
  field = {page == 0 ? "world pixel" : "statistics pixel", at, 1, 0, 0, page};
  return true;
}

// The values are neither masked nor freed of duplicates; Put cuts them to the field's width.
// Stepping past the ends is done unsigned, so it wraps instead of overflowing.
std::vector<std::uint64_t> EdgeValues(const Field& field) {
  std::vector<std::uint64_t> values;
  if (field.page >= 0) {
    values = {0, 1, 2, 3, 4, 5, 15, 16, 255};
    return values;
  }
  const int bits = 8 * field.width;
  const std::uint64_t top = 1ull << (bits - 1);
  values = {0,
            ~0ull,  // -1, and the unsigned maximum
            top - 1,
            top,
            static_cast<std::uint64_t>(field.lo),
            static_cast<std::uint64_t>(field.hi),
            static_cast<std::uint64_t>(field.lo) - 1,
            static_cast<std::uint64_t>(field.hi) + 1};
  return values;
}

std::vector<std::uint64_t> NearMisses(const Bytes& file, const Field& field) {
  std::vector<std::uint64_t> out;
  // Masking makes the candidates comparable with what Get returns. For a field open to all 16-bit
  // values, lo - 1 wraps to hi and hi + 1 to lo, so the duplicates fall away and no value outside
  // is tried. Width 8 is apart because a shift by 64 bits is undefined.
  const std::uint64_t mask = field.width == 8 ? ~0ull : (1ull << (8 * field.width)) - 1;
  std::vector<std::uint64_t> candidates;
  if (field.page >= 0) {
    // One colour of each kind: 0 is always allowed; 1 is on no colour page 0, 5 on no CGA page.
    candidates = {0, 1, 5, 255};
  } else {
    const auto lo = static_cast<std::uint64_t>(field.lo), hi = static_cast<std::uint64_t>(field.hi);
    candidates = {lo - 1, lo, hi, hi + 1};
  }
  const std::uint64_t now = Get(file, field.offset, field.width);
  for (const std::uint64_t v : candidates) {
    const std::uint64_t masked = v & mask;
    if (masked != now && std::find(out.begin(), out.end(), masked) == out.end()) out.push_back(masked);
  }
  return out;
}

// Changing the population moves everything behind the bug records, so offsets taken earlier no
// longer hold after it. The length and checksum are left for Seal.
void SetField(Bytes& file, const Field& field, std::uint64_t value) {
  if (field.offset != kPopulationAt) {
    Put(file, field.offset, field.width, value);
    return;
  }
  const int had = file[kPopulationAt], count = static_cast<std::uint8_t>(value);
  file[kPopulationAt] = static_cast<std::uint8_t>(count);
  const std::size_t end = kBugsAt + static_cast<std::size_t>(had) * kSnapshotBugBytes;
  // When the records claimed so far do not fit in the file, only the count changes.
  if (end > file.size()) return;
  // The last records go and the first stay: from 5 bugs to 3, records 4 and 5 are erased.
  if (count < had) {
    file.erase(file.begin() + static_cast<std::ptrdiff_t>(kBugsAt + count * kSnapshotBugBytes),
               file.begin() + static_cast<std::ptrdiff_t>(end));
    return;
  }
  // A bug the world could hold: inside any screen, fed, of generation 1.
  std::uint8_t record[kSnapshotBugBytes] = {1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xf4, 0x01, 1, 0};
  // The first record is copied out before the insertions, since a vector cannot insert a range of
  // its own elements. The begin iterator is taken anew each time round because an insertion may
  // move the storage.
  if (had > 0) std::memcpy(record, &file[kBugsAt], kSnapshotBugBytes);
  for (int i = had; i < count; ++i) file.insert(file.begin() + static_cast<std::ptrdiff_t>(end), record, record + kSnapshotBugBytes);
}

}  // namespace world_fields
