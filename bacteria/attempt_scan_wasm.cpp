// The empty-spot search kernel at the wasm level: by the bands of a few empty
// spots, sixteen attempts at a time in WebAssembly's SIMD, each attempt's
// band a byte (its draw's top eight bits) looked up in the 256 marks by byte
// swizzles; over the page or its map of empty squares as at the plain level,
// since WebAssembly has no gather.
#include <wasm_simd128.h>

#include "bacteria/attempt_scan_local.h"
#include "core/kernels.h"
#include "core/random.h"

namespace kernel {
namespace {

constexpr int kAttempts = 16;  // a vector of band bytes
static_assert(3 * kAttempts - 3 <= random_source::kOutputSlack, "a last vector's draws lie in the block's slack");

// The top bytes of sixteen draws, in order.
v128_t TopBytes(const std::uint32_t* at) {
  const v128_t a = wasm_u32x4_shr(wasm_v128_load(at), 24), b = wasm_u32x4_shr(wasm_v128_load(at + 4), 24);
  const v128_t c = wasm_u32x4_shr(wasm_v128_load(at + 8), 24), d = wasm_u32x4_shr(wasm_v128_load(at + 12), 24);
  return wasm_u8x16_narrow_i16x8(wasm_u16x8_narrow_i32x4(a, b), wasm_u16x8_narrow_i32x4(c, d));
}

// 256 marks, a bit each, as 32 bytes in two vectors, and each lane's band
// looked up in them: nonzero where it is marked. The marks are the search's
// 8-bit bands (attempt_scan_local.h): band b's bit in word b mod 8, at bit
// 31 - b / 8, so at byte 4 (b mod 8) + 3 - b / 64 of the 32, bit 7 - (b / 8)
// mod 8. A swizzle gives 0 for an index past its 16 bytes, so each half
// answers only for its own bands.
struct Marks {
  v128_t low, high;
  explicit Marks(const std::uint32_t marks[8]) : low(wasm_v128_load(marks)), high(wasm_v128_load(marks + 4)) {}
  v128_t Of(v128_t bands) const {
    const v128_t word = wasm_i8x16_shl(wasm_v128_and(bands, wasm_u8x16_splat(7)), 2);
    const v128_t byte = wasm_i8x16_sub(wasm_i8x16_add(word, wasm_u8x16_splat(3)), wasm_u8x16_shr(bands, 6));
    const v128_t bits = wasm_v128_or(wasm_i8x16_swizzle(low, byte),
                                     wasm_i8x16_swizzle(high, wasm_v128_xor(byte, wasm_u8x16_splat(16))));
    const v128_t bit = wasm_i8x16_swizzle(wasm_u8x16_make(128, 64, 32, 16, 8, 4, 2, 1, 0, 0, 0, 0, 0, 0, 0, 0),
                                          wasm_v128_and(wasm_u8x16_shr(bands, 3), wasm_u8x16_splat(7)));
    return wasm_v128_and(bits, bit);
  }
};

// A bit for each of sixteen attempts from draws `at` whose column and row
// bands both reach an empty spot. Of 48 draws, attempt i's column draw is
// 3i and its row draw 3i + 1: two shuffles gather each kind from their bytes.
unsigned InBands(const std::uint32_t* at, const Marks& columns, const Marks& rows) {
  const v128_t t0 = TopBytes(at), t1 = TopBytes(at + 16), t2 = TopBytes(at + 32);
  const v128_t column = wasm_i8x16_shuffle(
      wasm_i8x16_shuffle(t0, t1, 0, 3, 6, 9, 12, 15, 18, 21, 24, 27, 30, 0, 0, 0, 0, 0), t2, 0, 1, 2, 3, 4, 5, 6,
      7, 8, 9, 10, 17, 20, 23, 26, 29);
  const v128_t row = wasm_i8x16_shuffle(
      wasm_i8x16_shuffle(t0, t1, 1, 4, 7, 10, 13, 16, 19, 22, 25, 28, 31, 0, 0, 0, 0, 0), t2, 0, 1, 2, 3, 4, 5, 6,
      7, 8, 9, 10, 18, 21, 24, 27, 30);
  const v128_t zero = wasm_i64x2_const(0, 0);
  const v128_t missed = wasm_v128_or(wasm_i8x16_eq(columns.Of(column), zero), wasm_i8x16_eq(rows.Of(row), zero));
  return ~static_cast<unsigned>(wasm_i8x16_bitmask(missed)) & 0xFFFFu;
}

// The first attempt from..attempts-1 whose spot is empty, or attempts. The
// last vector may reach past the attempts into the block's slack
// (random_source::kOutputSlack): what it finds there is dropped.
int FirstEmptyInBands(const std::uint32_t* draws, int from, int attempts, const PageView& page) {
  const std::uint64_t columns = ColumnsOf(page), rows = RowsOf(page);
  const Marks columnMarks(attempt_scan::columnBits8), rowMarks(attempt_scan::rowBits8);
  for (int k = from; k < attempts; k += kAttempts) {
    unsigned marked = InBands(draws + 3 * k, columnMarks, rowMarks);
    if (attempts - k < kAttempts) marked &= (1u << (attempts - k)) - 1;
    for (; marked != 0; marked &= marked - 1) {
      const int i = __builtin_ctz(marked);
      if (IsEmpty(page, SpotOf(draws + 3 * (k + i), columns, rows))) return k + i;
    }
  }
  return attempts;
}

}  // namespace
}  // namespace kernel

int kernel::FirstEmptyAttemptWasm(const std::uint32_t* draws, int from, int attempts, SpotMap map) {
  if (map != SpotMap::kFewSpotBands) return FirstEmptyAttemptPlain(draws, from, attempts, map);
  return FirstEmptyInBands(draws, from, attempts, ActivePage());
}
