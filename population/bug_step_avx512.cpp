// The bug step kernel at the avx512 level: each row of a square painted by one
// store of three bytes under a mask (the turn as the plain level finds it,
// which measured faster here than a compare of the draw with all five limits
// into a mask).
#include "core/kernels.h"
#include "core/lanes_avx512.h"
#include "population/bug_step_sse2.h"

namespace kernel {
namespace {

struct Avx512Ops {
  static int Turn(const TurnLimits& limits, std::uint32_t draw) { return TurnOf(limits, draw); }
  struct Paint {
    __m128i colour;  // the bug's colour in every byte
    explicit Paint(std::uint8_t bugColour) : colour(_mm_set1_epi8(static_cast<char>(bugColour))) {}
    static void Rows(surface::Pixel* at, std::ptrdiff_t stride, __m128i colours) {
      constexpr __mmask16 kThreeCells = 0x7;
      _mm_mask_storeu_epi8(at, kThreeCells, colours);
      _mm_mask_storeu_epi8(at + stride, kThreeCells, colours);
      _mm_mask_storeu_epi8(at + 2 * stride, kThreeCells, colours);
    }
    static void Erase(surface::Pixel* at, std::ptrdiff_t stride) { Rows(at, stride, _mm_setzero_si128()); }
    void Draw(surface::Pixel* at, std::ptrdiff_t stride) const { Rows(at, stride, colour); }
  };
};

}  // namespace
}  // namespace kernel

void kernel::StepBugsAvx512(BugTable& table, int toProcess, std::uint8_t& newCount, std::int16_t lastColumn,
                            std::int16_t lastRow) {
  StepBugsByLanes<Avx512Ops>(table, toProcess, newCount, lastColumn, lastRow);
}

void kernel::TickAvx512(BugTable& table, std::uint8_t& count, std::int16_t lastColumn, std::int16_t lastRow) {
  TickBy<StepBugsByLanes<Avx512Ops>>(table, count, lastColumn, lastRow);
}
