// Which vector code the world may use on this CPU. Every vector path has a
// plain one beside it that gives the very same world.
#pragma once

// The vector paths exist only where the compiler targets x86; elsewhere (the
// web edition's WebAssembly) the plain paths are all there is.
#if defined(__x86_64__) || defined(__i386__)
#define VANTREL_X86 1
#else
#define VANTREL_X86 0
#endif

// From the narrowest to the widest; each CPU that has one has those before it.
enum class VectorCode { kPlain, kAvx2, kAvx512 };

// The widest vector code the CPU has, unless VANTREL_CPU names a narrower one
// (plain, avx2, avx512, or auto: what the CPU has). Decided once, at the first
// question.
VectorCode WidestVectorCode();
inline bool UseAvx2() { return WidestVectorCode() >= VectorCode::kAvx2; }
inline bool UseAvx512() { return WidestVectorCode() >= VectorCode::kAvx512; }

// Whether VANTREL_CPU may have this value; the values, for a message saying so.
bool IsVectorSetting(const char* value);
constexpr const char* kVectorSettings = "plain, avx2, avx512, auto";

// Tests: at most `widest`, as far as the CPU has it; gives what is used then.
VectorCode ForceVectorCode(VectorCode widest);
// Tests: VANTREL_CPU read again at the next question.
void ForgetVectorCode();
// Tests: the plain paths only (true), or back to what the CPU allows (false).
inline void ForcePlainPaths(bool plain) { ForceVectorCode(plain ? VectorCode::kPlain : VectorCode::kAvx512); }
