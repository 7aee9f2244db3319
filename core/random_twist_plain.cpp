// The random source's twist at the plain level, a word at a time: the plain
// reading of the generator, which every vector twist gives word for word.
#include "core/kernels.h"
#include "core/random_block.h"

namespace kernel {
namespace {

using namespace random_source;

std::uint32_t Mix(std::uint32_t upper, std::uint32_t lower, std::uint32_t far) {
  const std::uint32_t y = (upper & kUpper) | (lower & kLower);
  return far ^ (y >> 1) ^ ((0u - (y & 1u)) & kMatrix);
}

}  // namespace
}  // namespace kernel

// One pass over the block: the first 227 words are mixed with words still to
// be twisted, the others with words twisted earlier in the same pass.
void kernel::TwistPlain() {
  int i = 0;
  for (; i < kBlockWords - kShift; ++i) block[i] = Mix(block[i], block[i + 1], block[i + kShift]);
  for (; i < kBlockWords - 1; ++i) block[i] = Mix(block[i], block[i + 1], block[i + kShift - kBlockWords]);
  block[kBlockWords - 1] = Mix(block[kBlockWords - 1], block[0], block[kShift - 1]);
  TemperBlock();
}
