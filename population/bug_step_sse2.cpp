// The bug step kernel at the sse2 level: the vector levels' step with the
// turn by five compares.
#include "core/kernels.h"
#include "population/bug_step_vector.h"

void kernel::StepBugsSse2(BugTable& table, int toProcess, std::uint8_t& newCount) {
  StepBugsByLanes<ScalarTurnOps>(table, toProcess, newCount);
}

std::int64_t kernel::TicksSse2(BugTable& table, std::uint8_t& count, std::int64_t most) {
  return TicksBy<LaneStepper<ScalarTurnOps>>(table, count, most);
}
