// The empty-spot search of ReplenishBacteria, plain and eight attempts at a
// time with AVX2; both give the same answer for the same draws.
#include "bacteria/attempt_scan.h"

#include "control/cpu.h"
#include "platform/framebuffer.h"
#if VANTREL_X86
#include <immintrin.h>
#endif

namespace {

// The spot's cell: RandomInt's scaling of the column and the row draw.
std::int32_t Cell(const std::uint32_t* attempt, std::uint64_t columns, std::uint64_t rows) {
  const auto x = static_cast<std::int32_t>((attempt[0] * columns) >> 32);
  const auto y = static_cast<std::int32_t>((attempt[1] * rows) >> 32);
  return y * surface::width + x;
}

int FirstEmptyPlain(const std::uint32_t* draws, int from, int attempts, std::uint64_t columns, std::uint64_t rows) {
  const auto* page = reinterpret_cast<const std::uint8_t*>(surface::activePixels);
  for (int k = from; k < attempts; ++k)
    if (page[Cell(draws + 3 * k, columns, rows)] == 0) return k;
  return attempts;
}

#if VANTREL_X86
#define VANTREL_AVX2 __attribute__((target("avx2")))

// The high halves of eight 32 x 32-bit products, as RandomInt scales a draw.
VANTREL_AVX2 __m256i Scaled(__m256i draws, __m256i n) {
  const __m256i even = _mm256_srli_epi64(_mm256_mul_epu32(draws, n), 32);
  const __m256i odd = _mm256_mul_epu32(_mm256_srli_epi64(draws, 32), n);
  return _mm256_blend_epi32(even, odd, 0xAA);
}

// Eight attempts' column and row draws, out of their 24 draws in three vectors:
// the lanes of each kind sit apart in the three, so two blends and one
// permutation gather them in order.
template <int kFromA, int kFromB>
VANTREL_AVX2 __m256i Every3rd(__m256i a, __m256i b, __m256i c, __m256i order) {
  return _mm256_permutevar8x32_epi32(_mm256_blend_epi32(_mm256_blend_epi32(c, b, kFromB), a, kFromA), order);
}

VANTREL_AVX2 int FirstEmptyAvx2(const std::uint32_t* draws, int attempts, std::uint64_t columns, std::uint64_t rows) {
  const auto* page = reinterpret_cast<const int*>(surface::activePixels);
  const __m256i n = _mm256_set1_epi64x(static_cast<long long>(columns)), m = _mm256_set1_epi64x(static_cast<long long>(rows));
  const __m256i width = _mm256_set1_epi32(surface::width), low = _mm256_set1_epi32(0xFF);
  // Attempt i's column draw is draw 3i: lanes 0, 3, 6 of the first vector, 1, 4, 7
  // of the second, 2, 5 of the third; its row draw the next lane along.
  const __m256i columnOrder = _mm256_setr_epi32(0, 3, 6, 1, 4, 7, 2, 5);
  const __m256i rowOrder = _mm256_setr_epi32(1, 4, 7, 2, 5, 0, 3, 6);
  int k = 0;
  for (; k + 8 <= attempts; k += 8) {
    const auto* at = reinterpret_cast<const __m256i*>(draws + 3 * k);
    const __m256i a = _mm256_loadu_si256(at), b = _mm256_loadu_si256(at + 1), c = _mm256_loadu_si256(at + 2);
    const __m256i x = Scaled(Every3rd<0x49, 0x92>(a, b, c, columnOrder), n);
    const __m256i y = Scaled(Every3rd<0x92, 0x24>(a, b, c, rowOrder), m);
    const __m256i cell = _mm256_add_epi32(_mm256_mullo_epi32(y, width), x);
    // Four bytes from each cell on (the page has room past its end); the low one is the pixel.
    const __m256i pixels = _mm256_and_si256(_mm256_i32gather_epi32(page, cell, 1), low);
    const int empty = _mm256_movemask_ps(_mm256_castsi256_ps(_mm256_cmpeq_epi32(pixels, _mm256_setzero_si256())));
    if (empty != 0) return k + __builtin_ctz(static_cast<unsigned>(empty));
  }
  return FirstEmptyPlain(draws, k, attempts, columns, rows);
}
#endif  // VANTREL_X86

}  // namespace

int FirstEmptyAttempt(const std::uint32_t* draws, int attempts, std::int16_t lastColumn, std::int16_t lastRow) {
  const auto columns = static_cast<std::uint64_t>(lastColumn + 1), rows = static_cast<std::uint64_t>(lastRow + 1);
#if VANTREL_X86
  if (UseAvx2()) return FirstEmptyAvx2(draws, attempts, columns, rows);
#endif
  return FirstEmptyPlain(draws, 0, attempts, columns, rows);
}
