// Where a bug's 3x3 square and the pixels beside its rows lie in the lanes
// of one 16-byte vector, and the masks of those lanes, for the vector forms of
// the bug step (population/square_cells_*.h). Plain constants: everything in
// it is local to each kernel file that includes it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "population/movement.h"

namespace kernel {
namespace {
namespace square_cells {

// Each row is one 4-byte word: the top two from the square's left edge (its
// cells in lanes 0-2 and 4-6, the pixel after it in lanes 3 and 7), the bottom
// one from the pixel before it (lane 8, its cells in lanes 9-11), so that no
// word passes the page's last pixel. Lanes 12-15 are unused.
constexpr int kRowStart[3] = {0, 0, -1};

using Lanes = std::array<std::uint8_t, 16>;
// `cell` in the lanes of the nine cells, 0 in the others and in every cell
// that lies in the square that a square moved by (dx, dy) left.
constexpr Lanes LanesOf(std::uint8_t cell, int dx = 99, int dy = 99) {
  Lanes lanes{};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) {
      const bool left = c + dx >= 0 && c + dx <= 2 && r + dy >= 0 && r + dy <= 2;
      lanes[static_cast<std::size_t>(4 * r + c - kRowStart[r])] = left ? 0 : cell;
    }
  return lanes;
}
inline constexpr Lanes kOnes = LanesOf(1), kThirtyTwos = LanesOf(32);
// kOutsideLeft[dy + 2][dx + 2]: 0xFF in the lanes of the cells of a square
// moved by (dx, dy) that lie outside the square it left.
inline constexpr auto kOutsideLeft = [] {
  std::array<std::array<Lanes, 5>, 5> masks{};
  for (int dy = -2; dy <= 2; ++dy)
    for (int dx = -2; dx <= 2; ++dx) masks[dy + 2][dx + 2] = LanesOf(0xFF, dx, dy);
  return masks;
}();

// kOutsideLeft for a step along each heading (movement::kSteps).
inline constexpr auto kOutsideLeftByHeading = [] {
  std::array<Lanes, 6> masks{};
  for (std::size_t h = 0; h < 6; ++h)
    masks[h] = kOutsideLeft[static_cast<std::size_t>(movement::kSteps[h].dy + 2)][static_cast<std::size_t>(movement::kSteps[h].dx + 2)];
  return masks;
}();

// 0xFF in the lanes of the pixels beside the square in its row words.
inline constexpr Lanes kBeside = [] {
  Lanes lanes{};
  lanes[3] = lanes[7] = lanes[8] = 0xFF;
  return lanes;
}();
// kBeside less the pixels that lie in the square a step along each heading left.
inline constexpr auto kBesideOutsideByHeading = [] {
  std::array<Lanes, 6> masks{};
  // The pixel beside each row: its column and row relative to the square's left top cell.
  constexpr int column[3] = {3, 3, -1};
  for (std::size_t h = 0; h < 6; ++h) {
    const int dx = movement::kSteps[h].dx, dy = movement::kSteps[h].dy;
    for (int r = 0; r < 3; ++r) {
      // Where it lies in the old square's frame.
      const int c = column[r] + dx, rr = r + dy;
      const bool inOld = c >= 0 && c <= 2 && rr >= 0 && rr <= 2;
      masks[h][static_cast<std::size_t>(r == 2 ? 8 : 4 * r + 3)] = inOld ? 0 : 0xFF;
    }
  }
  return masks;
}();

// The nine cells' lanes as the bits of a byte mask (_mm_movemask_epi8).
inline constexpr unsigned kCellBits = [] {
  unsigned bits = 0;
  for (std::size_t lane = 0; lane < 16; ++lane) bits |= LanesOf(1)[lane] != 0 ? 1u << lane : 0u;
  return bits;
}();

}  // namespace square_cells
}  // namespace
}  // namespace kernel
