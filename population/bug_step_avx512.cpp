// The bug step kernel at the avx512 level: the vector levels' step, compiled
// for AVX-512, with the turn as the plain level finds it (which measured
// faster here than a compare of the draw with all five limits into a mask, as
// did the rows written back a word each than stores of three bytes under a mask).
#include "core/kernels.h"
#include "population/bug_step_sse2.h"

namespace kernel {
namespace {

struct Avx512Ops {
  static int Turn(const TurnLimits& limits, std::uint32_t draw) { return TurnOf(limits, draw); }
};

}  // namespace
}  // namespace kernel

void kernel::StepBugsAvx512(BugTable& table, int toProcess, std::uint8_t& newCount) {
  StepBugsByLanes<Avx512Ops>(table, toProcess, newCount);
}

std::int64_t kernel::TicksAvx512(BugTable& table, std::uint8_t& count, std::int64_t most) {
  return TicksBy<LaneStepper<Avx512Ops>>(table, count, most);
}
