// Four 32-bit lanes in one WebAssembly SIMD vector: the primitives the generic
// vector forms (core/random_twist_lanes.h) are written over, in the web
// edition's own instructions. Only kernel files of the wasm level include
// this; everything in it is local to each of them.
#pragma once

#include <wasm_simd128.h>

#include <cstdint>

namespace kernel {
namespace {

struct WasmLanes4 {
  using V = v128_t;
  static constexpr int kWidth = 4;
  static V Load(const std::uint32_t* at) { return wasm_v128_load(at); }
  static void Store(std::uint32_t* at, V v) { wasm_v128_store(at, v); }
  static V Splat(std::uint32_t v) { return wasm_u32x4_splat(v); }
  static V Xor(V a, V b) { return wasm_v128_xor(a, b); }
  static V And(V a, V b) { return wasm_v128_and(a, b); }
  template <int kBits>
  static V ShiftRight(V v) { return wasm_u32x4_shr(v, kBits); }
  template <int kBits>
  static V ShiftLeft(V v) { return wasm_i32x4_shl(v, kBits); }
  // a ^ (b & c)
  static V XorAnd(V a, V b, V c) { return wasm_v128_xor(a, wasm_v128_and(b, c)); }
  // The bits of a where mask has them, of b elsewhere: one instruction here.
  static V Select(V mask, V a, V b) { return wasm_v128_bitselect(a, b, mask); }
  // v ^ value in the lanes where odd is odd: the lowest bit spread over its
  // lane by two shifts, with no constant to load.
  static V XorWhereOdd(V v, V odd, std::uint32_t value) {
    const V wanted = wasm_i32x4_shr(wasm_i32x4_shl(odd, 31), 31);
    return wasm_v128_xor(v, wasm_v128_and(wanted, Splat(value)));
  }
};

}  // namespace
}  // namespace kernel
