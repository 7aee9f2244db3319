// Replenishment: how many bacteria a tick adds, and where they settle.
#include "bacteria/replenish.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>

#include "bacteria/attempt_scan.h"

#include "core/cpu.h"
#include "core/globals.h"
#include "core/random.h"
#include "platform/framebuffer.h"
#include "platform/video.h"
#include "core/real_power.h"
#if VANTREL_X86
#include <emmintrin.h>
#endif

namespace {

constexpr double kFactorPerBug = 1.1;
constexpr double kOutrightChance = 0.9;  // one attempt in ten ignores the neighbours

// RealPower(1.1, n) for the exponents a tick can ask for, worked out once by
// the same loop (the same real operations in the same order, so the very
// same values): a world far from its standard no longer costs a hundred
// divisions per tick.
constexpr int kFactorLow = -128, kFactorHigh = 127;
constexpr auto kFactors = [] {
  std::array<double, kFactorHigh - kFactorLow + 1> f{};
  for (int n = kFactorLow; n <= kFactorHigh; ++n)
    f[static_cast<std::size_t>(n - kFactorLow)] = RealPower(kFactorPerBug, static_cast<std::int16_t>(n));
  return f;
}();

double Factor(std::int16_t exponent) {
  if (exponent < kFactorLow || exponent > kFactorHigh) [[unlikely]] return RealPower(kFactorPerBug, exponent);
  return kFactors[static_cast<std::size_t>(exponent - kFactorLow)];
}

// Whether any of a square's three rows, from its top-left cell, holds the
// food colour, each row read as a word with its three pixels in the low
// bytes (VectorRows, below, is the vector path's form). The page has room
// past its last cell for a word read at the last row.
std::uint32_t RowAt(const std::uint8_t* at) {
  std::uint32_t row;
  std::memcpy(&row, at, sizeof row);
  return row;
}

struct PlainRows {
  std::uint32_t pattern;  // the food colour's byte in each byte
  explicit PlainRows(std::uint8_t food) : pattern(0x01010101u * food) {}
  // Bit 7 of each byte that matches; exact as to whether any does, as no
  // borrow reaches a byte below the first that matches.
  std::uint32_t Matches(const std::uint8_t* at) const {
    const std::uint32_t t = (RowAt(at) ^ pattern) | 0xFF000000u;
    return (t - 0x01010101u) & ~t & 0x80808080u;
  }
  std::uint32_t Hold(const std::uint8_t* top, std::int32_t width) const {
    return Matches(top) | Matches(top + width) | Matches(top + 2 * width);
  }
};

bool TouchesFood(std::int16_t x, std::int16_t y) {
  // Away from the edges the square lies on the screen and is read as it
  // stands; the centre is the empty spot and never matches.
  if (x > 0 && y > 0 && x < surface::width - 1 && y < surface::height - 1)
    return PlainRows(static_cast<std::uint8_t>(foodColor))
               .Hold(reinterpret_cast<const std::uint8_t*>(surface::SquareAt(x, y)), surface::width) != 0;
  // At an edge, all nine are read, those beyond the screen as 0.
  bool found = false;
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx)
      found |= GetPixel(static_cast<std::int16_t>(x + dx), static_cast<std::int16_t>(y + dy)) == foodColor;
  return found;
}

}  // namespace

std::int16_t ReplenishCount(std::uint8_t liveBugs) {
  const std::int32_t d = RandomInt(100);
  if (d >= replenishRate) return 0;
  const double amount =
      Factor(static_cast<std::int16_t>(replenishStandard - liveBugs)) *
      static_cast<double>(replenishMultiplier);
  // Far below the standard the formula outgrows the 16-bit count; hold it at the top.
  if (amount >= 32767.0) return 32767;
  return static_cast<std::int16_t>(amount);
}

namespace {

// An attempt's real draw gives r < 0.9 exactly when the draw lies below this.
const std::uint64_t kNeighbourTestBelow = RealDrawsBelow(kOutrightChance);

// The attempt's rule for an empty spot: taken outright when r >= 0.9,
// otherwise only where food touches it.
bool TakesEmptySpot(std::int16_t x, std::int16_t y, std::uint32_t realDraw) {
  return realDraw >= kNeighbourTestBelow || TouchesFood(x, y);
}

// A screen with at least one empty pixel in kRoomyShare has room to spare.
constexpr std::int32_t kRoomyShare = 4;

// One attempt, draw by draw: column, row, real.
bool Attempt(std::int16_t lastColumn, std::int16_t lastRow) {
  const auto x = static_cast<std::int16_t>(RandomInt(lastColumn + 1));
  const auto y = static_cast<std::int16_t>(RandomInt(lastRow + 1));
  const bool empty = GetPixel(x, y) == 0;
  const std::uint32_t realDraw = RandomWord();
  if (!empty || !TakesEmptySpot(x, y, realDraw)) return false;
  PutPixel(x, y, foodColor);
  EmptySpotFilled(x, y);
  return true;
}

#if VANTREL_X86
// The three rows in one vector.
struct VectorRows {
  __m128i pattern;
  explicit VectorRows(std::uint8_t food) : pattern(_mm_set1_epi8(static_cast<char>(food))) {}
  static __m128i Row(const std::uint8_t* at) { return _mm_cvtsi32_si128(static_cast<int>(RowAt(at))); }
  // A bit for each of the nine pixels that matches.
  std::uint32_t Hold(const std::uint8_t* top, std::int32_t width) const {
    const __m128i rows = _mm_unpacklo_epi64(_mm_unpacklo_epi32(Row(top), Row(top + width)), Row(top + 2 * width));
    return static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(rows, pattern))) & 0x777u;
  }
};
#endif

// The plain rule's attempt for a spot at an edge, where some of its
// neighbours lie beyond the screen; paints nothing.
bool TakesSpotAtEdge(std::int16_t x, std::int16_t y, std::uint32_t realDraw) {
  return GetPixel(x, y) == 0 && TakesEmptySpot(x, y, realDraw);
}

// Places n bacteria on a screen with room to spare, attempt after attempt
// straight from the generator's block. Away from the edges an attempt reads
// its spot and the rows around it, and paints the spot whether it takes it or
// not (with the colour it has when not), so that no branch waits on a pixel
// and the reads of many attempts overlap. The screen's count of empty pixels
// is brought up to date once, at the end.
template <typename Rows>
void PlaceOnRoomyScreenBy(int n, std::int16_t lastColumn, std::int16_t lastRow) {
  using random_source::outputs, random_source::position, random_source::kBlockWords;
  const auto columns = static_cast<std::uint64_t>(lastColumn + 1), rows = static_cast<std::uint64_t>(lastRow + 1);
  const std::int32_t w = surface::width;
  const auto insideColumns = static_cast<std::uint32_t>(w - 2), insideRows = static_cast<std::uint32_t>(surface::height - 2);
  auto* page = reinterpret_cast<std::uint8_t*>(surface::activePixels);
  const auto food = static_cast<std::uint8_t>(foodColor);
  const Rows foodIn(food);
  const std::uint64_t outrightFrom = kNeighbourTestBelow;
  int placed = 0;
  while (placed < n) {
    const int whole = (kBlockWords - static_cast<int>(position)) / 3;
    const std::uint32_t* draws = outputs + position;
    int k = 0;
    for (; k < whole && placed < n; ++k) {
      const std::uint32_t* attempt = draws + 3 * k;
      const auto x = static_cast<std::int32_t>((attempt[0] * columns) >> 32);
      const auto y = static_cast<std::int32_t>((attempt[1] * rows) >> 32);
      std::uint8_t* spot = page + y * w + x;
      std::uint32_t takes;  // 0 or 1
      if (static_cast<std::uint32_t>(x - 1) < insideColumns && static_cast<std::uint32_t>(y - 1) < insideRows) [[likely]] {
        // In integers, not truth values, so that the compiler makes no branch of them.
        const std::uint32_t near = foodIn.Hold(spot - w - 1, w);
        const auto outright = static_cast<std::uint32_t>(attempt[2] >= outrightFrom);
        takes = static_cast<std::uint32_t>(*spot == 0) & (outright | static_cast<std::uint32_t>(near != 0));
      } else {
        takes = TakesSpotAtEdge(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), attempt[2]);
      }
      // An empty spot that takes becomes food; any other keeps its colour.
      *spot = static_cast<std::uint8_t>(*spot | (food & (0u - takes)));
      placed += static_cast<int>(takes);
    }
    position += static_cast<std::uint32_t>(3 * k);
    if (placed == n) break;
    // The attempt that spans two blocks, draw by draw.
    const auto x = static_cast<std::int16_t>(RandomInt(lastColumn + 1));
    const auto y = static_cast<std::int16_t>(RandomInt(lastRow + 1));
    if (TakesSpotAtEdge(x, y, RandomWord())) {
      page[y * w + x] = food;
      ++placed;
    }
  }
  *surface::activeEmpty -= static_cast<std::uint32_t>(placed);
}

// Out of line: inlined into the tick, it would share the registers of the bugs' loop.
[[gnu::noinline]] void PlaceOnRoomyScreen(int n, std::int16_t lastColumn, std::int16_t lastRow) {
#if VANTREL_X86
  if (UseAvx2()) return PlaceOnRoomyScreenBy<VectorRows>(n, lastColumn, lastRow);
#endif
  PlaceOnRoomyScreenBy<PlainRows>(n, lastColumn, lastRow);
}

// Attempts until one places a bacterium on a screen with little room. While
// whole attempts are left in the generator's block they are scanned there for
// an empty spot, the draws of the attempts passed over skipped unread; an
// attempt that spans two blocks is made draw by draw.
void PlaceBacterium(std::int16_t lastColumn, std::int16_t lastRow) {
  using random_source::outputs, random_source::position, random_source::kBlockWords;
  for (;;) {
    const int whole = (kBlockWords - static_cast<int>(position)) / 3;
    const std::uint32_t* draws = outputs + position;
    const int k = FirstEmptyAttempt(draws, whole, lastColumn, lastRow);
    if (k < whole) {
      const std::uint32_t* attempt = draws + 3 * k;
      position += static_cast<std::uint32_t>(3 * k + 3);
      const auto x = static_cast<std::int16_t>((attempt[0] * static_cast<std::uint64_t>(lastColumn + 1)) >> 32);
      const auto y = static_cast<std::int16_t>((attempt[1] * static_cast<std::uint64_t>(lastRow + 1)) >> 32);
      if (TakesEmptySpot(x, y, attempt[2])) {
        PutPixel(x, y, foodColor);
        EmptySpotFilled(x, y);
        return;
      }
      continue;
    }
    position += static_cast<std::uint32_t>(3 * whole);
    if (Attempt(lastColumn, lastRow)) return;
  }
}

}  // namespace

void ReplenishBacteria(std::int16_t count, std::int16_t lastColumn, std::int16_t lastRow) {
  if (count <= 0) return;
  // Each bacterium takes at least pixels / empty ones attempts: when the call
  // will take more than a quarter of the page's pixels in all, a map of the
  // empty squares costs less than reading the page for every attempt.
  const bool mapped = 4 * static_cast<std::int32_t>(count) > EmptyPixelCount();
  if (mapped) MapEmptySquares();
  const std::int32_t pixels = (lastColumn + 1) * (lastRow + 1);
  std::int32_t placed = 0;
  bool banded = false;
  while (placed < count) {
    // A full screen cannot take another bacterium; the rest of the call is dropped.
    const std::int32_t empty = EmptyPixelCount();
    if (empty == 0) break;
    // On a screen with room to spare, as many at once as leave it so.
    const std::int32_t roomFor = empty - pixels / kRoomyShare;
    if (roomFor > 0) {
      const std::int32_t n = std::min<std::int32_t>(count - placed, roomFor);
      PlaceOnRoomyScreen(n, lastColumn, lastRow);
      placed += n;
    } else {
      // With few empty pixels left, the search looks for them by their bands.
      if (!banded && empty <= kFewEmptySpots) banded = MarkFewEmptySpots();
      PlaceBacterium(lastColumn, lastRow);
      ++placed;
    }
  }
  if (banded) ForgetFewEmptySpots();
  if (mapped) ForgetEmptySquares();
}
