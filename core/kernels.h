// The world's kernels: the few routines whose fast forms use the CPU's vector
// instructions, in one table filled once, at start, for one level of code and
// read at every call. Each kernel of each level has a file of its own, named
// for the level and compiled with that level's flags alone; every level gives
// the very same world, and the reference level runs the rules in their plain
// reading (slow, for checking).
#pragma once

#include <cstdint>

#include "core/bug.h"

// From the plainest to the widest; a CPU that has a level has those below it.
// plain: portable scalar code, what any CPU runs; sse2: 16-byte vectors;
// avx2: 32-byte vectors and gathers; avx512: 64-byte vectors with masks, and
// masks on the bytes of narrower ones (its foundation, byte and word
// instructions and vector lengths: F, BW and VL). wasm: WebAssembly's 16-byte
// SIMD, the web edition's one vector level, as wide as sse2 and in its place
// there (an x86 build holds no wasm level, the web edition no x86 one).
enum class KernelLevel : std::uint8_t { kReference, kPlain, kSse2, kAvx2, kAvx512, kWasm };
constexpr int kKernelLevels = 6;

// Each kernel's signature, written once: the table's entries point to them,
// and each level's form of a kernel is declared by it (at the end). Kernels
// work on the screen as display set-up left it, up to maxX and maxY.

// The random source's next block, twisted and tempered (core/random.h).
using TwistKernel = void();
// Up to `most` ticks, around their part for the bugs, each the same world as
// SimulationTickAsRead; stops after a tick that leaves no bug or counts an
// extinction, and gives the number run (population/bug_step.h).
using TicksKernel = std::int64_t(BugTable& table, std::uint8_t& count, std::int64_t most);
// The bugs' part of a tick: slots 1..toProcess each move, erase, eat, burn,
// age and perhaps split, a daughter going into slot ++newCount; the same as
// StepBugsAsRead (population/bug_step.h).
using StepBugsKernel = void(BugTable& table, int toProcess, std::uint8_t& newCount);
// n bacteria placed on a screen with room to spare (bacteria/placement.h).
using PlaceOnRoomyScreenKernel = void(int n);
// The first of attempts from..attempts-1 of a block of draws whose spot is
// empty, or attempts, going by the map of the page's empty spots that its
// caller made for it (SpotMap, defined with the search: bacteria/attempt_scan.h).
enum class SpotMap : std::uint8_t;
using FirstEmptyAttemptKernel = int(const std::uint32_t* draws, int from, int attempts, SpotMap map);

struct WorldKernels {
  KernelLevel level;
  TwistKernel* twist;
  TicksKernel* ticks;
  StepBugsKernel* stepBugs;
  PlaceOnRoomyScreenKernel* placeOnRoomyScreen;
  FirstEmptyAttemptKernel* firstEmptyAttempt;
};

// Filled before main from VANTREL_CPU and the CPU; changed only by UseKernelLevel.
extern WorldKernels kernels;

// What a CPU says of the instruction sets the levels use (CPUID), and of the
// registers its operating system saves between programs (XCR0, by XGETBV):
// a level's instructions fault where the wider registers are not saved.
struct CpuFeatures {
  bool sse2 = false, avx = false, avx2 = false;
  bool avx512f = false, avx512bw = false, avx512vl = false;
  bool savesYmm = false;  // the 16-byte and 32-byte registers (XCR0 bits 1 and 2)
  bool savesZmm = false;  // the masks and the 64-byte registers (XCR0 bits 5 to 7)
  bool wasmSimd = false;  // WebAssembly's 128-bit SIMD (the web edition's, which a browser without it does not load)
};
// The CPU this program runs on, read once.
const CpuFeatures& ThisCpu();
// The widest level this build holds (plain where it has no vector kernels).
KernelLevel WidestBuiltKernelLevel();
// The widest level a CPU with these features runs and this build holds.
KernelLevel WidestKernelLevel(const CpuFeatures& cpu);
// The level a VANTREL_CPU value (nullptr: unset) gives on a CPU with these
// features: the level it names, auto or a value the settings would refuse
// the widest, narrowed to what the CPU runs and this build holds.
KernelLevel KernelLevelFor(const CpuFeatures& cpu, const char* setting);

// Whether this CPU (and this build) can run a level; reference and plain always.
bool CpuHasKernelLevel(KernelLevel level);
// KernelLevelFor this CPU and VANTREL_CPU.
KernelLevel ChosenKernelLevel();
// Tests and benchmarks: the kernels of `wanted`, narrowed to what the CPU has;
// gives the level in use then.
KernelLevel UseKernelLevel(KernelLevel wanted);

// VANTREL_CPU's values: the levels by name, and auto (the widest the CPU has).
// A level this build lacks asks for the one as wide (sse2 is wasm in the web
// edition), or the widest below it.
bool IsKernelSetting(const char* value);
constexpr const char* kKernelSettings = "reference, plain, sse2, avx2, avx512, auto";
const char* KernelLevelName(KernelLevel level);

// Every kernel of every level, each defined in the room of the rule it
// computes, in a file named for the kernel and the level.
namespace kernel {
TwistKernel TwistPlain, TwistSse2, TwistAvx2, TwistAvx512;                 // core/random_twist_*.cpp
TicksKernel TicksReference;                                                // population/tick.cpp
TicksKernel TicksPlain, TicksSse2, TicksAvx2, TicksAvx512;                 // population/bug_step_*.cpp
StepBugsKernel StepBugsReference;                                          // population/tick.cpp
StepBugsKernel StepBugsPlain, StepBugsSse2, StepBugsAvx2, StepBugsAvx512;  // population/bug_step_*.cpp
PlaceOnRoomyScreenKernel PlaceOnRoomyScreenPlain, PlaceOnRoomyScreenSse2;  // bacteria/placement_*.cpp
FirstEmptyAttemptKernel FirstEmptyAttemptPlain, FirstEmptyAttemptAvx2,
    FirstEmptyAttemptAvx512;  // bacteria/attempt_scan_*.cpp
// The web edition's, in WebAssembly's SIMD (the files named *_wasm.*).
TwistKernel TwistWasm;
TicksKernel TicksWasm;
StepBugsKernel StepBugsWasm;
PlaceOnRoomyScreenKernel PlaceOnRoomyScreenWasm;
FirstEmptyAttemptKernel FirstEmptyAttemptWasm;
}  // namespace kernel

// Which level uses which kernel (core/kernels.cpp holds the tables). A wider
// level keeps a narrower kernel where wider vectors gained nothing.
//
//   level      twist      ticks, step bugs   roomy placement   empty-spot search
//   reference  plain      reference          plain             plain
//   plain      plain      plain              plain             plain
//   sse2       sse2       sse2               sse2              plain
//   avx2       avx2       avx2               sse2              avx2
//   avx512     avx512     avx512             sse2              avx512 (bands), avx2 (page, squares)
//   wasm       wasm       wasm               wasm              wasm (bands), plain (page, squares)
