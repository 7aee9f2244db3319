// Every level of the world's kernels, for the tests that run a rule at each:
// a test of one level runs at it, or is skipped, saying which level this CPU
// lacks, and leaves the chosen level behind.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "core/kernels.h"

inline constexpr KernelLevel kEveryKernelLevel[] = {KernelLevel::kPlain, KernelLevel::kSse2, KernelLevel::kAvx2,
                                                    KernelLevel::kAvx512};

// The level as GoogleTest shows a test's parameter.
inline void PrintTo(KernelLevel level, std::ostream* out) { *out << KernelLevelName(level); }

// The level as a test's name: Plain, Sse2, Avx2, Avx512.
inline std::string KernelLevelTestName(const ::testing::TestParamInfo<KernelLevel>& info) {
  std::string name = KernelLevelName(info.param);
  name[0] = static_cast<char>(name[0] - 'a' + 'A');
  return name;
}

// Sets the level for the rest of a test, or skips the test when the CPU has it not.
#define USE_KERNEL_LEVEL_OR_SKIP(level)                                                          \
  do {                                                                                          \
    if (!CpuHasKernelLevel(level)) GTEST_SKIP() << "this CPU has no " << KernelLevelName(level) << " level"; \
    ASSERT_EQ(UseKernelLevel(level), level);                                                    \
  } while (false)

class AtKernelLevel : public ::testing::TestWithParam<KernelLevel> {
 protected:
  void SetUp() override { USE_KERNEL_LEVEL_OR_SKIP(GetParam()); }
  void TearDown() override { UseKernelLevel(ChosenKernelLevel()); }
};

#define INSTANTIATE_AT_EVERY_KERNEL_LEVEL(Suite) \
  INSTANTIATE_TEST_SUITE_P(EveryLevel, Suite, ::testing::ValuesIn(kEveryKernelLevel), KernelLevelTestName)
