// The bug step kernel at the avx2 level: the vector levels' step with the
// turn by one compare of the draw with all five limits.
#include <immintrin.h>

#include "core/kernels.h"
#include "population/bug_step_vector.h"

namespace kernel {
namespace {

struct Avx2Ops {
  // The limits never fall, so those under the draw are the first few lanes:
  // the turn is the first lane whose limit is the larger of the two.
  static int Turn(const TurnLimits& limits, std::uint32_t draw) {
    const __m256i at = _mm256_load_si256(reinterpret_cast<const __m256i*>(limits.atMost));
    const __m256i notUnder = _mm256_cmpeq_epi32(_mm256_max_epu32(_mm256_set1_epi32(static_cast<int>(draw)), at), at);
    return __builtin_ctz(static_cast<unsigned>(_mm256_movemask_ps(_mm256_castsi256_ps(notUnder))));
  }
  // Both squares in one vector, their cells of colour 0 counted from one
  // compare's mask, the food from another's.
  static SquareCounts Count(__m128i left, __m128i under, __m128i foods) {
    using square_cells::kCellBits;
    const __m256i both = _mm256_inserti128_si256(_mm256_castsi128_si256(left), under, 1);
    const auto empty = static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(both, _mm256_setzero_si256())));
    const auto food = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(under, foods)));
    return {static_cast<std::uint32_t>(__builtin_popcount(empty & (kCellBits | kCellBits << 16))),
            __builtin_popcount(food & kCellBits)};
  }
};

}  // namespace
}  // namespace kernel

void kernel::StepBugsAvx2(BugTable& table, int toProcess, std::uint8_t& newCount) {
  StepBugsByLanes<Avx2Ops>(table, toProcess, newCount);
}

std::int64_t kernel::TicksAvx2(BugTable& table, std::uint8_t& count, std::int64_t most) {
  return TicksBy<LaneStepper<Avx2Ops>>(table, count, most);
}
