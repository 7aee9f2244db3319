// Placement on a screen with room to spare, written once for both of its
// kernels (bacteria/placement_*.cpp), which differ only in how they read the
// three rows around a spot. Included only by those kernel files.
#pragma once

#include <cstdint>
#include <cstring>

#include "bacteria/placement.h"
#include "core/globals.h"
#include "core/random.h"
#include "platform/page_view.h"

namespace kernel {
namespace {

// A row of a square read as a word from its left cell, its three pixels in the
// low bytes. The page has room past its last cell for a word read at the last row.
std::uint32_t RowAt(const std::uint8_t* at) {
  std::uint32_t row;
  std::memcpy(&row, at, sizeof row);
  return row;
}

// Places n bacteria on a screen with room to spare, attempt after attempt
// straight from the generator's block: the same attempts, draws and pixels
// as ReplenishBacteriaAsRead. Away from the edges an attempt reads its spot
// and the rows around it (Rows(food).Hold: whether any of them holds food),
// and paints the spot whether it takes it or not (with the colour it has when
// not), so that no branch waits on a pixel and the reads of many attempts
// overlap. The page's count of empty pixels is brought up to date once, at the end.
template <typename Rows>
void PlaceOnRoomyScreenBy(int n) {
  const PageView page = ActivePage();
  const auto columns = static_cast<std::uint64_t>(maxX + 1), rows = static_cast<std::uint64_t>(maxY + 1);
  const auto w = static_cast<std::int32_t>(page.stride);
  const auto insideColumns = static_cast<std::uint32_t>(page.width - 2), insideRows = static_cast<std::uint32_t>(page.height - 2);
  auto* cells = reinterpret_cast<std::uint8_t*>(page.cells);
  const auto food = static_cast<std::uint8_t>(foodColor);
  const Rows foodIn(food);
  const std::uint64_t outrightFrom = kNeighbourTestBelow;
  DrawCursor draws = TakeDraws();
  int placed = 0;
  std::int64_t attempts = 0;
  while (placed < n) {
    const int whole = static_cast<int>(draws.Left()) / 3;
    const std::uint32_t* block = DrawCursor::Words() + draws.position;
    int k = 0;
    for (; k < whole && placed < n; ++k) {
      const std::uint32_t* attempt = block + 3 * k;
      const auto x = static_cast<std::int32_t>((attempt[0] * columns) >> 32);
      const auto y = static_cast<std::int32_t>((attempt[1] * rows) >> 32);
      std::uint8_t* spot = cells + y * w + x;
      std::uint32_t takes;  // 0 or 1
      if (static_cast<std::uint32_t>(x - 1) < insideColumns && static_cast<std::uint32_t>(y - 1) < insideRows) [[likely]] {
        // In integers, not truth values, so that the compiler makes no branch of them.
        const std::uint32_t near = foodIn.Hold(spot - w - 1, w);
        const auto outright = static_cast<std::uint32_t>(attempt[2] >= outrightFrom);
        takes = static_cast<std::uint32_t>(*spot == 0) & (outright | static_cast<std::uint32_t>(near != 0));
      } else {
        takes = TakesSpotAt(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), attempt[2]);
      }
      // An empty spot that takes becomes food; any other keeps its colour.
      *spot = static_cast<std::uint8_t>(*spot | (food & (0u - takes)));
      placed += static_cast<int>(takes);
    }
    draws.position += static_cast<std::uint32_t>(3 * k);
    attempts += k;
    if (placed == n) break;
    // The attempt that spans two blocks, draw by draw.
    const auto x = static_cast<std::int16_t>((DrawAt(draws) * columns) >> 32);
    const auto y = static_cast<std::int16_t>((DrawAt(draws) * rows) >> 32);
    ++attempts;
    if (TakesSpotAt(x, y, DrawAt(draws))) {
      cells[y * w + x] = food;
      ++placed;
    }
  }
  ReturnDraws(draws);
  roomyAttempts += attempts;
  *page.empty -= static_cast<std::uint32_t>(placed);
}

}  // namespace
}  // namespace kernel
