// The bug step kernel at the avx512 level: the vector levels' step, compiled
// for AVX-512, with the sse2 level's turn.
#include "core/kernels.h"
#include "population/bug_step_vector.h"

namespace kernel {
namespace {

// The sse2 level's turn, five scalar compares: it measured faster here than a
// compare of the draw with all five limits into a mask (as the rows written
// back a word each did than stores of three bytes under a mask). The level's
// step is then the sse2 level's, compiled with AVX-512's flags.
using Avx512Ops = ScalarTurnOps;

}  // namespace
}  // namespace kernel

void kernel::StepBugsAvx512(BugTable& table, int toProcess, std::uint8_t& newCount) {
  StepBugsByLanes<Avx512Ops>(table, toProcess, newCount);
}

std::int64_t kernel::TicksAvx512(BugTable& table, std::uint8_t& count, std::int64_t most) {
  return TicksBy<LaneStepper<Avx512Ops>>(table, count, most);
}
