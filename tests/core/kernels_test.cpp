// The choice of the world's kernels: VANTREL_CPU names a level, the CPU narrows
// it, never widens it; each level's table holds that level's kernels.
#include <gtest/gtest.h>

#include <cstdlib>

#include "core/kernels.h"
#include "tests/support/kernel_levels.h"

namespace {

// Checks how a kernel level is chosen and what using it puts in the global kernels table.
// ChosenKernelLevel turns VANTREL_CPU into a level the CPU has, and UseKernelLevel fills the table
// and returns the level really used. Expected levels pass through AtMost, so the tests hold
// whatever the CPU offers.
class KernelChoice : public ::testing::Test {
 protected:
  void TearDown() override {
    unsetenv("VANTREL_CPU");
    // The variable must be gone by now, or the level put back for later tests would still follow
    // this test's setting.
    UseKernelLevel(ChosenKernelLevel());
  }
  // The widest level this CPU has.
  static KernelLevel Widest() {
    KernelLevel widest = KernelLevel::kPlain;
    // The last level found wins, which is the widest only as long as kEveryKernelLevel runs from
    // narrow to wide.
    for (const KernelLevel level : kEveryKernelLevel)
      if (CpuHasKernelLevel(level)) widest = level;
    return widest;
  }
  static KernelLevel AtMost(KernelLevel level) { return level < Widest() ? level : Widest(); }
};

struct Choice {
  const char* setting;  // nullptr: unset
  KernelLevel wanted;   // the level it asks for
};

TEST_F(KernelChoice, TheSettingNamesALevelAndTheCpuNarrowsIt) {
  // An unknown name such as "avx3" is expected to act like "auto" and an unset variable: the
  // widest level the CPU has.
  const Choice choices[] = {
      {"reference", KernelLevel::kReference}, {"plain", KernelLevel::kPlain}, {"sse2", KernelLevel::kSse2},
      {"avx2", KernelLevel::kAvx2},           {"avx512", KernelLevel::kAvx512}, {"auto", KernelLevel::kAvx512},
      {nullptr, KernelLevel::kAvx512},        {"avx3", KernelLevel::kAvx512},
  };
  for (const Choice& c : choices) {
    if (c.setting != nullptr) setenv("VANTREL_CPU", c.setting, 1);
    else unsetenv("VANTREL_CPU");
    EXPECT_EQ(ChosenKernelLevel(), AtMost(c.wanted)) << (c.setting != nullptr ? c.setting : "unset");
  }
}

TEST_F(KernelChoice, UsingALevelFillsTheTableWithItsKernels) {
  for (const KernelLevel level : {KernelLevel::kReference, KernelLevel::kPlain, KernelLevel::kSse2, KernelLevel::kAvx2,
                                  KernelLevel::kAvx512}) {
    SCOPED_TRACE(KernelLevelName(level));
    EXPECT_EQ(UseKernelLevel(level), AtMost(level));
    EXPECT_EQ(kernels.level, AtMost(level));
    // Levels share kernels: reference and plain have the same twist and stepBugs, and SSE2 still
    // uses the plain firstEmptyAttempt. Comparing truth values checks both ways, that a level has
    // the plain kernel where it should and another where it should not.
    const bool plainTwist = kernels.level <= KernelLevel::kPlain;
    EXPECT_EQ(kernels.twist == kernel::TwistPlain, plainTwist);
    EXPECT_EQ(kernels.stepBugs == kernel::StepBugsPlain, plainTwist);
    EXPECT_EQ(kernels.stepBugs == kernel::StepBugsAvx512, kernels.level == KernelLevel::kAvx512);
    EXPECT_EQ(kernels.firstEmptyAttempt == kernel::FirstEmptyAttemptPlain, kernels.level <= KernelLevel::kSse2);
  }
}

TEST_F(KernelChoice, TheReferenceAndPlainLevelsRunOnEveryCpu) {
  EXPECT_TRUE(CpuHasKernelLevel(KernelLevel::kReference));
  EXPECT_TRUE(CpuHasKernelLevel(KernelLevel::kPlain));
  // A CPU that has a level has those below it.
  bool lacking = false;
  for (const KernelLevel level : kEveryKernelLevel) {
    EXPECT_FALSE(lacking && CpuHasKernelLevel(level)) << KernelLevelName(level);
    // Once a level is missing, lacking stays true, so a CPU reporting AVX-512 without AVX2 would
    // fail at AVX-512.
    lacking = lacking || !CpuHasKernelLevel(level);
  }
}

TEST_F(KernelChoice, OnlyTheNamedValuesAreSettings) {
  for (const char* good : {"reference", "plain", "sse2", "avx2", "avx512", "auto"})
    EXPECT_TRUE(IsKernelSetting(good)) << good;
  for (const char* bad : {"", "AVX2", "avx", "avx512f", "sse", "ref", " plain", "plain\n"})
    EXPECT_FALSE(IsKernelSetting(bad)) << bad;
}

}  // namespace
