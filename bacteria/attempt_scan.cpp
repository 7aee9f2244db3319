// The maps the empty-spot search may go by: the empty 2x2 squares of the
// page, or the bands of its few empty spots; and the search's one call site.
#include "bacteria/attempt_scan.h"

#include <cstring>

#include "bacteria/attempt_scan_local.h"
#include "core/globals.h"
#include "core/kernels.h"
#include "platform/page_view.h"

namespace attempt_scan {

bool mapped = false;
bool banded = false;
int columnShift = 0, rowShift = 0;
alignas(32) std::uint32_t columnBands[8], rowBands[8];
std::uint16_t columnBandSpots[256], rowBandSpots[256];

}  // namespace attempt_scan

using namespace attempt_scan;

namespace {

// 1 in bit 7 of each byte of the word that is 0, exactly.
std::uint64_t ZeroBytes(std::uint64_t v) {
  constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full;
  return ~(((v & kLow7) + kLow7) | v) & ~kLow7;
}

// The fewest low bits to drop from a coordinate below limit for 256 bands or fewer.
int BandShift(std::int32_t limit) {
  int shift = 0;
  while ((limit - 1) >> shift >= 256) ++shift;
  return shift;
}

void MarkBand(std::uint32_t bands[8], std::uint16_t spots[256], std::int32_t band) {
  ++spots[band];
  bands[band >> 5] |= 1u << (band & 31);
}

void UnmarkBand(std::uint32_t bands[8], std::uint16_t spots[256], std::int32_t band) {
  if (--spots[band] == 0) bands[band >> 5] &= ~(1u << (band & 31));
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
  mapped = true;
}

void ForgetEmptySquares() { mapped = false; }

bool MarkFewEmptySpots() {
  const PageView page = ActivePage();
  const auto* cells = reinterpret_cast<const std::uint8_t*>(page.cells);
  const std::int32_t width = page.width, count = width * page.height;
  columnShift = BandShift(width);
  rowShift = BandShift(page.height);
  std::memset(columnBands, 0, sizeof columnBands);
  std::memset(rowBands, 0, sizeof rowBands);
  std::memset(columnBandSpots, 0, sizeof columnBandSpots);
  std::memset(rowBandSpots, 0, sizeof rowBandSpots);
  int found = 0;
  // Eight cells at a time; the page has room past its last cell for a word,
  // whose cells beyond the screen are not counted.
  for (std::int32_t at = 0; at < count; at += 8) {
    std::uint64_t word;
    std::memcpy(&word, cells + at, sizeof word);
    for (std::uint64_t zero = ZeroBytes(word); zero != 0; zero &= zero - 1) {
      const std::int32_t cell = at + __builtin_ctzll(zero) / 8;
      if (cell >= count) break;
      if (++found > kFewEmptySpots) return false;
      MarkBand(columnBands, columnBandSpots, (cell % width) >> columnShift);
      MarkBand(rowBands, rowBandSpots, (cell / width) >> rowShift);
    }
  }
  banded = true;
  return true;
}

void EmptySpotFilled(std::int16_t x, std::int16_t y) {
  if (!banded) return;
  UnmarkBand(columnBands, columnBandSpots, x >> columnShift);
  UnmarkBand(rowBands, rowBandSpots, y >> rowShift);
}

void ForgetFewEmptySpots() { banded = false; }

int FirstEmptyAttempt(const std::uint32_t* draws, int attempts, std::int16_t lastColumn, std::int16_t lastRow) {
  return kernels.firstEmptyAttempt(draws, 0, attempts, static_cast<std::uint64_t>(lastColumn + 1),
                                   static_cast<std::uint64_t>(lastRow + 1));
}
