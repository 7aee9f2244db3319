// Words side by side in plain arrays, with the primitives the generic vector
// forms (core/random_twist_lanes.h) are written over, each a loop over the
// words: portable code, which a compiler may still carry out a vector at a
// time where the target has vectors. Only kernel files of the plain level
// include this; everything in it is local to each of them.
#pragma once

#include <cstdint>
#include <cstring>

namespace kernel {
namespace {

template <int kWords>
struct PlainLanes {
  struct V {
    std::uint32_t w[kWords];
  };
  static constexpr int kWidth = kWords;
  template <typename Op>
  static V Each(Op op) {
    V r;
    for (int i = 0; i < kWords; ++i) r.w[i] = op(i);
    return r;
  }
  static V Load(const std::uint32_t* at) {
    V r;
    std::memcpy(r.w, at, sizeof r.w);
    return r;
  }
  static void Store(std::uint32_t* at, const V& v) { std::memcpy(at, v.w, sizeof v.w); }
  static V Splat(std::uint32_t value) {
    return Each([value](int) { return value; });
  }
  static V Xor(const V& a, const V& b) {
    return Each([&](int i) { return a.w[i] ^ b.w[i]; });
  }
  template <int kBits>
  static V ShiftRight(const V& v) {
    return Each([&](int i) { return v.w[i] >> kBits; });
  }
  template <int kBits>
  static V ShiftLeft(const V& v) {
    return Each([&](int i) { return v.w[i] << kBits; });
  }
  // a ^ (b & c)
  static V XorAnd(const V& a, const V& b, const V& c) {
    return Each([&](int i) { return a.w[i] ^ (b.w[i] & c.w[i]); });
  }
  // The bits of a where mask has them, of b elsewhere.
  static V Select(const V& mask, const V& a, const V& b) {
    return Each([&](int i) { return (a.w[i] & mask.w[i]) | (b.w[i] & ~mask.w[i]); });
  }
  // v ^ value in the words where odd is odd.
  static V XorWhereOdd(const V& v, const V& odd, std::uint32_t value) {
    return Each([&](int i) { return v.w[i] ^ ((0u - (odd.w[i] & 1u)) & value); });
  }
};

}  // namespace
}  // namespace kernel
