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

// AVX2 where the CPU has it, unless the environment has VANTREL_CPU=plain
// (the program's settings check the value). Decided once, at the first question.
bool UseAvx2();
// Tests: the plain paths only (true), or back to what the CPU allows (false).
void ForcePlainPaths(bool plain);
