// The random source's twist at the wasm level: 4 words at a time in
// WebAssembly's SIMD.
#include "core/kernels.h"
#include "core/lanes_wasm.h"
#include "core/random_twist_lanes.h"

void kernel::TwistWasm() { TwistBlock<WasmLanes4>(); }
