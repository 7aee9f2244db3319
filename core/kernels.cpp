// The choice of the world's kernels: one table per level, and the level taken
// from the CPU and VANTREL_CPU once, before main. Only this file and the
// kernel files themselves know which instruction sets this build has.
#include "core/kernels.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

namespace {

using namespace kernel;

// Which levels this build holds: the build sets these for this file alone.
#ifndef VANTREL_KERNELS_SSE2
#define VANTREL_KERNELS_SSE2 0
#endif
#ifndef VANTREL_KERNELS_AVX
#define VANTREL_KERNELS_AVX 0
#endif
#ifndef VANTREL_KERNELS_WASM
#define VANTREL_KERNELS_WASM 0
#endif

// The reference level ticks by the rules' plain readings (its ticks never
// call the placement and search kernels, which the fast forms of the rules
// do), and keeps the plain kernels for the generator's twist, which has none.
constexpr WorldKernels kReferenceKernels = {KernelLevel::kReference, TwistPlain, TicksReference, StepBugsReference,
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
// The web edition's own, in WebAssembly's SIMD: the search over the page or
// its map has no gather there, and runs as at the plain level.
#if VANTREL_KERNELS_WASM
constexpr WorldKernels kWasmKernels = {KernelLevel::kWasm, TwistWasm, TicksWasm, StepBugsWasm, PlaceOnRoomyScreenWasm,
                                       FirstEmptyAttemptWasm};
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
#if VANTREL_KERNELS_WASM
    case KernelLevel::kWasm: return kWasmKernels;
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

// How wide a level is: wasm as wide as sse2, whose place it takes in the web
// edition. Levels are narrowed by width, and a width is this build's level of it.
int WidthOf(KernelLevel level) { return level == KernelLevel::kWasm ? 2 : static_cast<int>(level); }
KernelLevel LevelOfWidth(int width) {
  if (width == 2 && VANTREL_KERNELS_WASM) return KernelLevel::kWasm;
  return static_cast<KernelLevel>(width);
}

#if defined(__x86_64__) || defined(__i386__)
// A bit of a CPUID register, numbered as the vendors' manuals number it.
bool Bit(unsigned word, int bit) { return (word >> bit & 1u) != 0; }
#endif

CpuFeatures ReadCpu() {
  CpuFeatures cpu;
#if defined(__x86_64__) || defined(__i386__)
  unsigned a = 0, b = 0, c = 0, d = 0;
  if (__get_cpuid(1, &a, &b, &c, &d) == 0) return cpu;
  cpu.sse2 = Bit(d, 26);
  cpu.avx = Bit(c, 28);
  // XGETBV itself faults unless the operating system has turned it on (OSXSAVE).
  if (Bit(c, 27)) {
    unsigned low = 0, high = 0;
    __asm__("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
    cpu.savesYmm = (low & 0x06u) == 0x06u;
    cpu.savesZmm = (low & 0xE0u) == 0xE0u;
  }
  if (__get_cpuid_count(7, 0, &a, &b, &c, &d) != 0) {
    cpu.avx2 = Bit(b, 5);
    cpu.avx512f = Bit(b, 16);
    cpu.avx512bw = Bit(b, 30);
    cpu.avx512vl = Bit(b, 31);
  }
#elif defined(__EMSCRIPTEN__)
  // A web edition built with its SIMD kernels runs them: a browser without
  // WebAssembly's SIMD does not load the program at all.
  cpu.wasmSimd = VANTREL_KERNELS_WASM != 0;
#endif
  return cpu;
}

// The widest level the CPU itself runs. A level's kernels are built with the
// flags of every level below it too (-mavx512f implies -mavx2), so a level
// asks for all that the narrower ones ask.
KernelLevel CpuWidest(const CpuFeatures& cpu) {
  if (cpu.wasmSimd && VANTREL_KERNELS_WASM) return KernelLevel::kWasm;
  if (!cpu.sse2) return KernelLevel::kPlain;
  if (!cpu.avx || !cpu.avx2 || !cpu.savesYmm) return KernelLevel::kSse2;
  if (!cpu.avx512f || !cpu.avx512bw || !cpu.avx512vl || !cpu.savesZmm) return KernelLevel::kAvx2;
  return KernelLevel::kAvx512;
}

KernelLevel Narrower(KernelLevel a, KernelLevel b) { return LevelOfWidth(std::min(WidthOf(a), WidthOf(b))); }

}  // namespace

WorldKernels kernels = KernelsOf(ChosenKernelLevel());

const CpuFeatures& ThisCpu() {
  static const CpuFeatures cpu = ReadCpu();
  return cpu;
}

KernelLevel WidestBuiltKernelLevel() {
  if (VANTREL_KERNELS_AVX) return KernelLevel::kAvx512;
  if (VANTREL_KERNELS_WASM) return KernelLevel::kWasm;
  return VANTREL_KERNELS_SSE2 ? KernelLevel::kSse2 : KernelLevel::kPlain;
}

KernelLevel WidestKernelLevel(const CpuFeatures& cpu) { return Narrower(CpuWidest(cpu), WidestBuiltKernelLevel()); }

KernelLevel KernelLevelFor(const CpuFeatures& cpu, const char* setting) {
  KernelLevel wanted = KernelLevel::kAvx512;
  // A value the settings would refuse asks for nothing narrower; they say so.
  if (setting != nullptr)
    for (const Setting& s : kSettings)
      if (std::strcmp(setting, s.name) == 0) wanted = s.level;
  return Narrower(wanted, WidestKernelLevel(cpu));
}

bool CpuHasKernelLevel(KernelLevel level) { return Narrower(level, WidestKernelLevel(ThisCpu())) == level; }

KernelLevel ChosenKernelLevel() { return KernelLevelFor(ThisCpu(), std::getenv("VANTREL_CPU")); }

KernelLevel UseKernelLevel(KernelLevel wanted) {
  kernels = KernelsOf(Narrower(wanted, WidestKernelLevel(ThisCpu())));
  return kernels.level;
}

bool IsKernelSetting(const char* value) {
  for (const Setting& s : kSettings)
    if (std::strcmp(value, s.name) == 0) return true;
  return false;
}

const char* KernelLevelName(KernelLevel level) {
  if (level == KernelLevel::kWasm) return "wasm";
  for (const Setting& s : kSettings)
    if (s.level == level) return s.name;
  return "?";
}
