// The bug step kernel at the sse2 level: the vector levels' step with the
// turn by five compares.
#include "core/kernels.h"
#include "population/bug_step_sse2.h"

namespace kernel {
namespace {

struct Sse2Ops {
  static int Turn(const TurnLimits& limits, std::uint32_t draw) { return TurnOf(limits, draw); }
};

}  // namespace
}  // namespace kernel

void kernel::StepBugsSse2(BugTable& table, int toProcess, std::uint8_t& newCount) {
  StepBugsByLanes<Sse2Ops>(table, toProcess, newCount);
}

std::int64_t kernel::TicksSse2(BugTable& table, std::uint8_t& count, std::int64_t most) {
  return TicksBy<LaneStepper<Sse2Ops>>(table, count, most);
}
