// The choice of vector code: VANTREL_CPU narrows what the CPU has, never widens it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>

#include "core/cpu.h"

namespace {

// Checks that the vector code in use is the narrower of what is asked for and what the CPU has.
// SetUp asks for the widest code and keeps the answer in cpuWidest; expected choices are cut down
// to it by AtMost, so the tests hold on a CPU without AVX. TearDown resets the variable, the
// remembered choice and the forced plain paths, since all three outlast a test.
class VectorChoice : public ::testing::Test {
 protected:
  void SetUp() override { cpuWidest = ForceVectorCode(VectorCode::kAvx512); }
  void TearDown() override {
    unsetenv("VANTREL_CPU");
    ForgetVectorCode();
    ForcePlainPaths(false);
  }
  VectorCode AtMost(VectorCode widest) const { return widest < cpuWidest ? widest : cpuWidest; }
  VectorCode cpuWidest = VectorCode::kPlain;
};

struct Choice {
  const char* setting;  // nullptr: unset
  VectorCode widest;    // the most it allows
};

TEST_F(VectorChoice, TheSettingNarrowsWhatTheCpuHas) {
  const Choice choices[] = {
      {"plain", VectorCode::kPlain}, {"avx2", VectorCode::kAvx2}, {"avx512", VectorCode::kAvx512},
      {"auto", VectorCode::kAvx512}, {nullptr, VectorCode::kAvx512},
  };
  for (const Choice& c : choices) {
    if (c.setting != nullptr) setenv("VANTREL_CPU", c.setting, 1);
    else unsetenv("VANTREL_CPU");
    // The choice is remembered, so it must be dropped after each change of the variable or
    // WidestVectorCode would answer for the previous row.
    ForgetVectorCode();
    const VectorCode chosen = WidestVectorCode();
    EXPECT_EQ(chosen, AtMost(c.widest)) << (c.setting != nullptr ? c.setting : "unset");
    EXPECT_EQ(UseAvx2(), chosen >= VectorCode::kAvx2);
    EXPECT_EQ(UseAvx512(), chosen == VectorCode::kAvx512);
  }
}

TEST_F(VectorChoice, ForcingAPathGivesWhatIsUsedThen) {
  // Going from plain up to AVX2 shows that one forced path doesn't limit the next.
  for (const VectorCode path : {VectorCode::kAvx512, VectorCode::kPlain, VectorCode::kAvx2}) {
    EXPECT_EQ(ForceVectorCode(path), AtMost(path));
    EXPECT_EQ(WidestVectorCode(), AtMost(path));
  }
  ForcePlainPaths(true);
  EXPECT_FALSE(UseAvx2());
  ForcePlainPaths(false);
  EXPECT_EQ(WidestVectorCode(), cpuWidest);
}

TEST_F(VectorChoice, OnlyTheNamedValuesAreSettings) {
  for (const char* good : {"plain", "avx2", "avx512", "auto"}) EXPECT_TRUE(IsVectorSetting(good)) << good;
  for (const char* bad : {"", "AVX2", "avx", "avx512f", "sse2", " plain", "plain\n"})
    EXPECT_FALSE(IsVectorSetting(bad)) << bad;
}

}  // namespace
