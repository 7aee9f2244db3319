// The generator's twist written once over a lane type (core/lanes_*.h), each
// new word tempered as soon as it is made: the same block and the same
// outputs as the plain twist (core/random_twist_plain.cpp), a vector of words
// at a time. Included only by the twist kernels of the vector levels.
#pragma once

#include "core/random_block.h"

namespace kernel {
namespace {

using random_source::block, random_source::outputs, random_source::kBlockWords, random_source::kShift;

// A pass twists the first 227 words with words still to come, 397 on, and the
// others with words it has twisted already, 227 back. The first step's words
// are copied past the block's end, where the first part's last step finds the
// new words it needs 397 on, and the last word its new next word; so the first
// part runs on to a whole step and every step has fixed distances.
constexpr int kFirstPart = kBlockWords - kShift, kBack = kShift - kBlockWords;
constexpr int SecondPart(int width) { return (kFirstPart + width - 1) / width * width; }

template <typename L>
typename L::V Temper(typename L::V y) {
  using random_source::kTemperB, random_source::kTemperC;
  y = L::Xor(y, L::template ShiftRight<11>(y));
  y = L::XorAnd(y, L::template ShiftLeft<7>(y), L::Splat(kTemperB));
  y = L::XorAnd(y, L::template ShiftLeft<15>(y), L::Splat(kTemperC));
  return L::Xor(y, L::template ShiftRight<18>(y));
}

// Words i.. from their old selves, the old words after them, and the words
// `far` places on; the matrix goes in where the next word is odd.
template <typename L>
void TwistStep(int i, int far) {
  using random_source::kMatrix, random_source::kUpper;
  const typename L::V next = L::Load(block + i + 1);
  const typename L::V y = L::Select(L::Splat(kUpper), L::Load(block + i), next);
  const typename L::V shifted = L::Xor(L::Load(block + i + far), L::template ShiftRight<1>(y));
  const typename L::V twisted = L::XorWhereOdd(shifted, next, kMatrix);
  L::Store(block + i, twisted);
  L::Store(outputs + i, Temper<L>(twisted));
}

template <typename L>
void TwistBlock() {
  constexpr int w = L::kWidth;
  static_assert(SecondPart(w) - kFirstPart <= random_source::kSpareWords && w <= random_source::kSpareWords,
                "the copy holds every new word reached 397 on");
  static_assert((kBlockWords - SecondPart(w)) % w == 0, "the second part is whole steps");
  constexpr int second = SecondPart(w);
  TwistStep<L>(0, kShift);
  L::Store(block + kBlockWords, L::Load(block));
#pragma GCC unroll 4
  for (int i = w; i < second; i += w) TwistStep<L>(i, kShift);
#pragma GCC unroll 4
  for (int i = second; i < kBlockWords; i += w) TwistStep<L>(i, kBack);
}

}  // namespace
}  // namespace kernel
