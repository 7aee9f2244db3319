// The random source's twist at the avx2 level: 8 words at a time.
#include "core/lanes_avx2.h"
#include "core/kernels.h"
#include "core/random_twist_lanes.h"

void kernel::TwistAvx2() { TwistBlock<Lanes8>(); }
