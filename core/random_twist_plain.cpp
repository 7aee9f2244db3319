// The random source's twist at the plain level: the generic twist over words
// in plain arrays, eight at a time, each new word tempered as soon as it is
// made. The same block and outputs as the twist word by word, which the tests
// hold every twist to.
#include "core/kernels.h"
#include "core/lanes_plain.h"
#include "core/random_twist_lanes.h"

void kernel::TwistPlain() { TwistBlock<PlainLanes<8>>(); }
