// The choice between the vector and the plain paths, made once from the CPU
// and VANTREL_CPU, so that the tests can run the same worlds both ways.
#include "control/cpu.h"

#include <cstdlib>
#include <cstring>

namespace {

#if VANTREL_X86
bool CpuHasAvx2() { return __builtin_cpu_supports("avx2"); }
#else
bool CpuHasAvx2() { return false; }
#endif

bool PlainAsked() {
  const char* setting = std::getenv("VANTREL_CPU");
  return setting != nullptr && std::strcmp(setting, "plain") == 0;
}

int avx2 = -1;  // -1 until first asked

}  // namespace

bool UseAvx2() {
  if (avx2 < 0) avx2 = CpuHasAvx2() && !PlainAsked();
  return avx2 == 1;
}

void ForcePlainPaths(bool plain) { avx2 = !plain && CpuHasAvx2(); }
