// Every vector code the world may run on, for the tests that run a rule each
// way (a code the CPU lacks falls back to the widest it has).
#pragma once

#include "core/cpu.h"

inline constexpr VectorCode kEveryVectorCode[] = {VectorCode::kPlain, VectorCode::kAvx2, VectorCode::kAvx512};

inline const char* VectorCodeName(VectorCode code) {
  switch (code) {
    case VectorCode::kPlain: return "Plain";
    case VectorCode::kAvx2: return "Avx2";
    case VectorCode::kAvx512: return "Avx512";
  }
  return "?";
}
