// The random source's twist at the sse2 level: 4 words at a time.
#include "core/lanes_sse2.h"
#include "core/kernels.h"
#include "core/random_twist_lanes.h"

void kernel::TwistSse2() { TwistBlock<Lanes4>(); }
