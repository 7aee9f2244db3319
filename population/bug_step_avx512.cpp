// The bug step kernel at the avx512 level: the vector levels' step, compiled
// for AVX-512, with the sse2 level's turn and its count of the squares under masks.
#include <immintrin.h>

#include "core/kernels.h"
#include "population/bug_step_vector.h"

namespace kernel {
namespace {

// The sse2 level's turn, five scalar compares: it measured faster here than a
// compare of the draw with all five limits into a mask (as the rows written
// back a word each did than stores of three bytes under a mask). The squares
// are counted by compares into masks of their cells alone, both squares in one.
struct Avx512Ops {
  static int Turn(const TurnLimits& limits, std::uint32_t draw) { return TurnOf(limits, draw); }
  static SquareCounts Count(__m128i left, __m128i under, __m128i foods) {
    using square_cells::kCellBits;
    const __m256i both = _mm256_inserti128_si256(_mm256_castsi128_si256(left), under, 1);
    const __mmask32 empty = _mm256_mask_cmpeq_epi8_mask(kCellBits | kCellBits << 16, both, _mm256_setzero_si256());
    const __mmask16 food = _mm_mask_cmpeq_epi8_mask(kCellBits, under, foods);
    return {static_cast<std::uint32_t>(__builtin_popcount(empty)), __builtin_popcount(food)};
  }
};

}  // namespace
}  // namespace kernel

void kernel::StepBugsAvx512(BugTable& table, int toProcess, std::uint8_t& newCount) {
  StepBugsByLanes<Avx512Ops>(table, toProcess, newCount);
}

std::int64_t kernel::TicksAvx512(BugTable& table, std::uint8_t& count, std::int64_t most) {
  return TicksBy<LaneStepper<Avx512Ops>>(table, count, most);
}
