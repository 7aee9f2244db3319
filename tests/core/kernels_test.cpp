// The choice of the world's kernels: VANTREL_CPU names a level, the CPU narrows
// it, never widens it; each level's table holds that level's kernels.
#include <gtest/gtest.h>

#include <algorithm>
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
    const bool reference = kernels.level == KernelLevel::kReference;
    EXPECT_EQ(kernels.twist == kernel::TwistPlain, kernels.level <= KernelLevel::kPlain);
    // The reference level's tick is the rules' plain reading, not the plain level's kernels.
    EXPECT_EQ(kernels.ticks == kernel::TicksReference, reference);
    EXPECT_EQ(kernels.stepBugs == kernel::StepBugsReference, reference);
    EXPECT_EQ(kernels.ticks == kernel::TicksPlain, kernels.level == KernelLevel::kPlain);
    EXPECT_EQ(kernels.stepBugs == kernel::StepBugsPlain, kernels.level == KernelLevel::kPlain);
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

// The level from a CPU's features alone, for CPUs this machine is not: each
// level needs its own instruction sets, those of every level below it, and
// the operating system's saving of its registers. The rows without BW or VL,
// or without the saved registers, would otherwise run kernels that fault.
TEST(KernelLevelFor, EachLevelNeedsItsFeaturesThoseBelowItAndTheSavedRegisters) {
  using L = KernelLevel;
  const CpuFeatures none{};
  CpuFeatures sse2 = none;
  sse2.sse2 = true;
  CpuFeatures avx2 = sse2;
  avx2.avx = avx2.avx2 = avx2.savesYmm = true;
  CpuFeatures avx512 = avx2;
  avx512.avx512f = avx512.avx512bw = avx512.avx512vl = avx512.savesZmm = true;
  const auto with = [](CpuFeatures cpu, bool CpuFeatures::*feature, bool on) {
    cpu.*feature = on;
    return cpu;
  };
  struct Row {
    const char* name;
    CpuFeatures cpu;
    L widest;
  };
  const Row rows[] = {
      {"no sse2", none, L::kPlain},
      {"sse2", sse2, L::kSse2},
      {"avx2 without avx", with(avx2, &CpuFeatures::avx, false), L::kSse2},
      {"avx2 without its registers saved", with(avx2, &CpuFeatures::savesYmm, false), L::kSse2},
      {"avx2 without sse2", with(avx2, &CpuFeatures::sse2, false), L::kPlain},
      {"avx2", avx2, L::kAvx2},
      {"avx512f alone", with(with(avx2, &CpuFeatures::avx512f, true), &CpuFeatures::savesZmm, true), L::kAvx2},
      {"avx512 without bw", with(avx512, &CpuFeatures::avx512bw, false), L::kAvx2},
      {"avx512 without vl", with(avx512, &CpuFeatures::avx512vl, false), L::kAvx2},
      {"avx512 without f", with(avx512, &CpuFeatures::avx512f, false), L::kAvx2},
      {"avx512 without its registers saved", with(avx512, &CpuFeatures::savesZmm, false), L::kAvx2},
      {"avx512 without the avx2 registers saved", with(avx512, &CpuFeatures::savesYmm, false), L::kSse2},
      {"avx512 without avx2", with(avx512, &CpuFeatures::avx2, false), L::kSse2},
      {"avx512", avx512, L::kAvx512},
      {"WebAssembly's SIMD alone, which only the web edition holds", with(none, &CpuFeatures::wasmSimd, true),
       L::kPlain},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const L widest = std::min(row.widest, WidestBuiltKernelLevel());
    EXPECT_EQ(WidestKernelLevel(row.cpu), widest);
    EXPECT_EQ(KernelLevelFor(row.cpu, nullptr), widest);
    EXPECT_EQ(KernelLevelFor(row.cpu, "auto"), widest);
    EXPECT_EQ(KernelLevelFor(row.cpu, "avx3"), widest) << "a refused value asks for nothing narrower";
    for (const L level : {L::kReference, L::kPlain, L::kSse2, L::kAvx2, L::kAvx512})
      EXPECT_EQ(KernelLevelFor(row.cpu, KernelLevelName(level)), std::min(level, widest)) << KernelLevelName(level);
  }
}

#if defined(__x86_64__) || defined(__i386__)
// This CPU's features as read here give the level the compiler's own reading
// of them gives (which checks the saved registers too).
TEST(ThisCpu, GivesTheLevelOfTheCompilersReading) {
  KernelLevel compilers = KernelLevel::kSse2;
  if (__builtin_cpu_supports("avx2")) compilers = KernelLevel::kAvx2;
  if (compilers == KernelLevel::kAvx2 && __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
      __builtin_cpu_supports("avx512vl"))
    compilers = KernelLevel::kAvx512;
  EXPECT_EQ(WidestKernelLevel(ThisCpu()), std::min(compilers, WidestBuiltKernelLevel()));
  EXPECT_TRUE(ThisCpu().sse2);
}
#endif

// The wasm level is the web edition's (its browser tests compare its worlds
// with the native lab's); a native build holds none, and asked for it gives
// the level as wide, sse2.
TEST_F(KernelChoice, TheWasmLevelIsTheWebEditionsAlone) {
  EXPECT_STREQ(KernelLevelName(KernelLevel::kWasm), "wasm");
  EXPECT_FALSE(CpuHasKernelLevel(KernelLevel::kWasm));
  EXPECT_EQ(UseKernelLevel(KernelLevel::kWasm), AtMost(KernelLevel::kSse2));
}

TEST_F(KernelChoice, OnlyTheNamedValuesAreSettings) {
  for (const char* good : {"reference", "plain", "sse2", "avx2", "avx512", "auto"})
    EXPECT_TRUE(IsKernelSetting(good)) << good;
  for (const char* bad : {"", "AVX2", "avx", "avx512f", "sse", "ref", " plain", "plain\n"})
    EXPECT_FALSE(IsKernelSetting(bad)) << bad;
}

}  // namespace
