// The choice between the vector and the plain paths, made once from the CPU
// and VANTREL_CPU, so that the tests can run the same worlds every way.
#include "core/cpu.h"

#include <cstdlib>
#include <cstring>

namespace {

struct Setting {
  const char* name;
  VectorCode widest;
};
// auto asks for nothing narrower than the CPU has.
constexpr Setting kSettings[] = {
    {"plain", VectorCode::kPlain}, {"avx2", VectorCode::kAvx2}, {"avx512", VectorCode::kAvx512}, {"auto", VectorCode::kAvx512}};

// The AVX-512 paths use only its foundation, on top of AVX2; the checks include
// the operating system's saving of the wider registers.
VectorCode CpuWidest() {
#if VANTREL_X86
  if (!__builtin_cpu_supports("avx2")) return VectorCode::kPlain;
  return __builtin_cpu_supports("avx512f") ? VectorCode::kAvx512 : VectorCode::kAvx2;
#else
  return VectorCode::kPlain;
#endif
}

// What VANTREL_CPU allows; a value the settings would refuse allows everything.
VectorCode Asked() {
  const char* setting = std::getenv("VANTREL_CPU");
  if (setting != nullptr)
    for (const Setting& s : kSettings)
      if (std::strcmp(setting, s.name) == 0) return s.widest;
  return VectorCode::kAvx512;
}

VectorCode Narrower(VectorCode a, VectorCode b) { return a < b ? a : b; }

bool decided = false;
VectorCode widestInUse = VectorCode::kPlain;

}  // namespace

VectorCode WidestVectorCode() {
  if (!decided) ForceVectorCode(Asked());
  return widestInUse;
}

bool IsVectorSetting(const char* value) {
  for (const Setting& s : kSettings)
    if (std::strcmp(value, s.name) == 0) return true;
  return false;
}

VectorCode ForceVectorCode(VectorCode widest) {
  decided = true;
  widestInUse = Narrower(widest, CpuWidest());
  return widestInUse;
}

void ForgetVectorCode() { decided = false; }
