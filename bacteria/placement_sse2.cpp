// The roomy screen's placement kernel at the sse2 level: a spot's three rows
// compared with the food colour in one vector.
#include <emmintrin.h>

#include "bacteria/placement_rows.h"
#include "core/kernels.h"

namespace kernel {
namespace {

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

}  // namespace
}  // namespace kernel

void kernel::PlaceOnRoomyScreenSse2(int n) { PlaceOnRoomyScreenBy<VectorRows>(n); }
