// A bug's 3x3 square read at once into one SSE2 vector and counted there: the
// bug step kernel's vector form of reading the squares it erases and feeds
// on. Only kernel files of the sse2 level include this; everything in it is
// local to each of them.
#pragma once

#include <emmintrin.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/page_view.h"
#include "population/square_lanes.h"

namespace kernel {
namespace {
namespace square_cells {

inline __m128i LoadLanes(const Lanes& lanes) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(lanes.data())); }
inline __m128i Row(const surface::Pixel* at) {
  std::int32_t word;
  std::memcpy(&word, at, sizeof word);
  return _mm_cvtsi32_si128(word);
}
// The square's three row words, cells and pixels beside them.
// (Written back a word to a row, the paint lost: a bug's next reads then
// waited on the wider stores.)
inline __m128i Read(const surface::Pixel* square, std::ptrdiff_t width) {
  const __m128i top = _mm_unpacklo_epi32(Row(square), Row(square + width));
  return _mm_unpacklo_epi64(top, Row(square + 2 * width - 1));
}
// The words as the erase of the square that a square moved by (dx, dy) left
// leaves its cells: 0 where the two overlap.
inline __m128i AfterErase(__m128i words, std::int32_t dx, std::int32_t dy) {
  if (static_cast<std::uint32_t>(dx + 2) > 4 || static_cast<std::uint32_t>(dy + 2) > 4) return words;
  return _mm_and_si128(words, LoadLanes(kOutsideLeft[static_cast<std::size_t>(dy + 2)][static_cast<std::size_t>(dx + 2)]));
}
inline std::int32_t SumLanes(__m128i bytes) {
  const __m128i sums = _mm_sad_epu8(bytes, _mm_setzero_si128());
  return _mm_cvtsi128_si32(sums) + _mm_extract_epi16(sums, 4);
}
// How many of the nine cells are 0.
inline std::int32_t EmptyCells(__m128i words) {
  return SumLanes(_mm_and_si128(_mm_cmpeq_epi8(words, _mm_setzero_si128()), LoadLanes(kOnes)));
}
// For a bug's old square and its new one as the erase leaves it: the cells of
// colour 0 in both (low five bits) and the cells of the colour food in the new
// one (times 32), in one sum.
// foods: the food colour in every lane.
inline std::int32_t EmptyAndFood(__m128i left, __m128i under, __m128i foods) {
  const __m128i zero = _mm_setzero_si128(), ones = LoadLanes(kOnes);
  const __m128i empty = _mm_add_epi8(_mm_and_si128(_mm_cmpeq_epi8(left, zero), ones),
                                     _mm_and_si128(_mm_cmpeq_epi8(under, zero), ones));
  const __m128i isFood = _mm_and_si128(_mm_cmpeq_epi8(under, foods), LoadLanes(kThirtyTwos));
  return SumLanes(_mm_add_epi8(empty, isFood));
}

}  // namespace square_cells
}  // namespace
}  // namespace kernel
