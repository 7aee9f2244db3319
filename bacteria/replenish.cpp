// Replenishment: how many bacteria a tick adds, and where they settle. Each
// rule stands first as it reads; its fast form follows.
#include "bacteria/replenish.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>

#include "bacteria/attempt_scan.h"
#include "bacteria/placement.h"
#include "core/globals.h"
#include "core/kernels.h"
#include "core/random.h"
#include "core/real_power.h"
#include "platform/page_view.h"
#include "platform/video.h"

namespace {

constexpr double kFactorPerBug = 1.1;
constexpr double kOutrightChance = 0.9;  // one attempt in ten ignores the neighbours
// Far below the standard the formula outgrows the 16-bit count; it is held at the top.
constexpr double kMostAtOnce = 32767.0;

std::int16_t CountOf(double amount) {
  if (amount >= kMostAtOnce) return 32767;
  return static_cast<std::int16_t>(amount);
}

// Whether food touches the spot, all nine pixels read, those beyond the screen as 0.
bool TouchesFoodAsRead(std::int16_t x, std::int16_t y) {
  bool found = false;
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx)
      found |= GetPixel(static_cast<std::int16_t>(x + dx), static_cast<std::int16_t>(y + dy)) == foodColor;
  return found;
}

// A screen with more empty pixels than this has room to spare: at least one
// in kRoomyShare of its pixels.
constexpr std::int32_t kRoomyShare = 4;
std::int32_t RoomyFrom() { return (maxX + 1) * (maxY + 1) / kRoomyShare; }

}  // namespace

std::int16_t ReplenishCountAsRead(std::uint8_t liveBugs) {
  if (RandomInt(100) >= replenishRate) return 0;
  return CountOf(RealPower(kFactorPerBug, static_cast<std::int16_t>(replenishStandard - liveBugs)) *
                 static_cast<double>(replenishMultiplier));
}

void ReplenishBacteriaAsRead(std::int16_t count, std::int16_t lastColumn, std::int16_t lastRow) {
  for (int placed = 0; placed < count; ++placed) {
    // A full screen cannot take another bacterium; the rest of the call is dropped.
    if (EmptyPixelCount() == 0) return;
    // Counted as the fast form counts its attempts on a screen with room to spare.
    const bool roomy = EmptyPixelCount() > RoomyFrom();
    for (;;) {
      roomyAttempts += roomy;
      const auto x = static_cast<std::int16_t>(RandomInt(lastColumn + 1));
      const auto y = static_cast<std::int16_t>(RandomInt(lastRow + 1));
      bool candidate = GetPixel(x, y) == 0;
      const double r = RandomReal();
      if (r < kOutrightChance && candidate) candidate = TouchesFoodAsRead(x, y);
      if (candidate) {
        PutPixel(x, y, foodColor);
        break;
      }
    }
  }
}

// ReplenishCount's fast form: RealPower(1.1, n) for the exponents a tick can
// ask for, worked out once by the same loop (the same real operations in the
// same order, so the very same values): a world far from its standard no
// longer costs a hundred divisions per tick.
namespace {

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

}  // namespace

std::int16_t ReplenishAmount(std::uint8_t liveBugs) {
  return CountOf(Factor(static_cast<std::int16_t>(replenishStandard - liveBugs)) * static_cast<double>(replenishMultiplier));
}

std::int16_t ReplenishCount(std::uint8_t liveBugs) { return ReplenishesThisTick() ? ReplenishAmount(liveBugs) : 0; }

// ReplenishBacteria's fast form: on a screen with room to spare, the roomy
// placement kernel takes whole blocks of attempts; once the screen is
// crowded, the search kernel skips the attempts that land on taken pixels
// unread, and only an attempt on an empty spot asks its neighbours.
const std::uint64_t kNeighbourTestBelow = RealDrawsBelow(kOutrightChance);

namespace {

// A row of a square read as a word from its left cell, its three pixels in the
// low bytes. The page has room past its last cell for a word read at the last row.
std::uint32_t RowAt(const std::uint8_t* at) {
  std::uint32_t row;
  std::memcpy(&row, at, sizeof row);
  return row;
}

// A word per row of the square around the spot, away from the edges; the
// centre is the empty spot and never matches.
bool TouchesFood(std::int16_t x, std::int16_t y) {
  const PageView page = ActivePage();
  if (x <= 0 || y <= 0 || x >= page.width - 1 || y >= page.height - 1) return TouchesFoodAsRead(x, y);
  const auto* top = reinterpret_cast<const std::uint8_t*>(page.At(x - 1, y - 1));
  const std::uint32_t pattern = 0x01010101u * static_cast<std::uint8_t>(foodColor);
  std::uint32_t any = 0;
  for (int row = 0; row < 3; ++row, top += page.stride) {
    const std::uint32_t t = (RowAt(top) ^ pattern) | 0xFF000000u;
    any |= (t - 0x01010101u) & ~t & 0x80808080u;
  }
  return any != 0;
}

// The attempt's rule for an empty spot: taken outright when r >= 0.9,
// otherwise only where food touches it.
bool TakesEmptySpot(std::int16_t x, std::int16_t y, std::uint32_t realDraw) {
  return realDraw >= kNeighbourTestBelow || TouchesFood(x, y);
}

// The bands of the few empty spots are kept true as they fill.
void PlaceAt(std::int16_t x, std::int16_t y, SpotMap map) {
  PutPixel(x, y, foodColor);
  if (map == SpotMap::kFewSpotBands) EmptySpotFilled(x, y);
}

// Attempts until one places a bacterium on a screen with little room. While
// whole attempts are left in the generator's block they are scanned there for
// an empty spot (going by the map, which is true of the page), the draws of
// the attempts passed over skipped unread; an attempt that spans two blocks
// is made draw by draw.
void PlaceBacterium(SpotMap map) {
  const auto columns = static_cast<std::uint64_t>(maxX + 1), rows = static_cast<std::uint64_t>(maxY + 1);
  DrawCursor draws = TakeDraws();
  for (;;) {
    const int whole = static_cast<int>(draws.Left()) / 3;
    const std::uint32_t* block = DrawCursor::Words() + draws.position;
    const int k = FirstEmptyAttempt(block, whole, map);
    if (k < whole) {
      const std::uint32_t* attempt = block + 3 * k;
      draws.position += static_cast<std::uint32_t>(3 * k + 3);
      const auto x = static_cast<std::int16_t>((attempt[0] * columns) >> 32);
      const auto y = static_cast<std::int16_t>((attempt[1] * rows) >> 32);
      if (TakesEmptySpot(x, y, attempt[2])) {
        ReturnDraws(draws);
        return PlaceAt(x, y, map);
      }
      continue;
    }
    draws.position += static_cast<std::uint32_t>(3 * whole);
    const auto x = static_cast<std::int16_t>((DrawAt(draws) * columns) >> 32);
    const auto y = static_cast<std::int16_t>((DrawAt(draws) * rows) >> 32);
    if (TakesSpotAt(x, y, DrawAt(draws))) {
      ReturnDraws(draws);
      return PlaceAt(x, y, map);
    }
  }
}

}  // namespace

bool TakesSpotAt(std::int16_t x, std::int16_t y, std::uint32_t realDraw) {
  return GetPixel(x, y) == 0 && TakesEmptySpot(x, y, realDraw);
}

void ReplenishBacteria(std::int16_t count, std::int16_t lastColumn, std::int16_t lastRow) {
  if (lastColumn != maxX || lastRow != maxY) [[unlikely]] return ReplenishBacteriaAsRead(count, lastColumn, lastRow);
  if (count <= 0) return;
  // Each bacterium takes at least pixels / empty ones attempts: when the call
  // will take more than a quarter of the page's pixels in all, a map of the
  // empty squares costs less than reading the page for every attempt.
  SpotMap map = SpotMap::kNone;
  if (4 * static_cast<std::int32_t>(count) > EmptyPixelCount()) {
    MapEmptySquares();
    map = SpotMap::kEmptySquares;
  }
  std::int32_t placed = 0;
  while (placed < count) {
    // A full screen cannot take another bacterium; the rest of the call is dropped.
    const std::int32_t empty = EmptyPixelCount();
    if (empty == 0) break;
    // On a screen with room to spare, as many at once as leave it so.
    const std::int32_t roomFor = empty - RoomyFrom();
    if (roomFor > 0) {
      const std::int32_t n = std::min<std::int32_t>(count - placed, roomFor);
      kernels.placeOnRoomyScreen(n);
      placed += n;
    } else {
      // With few empty pixels left, the search looks for them by their bands.
      if (map != SpotMap::kFewSpotBands && empty <= kFewEmptySpots && MarkFewEmptySpots()) map = SpotMap::kFewSpotBands;
      PlaceBacterium(map);
      ++placed;
    }
  }
}
