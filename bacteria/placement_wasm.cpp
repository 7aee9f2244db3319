// The roomy screen's placement kernel at the wasm level: a spot's three rows
// in the lanes of one vector, compared with the food colour there and their
// matches gathered into a bit each.
#include <wasm_simd128.h>

#include "bacteria/placement_rows.h"
#include "core/kernels.h"

namespace kernel {
namespace {

struct WasmRows {
  v128_t pattern;
  explicit WasmRows(std::uint8_t food) : pattern(wasm_u8x16_splat(food)) {}
  // A bit for each of the nine pixels that matches.
  std::uint32_t Hold(const std::uint8_t* top, std::int32_t width) const {
    const v128_t rows = wasm_u32x4_make(RowAt(top), RowAt(top + width), RowAt(top + 2 * width), 0);
    return static_cast<std::uint32_t>(wasm_i8x16_bitmask(wasm_i8x16_eq(rows, pattern))) & 0x777u;
  }
};

}  // namespace
}  // namespace kernel

void kernel::PlaceOnRoomyScreenWasm(int n) { PlaceOnRoomyScreenBy<WasmRows>(n); }
