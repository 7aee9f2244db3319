// The empty-spot search of ReplenishBacteria, plain and eight attempts at a
// time with AVX2, over the page or over the map of its empty squares; every
// way gives the same answer for the same draws.
#include "bacteria/attempt_scan.h"

#include <cstring>

#include "core/cpu.h"
#include "core/globals.h"
#include "platform/framebuffer.h"
#if VANTREL_X86
#include <immintrin.h>
#endif

namespace {


bool mapped = false;  // emptySquares describes the active page

// While the empty spots are few: the bands of 2^columnShift columns and of
// 2^rowShift rows that hold one (a bit each, 256 bands at most, so that each
// set fits one vector), and how many spots each band holds.
bool banded = false;
int columnShift = 0, rowShift = 0;
alignas(32) std::uint32_t columnBands[8], rowBands[8];
std::uint16_t columnBandSpots[256], rowBandSpots[256];

// The spot's cell: RandomInt's scaling of the column and the row draw.
struct Spot {
  std::int32_t x, y;
};
Spot SpotOf(const std::uint32_t* attempt, std::uint64_t columns, std::uint64_t rows) {
  return {static_cast<std::int32_t>((attempt[0] * columns) >> 32), static_cast<std::int32_t>((attempt[1] * rows) >> 32)};
}

std::int32_t SquareIndex(Spot s) { return (s.y >> 1) * kEmptySquaresPerRow + (s.x >> 1); }

bool MayBeEmpty(Spot s) {
  const std::int32_t i = SquareIndex(s);
  return (emptySquares[i >> 5] >> (i & 31)) & 1u;
}

bool IsEmpty(Spot s) {
  return surface::activePixels[s.y * surface::width + s.x] == surface::Pixel{0};
}

bool Marked(const std::uint32_t bands[8], std::int32_t band) { return (bands[band >> 5] >> (band & 31)) & 1u; }

bool InMarkedBands(Spot s) { return Marked(columnBands, s.x >> columnShift) && Marked(rowBands, s.y >> rowShift); }

int FirstEmptyPlain(const std::uint32_t* draws, int from, int attempts, std::uint64_t columns, std::uint64_t rows) {
  for (int k = from; k < attempts; ++k) {
    const Spot s = SpotOf(draws + 3 * k, columns, rows);
    if (banded ? InMarkedBands(s) && IsEmpty(s) : (!mapped || MayBeEmpty(s)) && IsEmpty(s)) return k;
  }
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

// Eight attempts' column or row draws out of their 24 draws in three vectors:
// the lanes of one kind sit apart in the three, so two blends and a
// permutation gather them in order.
template <int kFromA, int kFromB>
VANTREL_AVX2 __m256i Every3rd(__m256i a, __m256i b, __m256i c, __m256i order) {
  return _mm256_permutevar8x32_epi32(_mm256_blend_epi32(_mm256_blend_epi32(c, b, kFromB), a, kFromA), order);
}

// Which of eight spots are empty on the page (bit i for spot i); the page has
// room past its end for a word read at its last cell.
VANTREL_AVX2 int EmptyOnPage(__m256i x, __m256i y) {
  const __m256i cell = _mm256_add_epi32(_mm256_mullo_epi32(y, _mm256_set1_epi32(surface::width)), x);
  const __m256i pixels = _mm256_and_si256(
      _mm256_i32gather_epi32(reinterpret_cast<const int*>(surface::activePixels), cell, 1), _mm256_set1_epi32(0xFF));
  return _mm256_movemask_ps(_mm256_castsi256_ps(_mm256_cmpeq_epi32(pixels, _mm256_setzero_si256())));
}

// Which of eight spots lie in squares the map marks as holding an empty pixel.
VANTREL_AVX2 int MarkedOnMap(__m256i x, __m256i y) {
  const __m256i square = _mm256_add_epi32(_mm256_mullo_epi32(_mm256_srli_epi32(y, 1), _mm256_set1_epi32(kEmptySquaresPerRow)),
                                          _mm256_srli_epi32(x, 1));
  const __m256i words = _mm256_i32gather_epi32(reinterpret_cast<const int*>(emptySquares), _mm256_srli_epi32(square, 5), 4);
  const __m256i bits = _mm256_srlv_epi32(words, _mm256_and_si256(square, _mm256_set1_epi32(31)));
  return _mm256_movemask_ps(_mm256_castsi256_ps(_mm256_slli_epi32(bits, 31)));
}

// Which of eight spots lie in a marked band of columns and a marked band of rows.
VANTREL_AVX2 int InMarkedBands(__m256i x, __m256i y, __m256i columnMarks, __m256i rowMarks) {
  const __m256i column = _mm256_srl_epi32(x, _mm_cvtsi32_si128(columnShift));
  const __m256i row = _mm256_srl_epi32(y, _mm_cvtsi32_si128(rowShift));
  const __m256i low5 = _mm256_set1_epi32(31);
  const __m256i columnBit = _mm256_srlv_epi32(_mm256_permutevar8x32_epi32(columnMarks, _mm256_srli_epi32(column, 5)),
                                              _mm256_and_si256(column, low5));
  const __m256i rowBit = _mm256_srlv_epi32(_mm256_permutevar8x32_epi32(rowMarks, _mm256_srli_epi32(row, 5)),
                                           _mm256_and_si256(row, low5));
  return _mm256_movemask_ps(_mm256_castsi256_ps(_mm256_slli_epi32(_mm256_and_si256(columnBit, rowBit), 31)));
}

VANTREL_AVX2 int FirstEmptyAvx2(const std::uint32_t* draws, int from, int attempts, std::uint64_t columns, std::uint64_t rows) {
  const __m256i n = _mm256_set1_epi64x(static_cast<long long>(columns)), m = _mm256_set1_epi64x(static_cast<long long>(rows));
  // Attempt i's column draw is draw 3i: lanes 0, 3, 6 of the first vector, 1, 4, 7
  // of the second, 2, 5 of the third; its row draw is the next lane along.
  const __m256i columnOrder = _mm256_setr_epi32(0, 3, 6, 1, 4, 7, 2, 5);
  const __m256i rowOrder = _mm256_setr_epi32(1, 4, 7, 2, 5, 0, 3, 6);
  const __m256i columnMarks = _mm256_load_si256(reinterpret_cast<const __m256i*>(columnBands));
  const __m256i rowMarks = _mm256_load_si256(reinterpret_cast<const __m256i*>(rowBands));
  int k = from;
  for (; k + 8 <= attempts; k += 8) {
    const auto* at = reinterpret_cast<const __m256i*>(draws + 3 * k);
    const __m256i a = _mm256_loadu_si256(at), b = _mm256_loadu_si256(at + 1), c = _mm256_loadu_si256(at + 2);
    const __m256i x = Scaled(Every3rd<0x49, 0x92>(a, b, c, columnOrder), n);
    const __m256i y = Scaled(Every3rd<0x92, 0x24>(a, b, c, rowOrder), m);
    if (banded || mapped) {
      // The page is read only for the rare spots in marked bands or squares.
      for (int marked = banded ? InMarkedBands(x, y, columnMarks, rowMarks) : MarkedOnMap(x, y); marked != 0;
           marked &= marked - 1) {
        const int i = __builtin_ctz(static_cast<unsigned>(marked));
        if (IsEmpty(SpotOf(draws + 3 * (k + i), columns, rows))) return k + i;
      }
    } else if (const int empty = EmptyOnPage(x, y); empty != 0) {
      return k + __builtin_ctz(static_cast<unsigned>(empty));
    }
  }
  return FirstEmptyPlain(draws, k, attempts, columns, rows);
}
#define VANTREL_AVX512 __attribute__((target("avx512f,avx2")))

// The high halves of sixteen 32 x 32-bit products, as RandomInt scales a draw.
VANTREL_AVX512 __m512i Scaled16(__m512i draws, __m512i n) {
  const __m512i even = _mm512_srli_epi64(_mm512_mul_epu32(draws, n), 32);
  const __m512i odd = _mm512_mul_epu32(_mm512_srli_epi64(draws, 32), n);
  return _mm512_mask_blend_epi32(0xAAAA, even, odd);
}

// Which of sixteen spots lie in a marked band of columns and a marked band of rows.
VANTREL_AVX512 unsigned InMarkedBands16(__m512i x, __m512i y) {
  const __m512i columnMarks = _mm512_broadcast_i64x4(_mm256_load_si256(reinterpret_cast<const __m256i*>(columnBands)));
  const __m512i rowMarks = _mm512_broadcast_i64x4(_mm256_load_si256(reinterpret_cast<const __m256i*>(rowBands)));
  const __m512i column = _mm512_srl_epi32(x, _mm_cvtsi32_si128(columnShift));
  const __m512i row = _mm512_srl_epi32(y, _mm_cvtsi32_si128(rowShift));
  const __m512i low5 = _mm512_set1_epi32(31);
  const __m512i columnBit = _mm512_srlv_epi32(_mm512_permutexvar_epi32(_mm512_srli_epi32(column, 5), columnMarks),
                                              _mm512_and_si512(column, low5));
  const __m512i rowBit =
      _mm512_srlv_epi32(_mm512_permutexvar_epi32(_mm512_srli_epi32(row, 5), rowMarks), _mm512_and_si512(row, low5));
  return _mm512_test_epi32_mask(_mm512_and_si512(columnBit, rowBit), _mm512_set1_epi32(1));
}

// The banded search sixteen attempts at a time. Of the 48 draws in three
// vectors, attempt i's column draw is draw 3i and its row draw 3i + 1; two
// two-source permutations gather each kind in order.
VANTREL_AVX512 int FirstEmptyBandedAvx512(const std::uint32_t* draws, int attempts, std::uint64_t columns,
                                          std::uint64_t rows) {
  const __m512i n = _mm512_set1_epi64(static_cast<long long>(columns)), m = _mm512_set1_epi64(static_cast<long long>(rows));
  // Lanes 16 and up of a permutation's index name the second source.
  const __m512i columnsOfAB = _mm512_setr_epi32(0, 3, 6, 9, 12, 15, 18, 21, 24, 27, 30, 0, 0, 0, 0, 0);
  const __m512i columnsThenC = _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 17, 20, 23, 26, 29);
  const __m512i rowsOfAB = _mm512_setr_epi32(1, 4, 7, 10, 13, 16, 19, 22, 25, 28, 31, 0, 0, 0, 0, 0);
  const __m512i rowsThenC = _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 18, 21, 24, 27, 30);
  int k = 0;
  for (; k + 16 <= attempts; k += 16) {
    const std::uint32_t* at = draws + 3 * k;
    const __m512i a = _mm512_loadu_si512(at), b = _mm512_loadu_si512(at + 16), c = _mm512_loadu_si512(at + 32);
    const __m512i x = Scaled16(_mm512_permutex2var_epi32(_mm512_permutex2var_epi32(a, columnsOfAB, b), columnsThenC, c), n);
    const __m512i y = Scaled16(_mm512_permutex2var_epi32(_mm512_permutex2var_epi32(a, rowsOfAB, b), rowsThenC, c), m);
    for (unsigned marked = InMarkedBands16(x, y); marked != 0; marked &= marked - 1) {
      const int i = __builtin_ctz(marked);
      if (IsEmpty(SpotOf(draws + 3 * (k + i), columns, rows))) return k + i;
    }
  }
  return FirstEmptyAvx2(draws, k, attempts, columns, rows);
}
#endif  // VANTREL_X86

// 1 in bit 7 of each byte of the word that is 0, exactly.
std::uint64_t ZeroBytes(std::uint64_t v) {
  constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full;
  return ~(((v & kLow7) + kLow7) | v) & ~kLow7;
}

}  // namespace

void MapEmptySquares() {
  const auto* page = reinterpret_cast<const std::uint8_t*>(surface::activePixels);
  const std::int32_t width = surface::width, height = surface::height;
  std::memset(emptySquares, 0, sizeof emptySquares);
  for (std::int32_t y = 0; y < height; y += 2) {
    const std::uint8_t* top = page + y * width;
    const std::uint8_t* bottom = y + 1 < height ? top + width : top;
    std::int32_t square = (y >> 1) * kEmptySquaresPerRow;
    // Eight columns of both rows at a time, four squares: the bit 7 of each
    // byte pair folded into one, then the four gathered by one multiplication.
    for (std::int32_t x = 0; x < width; x += 8, square += 4) {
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

namespace {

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

bool MarkFewEmptySpots() {
  const auto* page = reinterpret_cast<const std::uint8_t*>(surface::activePixels);
  const std::int32_t width = surface::width, cells = width * surface::height;
  columnShift = BandShift(width);
  rowShift = BandShift(surface::height);
  std::memset(columnBands, 0, sizeof columnBands);
  std::memset(rowBands, 0, sizeof rowBands);
  std::memset(columnBandSpots, 0, sizeof columnBandSpots);
  std::memset(rowBandSpots, 0, sizeof rowBandSpots);
  int found = 0;
  // Eight cells at a time; the page has room past its last cell for a word,
  // whose cells beyond the screen are not counted.
  for (std::int32_t at = 0; at < cells; at += 8) {
    std::uint64_t word;
    std::memcpy(&word, page + at, sizeof word);
    for (std::uint64_t zero = ZeroBytes(word); zero != 0; zero &= zero - 1) {
      const std::int32_t cell = at + __builtin_ctzll(zero) / 8;
      if (cell >= cells) break;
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
  const auto columns = static_cast<std::uint64_t>(lastColumn + 1), rows = static_cast<std::uint64_t>(lastRow + 1);
#if VANTREL_X86
  if (banded && UseAvx512()) return FirstEmptyBandedAvx512(draws, attempts, columns, rows);
  if (UseAvx2()) return FirstEmptyAvx2(draws, 0, attempts, columns, rows);
#endif
  return FirstEmptyPlain(draws, 0, attempts, columns, rows);
}
