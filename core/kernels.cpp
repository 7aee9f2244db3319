// The choice of the world's kernels: one table per level, and the level taken
// from the CPU and VANTREL_CPU once, before main. Only this file and the
// kernel files themselves know which instruction sets this build has.
#include "core/kernels.h"

#include <cstdlib>
#include <cstring>

namespace {

using namespace kernel;

// Which levels this build holds: the build sets these for this file alone.
#ifndef VANTREL_KERNELS_SSE2
#define VANTREL_KERNELS_SSE2 0
#endif
#ifndef VANTREL_KERNELS_AVX
#define VANTREL_KERNELS_AVX 0
#endif

// The reference level runs the rules' plain readings where a rule has one,
// and the plain kernels where it has none (the generator's twist).
constexpr WorldKernels kReferenceKernels = {KernelLevel::kReference, TwistPlain, TicksPlain, StepBugsPlain,
                                            PlaceOnRoomyScreenPlain, FirstEmptyAttemptPlain};
constexpr WorldKernels kPlainKernels = {KernelLevel::kPlain, TwistPlain, TicksPlain, StepBugsPlain, PlaceOnRoomyScreenPlain,
                                        FirstEmptyAttemptPlain};
#if VANTREL_KERNELS_SSE2
constexpr WorldKernels kSse2Kernels = {KernelLevel::kSse2, TwistSse2, TicksSse2, StepBugsSse2, PlaceOnRoomyScreenSse2,
                                       FirstEmptyAttemptPlain};
#endif
// A wider level keeps the narrower kernel where wider vectors gained nothing
// (a spot's three rows fit 16 bytes).
#if VANTREL_KERNELS_AVX
constexpr WorldKernels kAvx2Kernels = {KernelLevel::kAvx2, TwistAvx2, TicksAvx2, StepBugsAvx2, PlaceOnRoomyScreenSse2,
                                       FirstEmptyAttemptAvx2};
constexpr WorldKernels kAvx512Kernels = {KernelLevel::kAvx512, TwistAvx512, TicksAvx512, StepBugsAvx512, PlaceOnRoomyScreenSse2,
                                         FirstEmptyAttemptAvx512};
#endif

const WorldKernels& KernelsOf(KernelLevel level) {
  switch (level) {
    case KernelLevel::kReference: return kReferenceKernels;
#if VANTREL_KERNELS_SSE2
    case KernelLevel::kSse2: return kSse2Kernels;
#endif
#if VANTREL_KERNELS_AVX
    case KernelLevel::kAvx2: return kAvx2Kernels;
    case KernelLevel::kAvx512: return kAvx512Kernels;
#endif
    default: return kPlainKernels;
  }
}

struct Setting {
  const char* name;
  KernelLevel level;
};
// auto asks for the widest; the CPU narrows it.
constexpr Setting kSettings[] = {{"reference", KernelLevel::kReference}, {"plain", KernelLevel::kPlain},
                                 {"sse2", KernelLevel::kSse2},           {"avx2", KernelLevel::kAvx2},
                                 {"avx512", KernelLevel::kAvx512},       {"auto", KernelLevel::kAvx512}};

// The widest level this build and this CPU share. The AVX checks include the
// operating system's saving of the wider registers.
KernelLevel CpuWidest() {
#if VANTREL_KERNELS_AVX
  if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vl"))
    return KernelLevel::kAvx512;
  if (__builtin_cpu_supports("avx2")) return KernelLevel::kAvx2;
#endif
  return VANTREL_KERNELS_SSE2 ? KernelLevel::kSse2 : KernelLevel::kPlain;
}

}  // namespace

WorldKernels kernels = KernelsOf(ChosenKernelLevel());

bool CpuHasKernelLevel(KernelLevel level) { return level <= CpuWidest(); }

KernelLevel ChosenKernelLevel() {
  KernelLevel wanted = KernelLevel::kAvx512;
  // A value the settings would refuse asks for nothing narrower; they say so.
  if (const char* setting = std::getenv("VANTREL_CPU"))
    for (const Setting& s : kSettings)
      if (std::strcmp(setting, s.name) == 0) wanted = s.level;
  return wanted < CpuWidest() ? wanted : CpuWidest();
}

KernelLevel UseKernelLevel(KernelLevel wanted) {
  kernels = KernelsOf(wanted < CpuWidest() ? wanted : CpuWidest());
  return kernels.level;
}

bool IsKernelSetting(const char* value) {
  for (const Setting& s : kSettings)
    if (std::strcmp(value, s.name) == 0) return true;
  return false;
}

const char* KernelLevelName(KernelLevel level) {
  for (const Setting& s : kSettings)
    if (s.level == level) return s.name;
  return "?";
}
