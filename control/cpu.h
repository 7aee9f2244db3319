// Which vector code the world may use on this CPU. Every vector path has a
// plain one beside it that gives the very same world.
#pragma once

// AVX2 where the CPU has it, unless the environment has VANTREL_CPU=plain
// (the program's settings check the value). Decided once, at the first question.
bool UseAvx2();
// Tests: the plain paths only (true), or back to what the CPU allows (false).
void ForcePlainPaths(bool plain);
