// The random source's twist at the avx512 level: 16 words at a time.
#include "core/lanes_avx512.h"
#include "core/kernels.h"
#include "core/random_twist_lanes.h"

void kernel::TwistAvx512() { TwistBlock<Lanes16>(); }
