// The maps the empty-spot search may go by: the empty 2x2 squares of the
// page, or the bands of its few empty spots; and the search's one call site.
#include "bacteria/attempt_scan.h"

#include <cstring>

#include "bacteria/attempt_scan_local.h"
#include "core/globals.h"
#include "core/kernels.h"
#include "platform/page_view.h"

namespace attempt_scan {

std::uint16_t columnSpots[kBands], rowSpots[kBands];
std::uint8_t columnMarks[kBands], rowMarks[kBands];
alignas(64) std::uint32_t columnBits[kBands / 32], rowBits[kBands / 32];
alignas(64) std::uint32_t columnBits8[kBands / 128], rowBits8[kBands / 128];

}  // namespace attempt_scan

using namespace attempt_scan;

namespace {

// 1 in bit 7 of each byte of the word that is 0, exactly.
std::uint64_t ZeroBytes(std::uint64_t v) {
  constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full;
  return ~(((v & kLow7) + kLow7) | v) & ~kLow7;
}

// The draws that RandomInt scales to coordinate c below n: first..last.
struct DrawRange {
  std::uint32_t first, last;
};
DrawRange DrawsOnto(std::int32_t c, std::int32_t n) {
  const auto lowest = [n](std::int64_t v) { return static_cast<std::uint64_t>(((v << 32) + n - 1) / n); };
  return {static_cast<std::uint32_t>(lowest(c)), static_cast<std::uint32_t>(lowest(c + 1) - 1)};
}

// The bands of one kind (columns or rows): their counts and marks.
struct Bands {
  std::uint16_t* spots;
  std::uint8_t* marks;
  std::uint32_t *bits, *bits8;
};
constexpr Bands kColumnBands = {columnSpots, columnMarks, columnBits, columnBits8};
constexpr Bands kRowBands = {rowSpots, rowMarks, rowBits, rowBits8};

// Band b's bit in a set of `words` words (attempt_scan_local.h).
void SetBit(std::uint32_t* bits, std::uint32_t words, std::uint32_t b, bool on) {
  const std::uint32_t bit = 1u << (31 - b / words);
  if (on) bits[b % words] |= bit;
  else bits[b % words] &= ~bit;
}

// Band b's marks made to follow its count, and those of the wider bands it is part of.
void FollowCount(const Bands& bands, std::uint32_t b) {
  bands.marks[b] = bands.spots[b] != 0;
  SetBit(bands.bits, kBands / 32, b, bands.marks[b] != 0);
  const std::uint32_t four = b & ~3u;
  SetBit(bands.bits8, kBands / 128, b >> 2,
         (bands.marks[four] | bands.marks[four + 1] | bands.marks[four + 2] | bands.marks[four + 3]) != 0);
}

// Counts a spot at coordinate c below n into the bands of the draws that reach
// it, by `step` (+1 marks, -1 unmarks).
void CountIntoBands(std::int32_t c, std::int32_t n, int step, const Bands& bands) {
  const DrawRange range = DrawsOnto(c, n);
  for (std::uint32_t b = range.first >> (32 - kBandBits); b <= range.last >> (32 - kBandBits); ++b) {
    bands.spots[b] = static_cast<std::uint16_t>(bands.spots[b] + step);
    FollowCount(bands, b);
  }
}

void CountSpot(std::int32_t x, std::int32_t y, int step) {
  const PageView page = ActivePage();
  CountIntoBands(x, page.width, step, kColumnBands);
  CountIntoBands(y, page.height, step, kRowBands);
}

void ClearBands(const Bands& bands) {
  std::memset(bands.spots, 0, kBands * sizeof bands.spots[0]);
  std::memset(bands.marks, 0, kBands);
  std::memset(bands.bits, 0, kBands / 8);
  std::memset(bands.bits8, 0, kBands / 32);
}

}  // namespace

void MapEmptySquares() {
  const PageView page = ActivePage();
  const auto* cells = reinterpret_cast<const std::uint8_t*>(page.cells);
  std::memset(emptySquares, 0, sizeof emptySquares);
  for (std::int32_t y = 0; y < page.height; y += 2) {
    const std::uint8_t* top = cells + y * page.stride;
    const std::uint8_t* bottom = y + 1 < page.height ? top + page.stride : top;
    std::int32_t square = (y >> 1) * kEmptySquaresPerRow;
    // Eight columns of both rows at a time, four squares: the bit 7 of each
    // byte pair folded into one, then the four gathered by one multiplication.
    for (std::int32_t x = 0; x < page.width; x += 8, square += 4) {
      std::uint64_t t, b;
      std::memcpy(&t, top + x, sizeof t);
      std::memcpy(&b, bottom + x, sizeof b);
      std::uint64_t z = ZeroBytes(t) | ZeroBytes(b);
      z = (z | (z >> 8)) & 0x0080008000800080ull;
      const auto four = static_cast<std::uint32_t>((z * ((1ull << 49) | (1ull << 34) | (1ull << 19) | (1ull << 4))) >> 56) & 0xFu;
      emptySquares[square >> 5] |= four << (square & 31);
    }
  }
}

bool MarkFewEmptySpots() {
  const PageView page = ActivePage();
  const auto* cells = reinterpret_cast<const std::uint8_t*>(page.cells);
  const std::int32_t width = page.width, count = width * page.height;
  ClearBands(kColumnBands);
  ClearBands(kRowBands);
  std::int32_t found[kFewEmptySpots];
  int many = 0;
  // Eight cells at a time; the page has room past its last cell for a word,
  // whose cells beyond the screen are not counted.
  for (std::int32_t at = 0; at < count; at += 8) {
    std::uint64_t word;
    std::memcpy(&word, cells + at, sizeof word);
    for (std::uint64_t zero = ZeroBytes(word); zero != 0; zero &= zero - 1) {
      const std::int32_t cell = at + __builtin_ctzll(zero) / 8;
      if (cell >= count) break;
      if (many == kFewEmptySpots) return false;
      found[many++] = cell;
    }
  }
  for (int i = 0; i < many; ++i) CountSpot(found[i] % width, found[i] / width, +1);
  return true;
}

void EmptySpotFilled(std::int16_t x, std::int16_t y) { CountSpot(x, y, -1); }

int FirstEmptyAttempt(const std::uint32_t* draws, int attempts, SpotMap map) {
  return kernels.firstEmptyAttempt(draws, 0, attempts, map);
}
