// A bug's 3x3 square in one WebAssembly SIMD vector, as the square's lanes
// lay it (population/square_lanes.h): its rows loaded into their lanes and
// stored from them, and its cells counted by a bit for each lane and a
// popcount, which the web edition has and SSE2 lacks. Only kernel files of the
// wasm level include this; everything in it is local to each of them.
#pragma once

#include <wasm_simd128.h>

#include <cstddef>
#include <cstdint>

#include "platform/page_view.h"
#include "population/square_lanes.h"

namespace kernel {
namespace {
namespace square_cells {

// The bits of the lanes that lanes has nonzero, as a bitmask gives them.
constexpr std::uint32_t BitsOf(const Lanes& lanes) {
  std::uint32_t bits = 0;
  for (std::size_t i = 0; i < lanes.size(); ++i) bits |= (lanes[i] != 0 ? 1u : 0u) << i;
  return bits;
}

inline v128_t LoadLanes(const Lanes& lanes) { return wasm_v128_load(lanes.data()); }

// The square's three row words, cells and pixels beside them, each straight into its lane.
inline v128_t Read(const surface::Pixel* square, std::ptrdiff_t width) {
  const v128_t top = wasm_v128_load32_zero(square);
  const v128_t two = wasm_v128_load32_lane(square + width, top, 1);
  return wasm_v128_load32_lane(square + 2 * width - 1, two, 2);
}
// The three row words written back, each straight from its lane.
inline void Store(surface::Pixel* square, std::ptrdiff_t width, v128_t words) {
  wasm_v128_store32_lane(square, words, 0);
  wasm_v128_store32_lane(square + width, words, 1);
  wasm_v128_store32_lane(square + 2 * width - 1, words, 2);
}

// A bit for each of the nine cells that is `colour` in every lane of colours.
inline std::uint32_t CellsOf(v128_t words, v128_t colours) {
  return static_cast<std::uint32_t>(wasm_i8x16_bitmask(wasm_i8x16_eq(words, colours))) & kCellBits;
}
inline std::uint32_t ZeroCells(v128_t words) { return CellsOf(words, wasm_i64x2_const(0, 0)); }

// How many of the nine cells are 0.
inline int EmptyCells(v128_t words) { return __builtin_popcount(ZeroCells(words)); }
// The cells of colour 0 in a bug's old square and in its new one as the
// erase leaves it (0 where the two overlap), in one count.
inline int EmptyInBoth(v128_t left, v128_t under) { return __builtin_popcount(ZeroCells(left) | ZeroCells(under) << 16); }
// The cells of the food colour in the new square as the erase leaves it (foods: it in every lane).
inline int FoodCells(v128_t under, v128_t foods) { return __builtin_popcount(CellsOf(under, foods)); }

// The words as the erase of the square that a square moved by (dx, dy) left
// leaves its cells: 0 where the two overlap.
inline v128_t AfterErase(v128_t words, std::int32_t dx, std::int32_t dy) {
  if (static_cast<std::uint32_t>(dx + 2) > 4 || static_cast<std::uint32_t>(dy + 2) > 4) return words;
  return wasm_v128_and(words, LoadLanes(kOutsideLeft[static_cast<std::size_t>(dy + 2)][static_cast<std::size_t>(dx + 2)]));
}

}  // namespace square_cells
}  // namespace
}  // namespace kernel
