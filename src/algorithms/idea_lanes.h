// IDEA on many blocks at once in 16-bit SIMD lanes, written once over an instruction-set
// adapter (Ops) so that the SSE2 and the AVX2 source each compile it for their own set.
// Include it only from those sources, after their target is set.
//
// Ops provides: V (a vector of kLanes 16-bit lanes), Load/Store (unaligned), Set1, Zero,
// Add, Sub, Xor, And, MulLo, MulHi (unsigned), SubsU (unsigned saturating), CmpEq,
// SwapBytes (within each lane), UnpackLo16/Hi16/Lo32/Hi32/Lo64/Hi64 (per 128 bits).
#ifndef QUILLAN_ALGORITHMS_IDEA_LANES_H_
#define QUILLAN_ALGORITHMS_IDEA_LANES_H_

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "cryptolib/frame/secure_wipe.h"

namespace quillan::idea_internal {

template <typename Ops>
class IdeaLanes {
 public:
  using V = typename Ops::V;
  // Blocks per vector set: four vectors hold kLanes blocks, one 16-bit word of each per lane.
  static constexpr std::size_t kLanes = sizeof(V) / 2;

  explicit IdeaLanes(const std::uint16_t* keys) {
    for (int i = 0; i < 52; ++i) {
      key_[i] = Ops::Set1(keys[i]);
      negated_key_[i] = Ops::Set1(static_cast<std::uint16_t>(0x10000 - keys[i]));
      key_is_zero_[i] = keys[i] == 0;
    }
  }
  ~IdeaLanes() {
    SecureFill(key_, 0, sizeof(key_));
    SecureFill(negated_key_, 0, sizeof(negated_key_));
    SecureFill(key_is_zero_, 0, sizeof(key_is_zero_));
  }
  IdeaLanes(const IdeaLanes&) = delete;
  IdeaLanes& operator=(const IdeaLanes&) = delete;

  // count blocks of any number; kSets * kLanes at a time, then a single set, then the rest
  // through a zero-filled buffer.
  void Run(const std::uint8_t* in, std::uint8_t* out, std::size_t count) const {
    constexpr std::size_t kStep = 2 * kLanes;
    for (; count >= kStep; count -= kStep, in += 8 * kStep, out += 8 * kStep) {
      Step<2>(in, out);
    }
    if (count >= kLanes) {
      Step<1>(in, out);
      count -= kLanes;
      in += 8 * kLanes;
      out += 8 * kLanes;
    }
    if (count > 0) {
      std::uint8_t buffer[8 * kLanes] = {};
      std::memcpy(buffer, in, 8 * count);
      Step<1>(buffer, buffer);
      std::memcpy(out, buffer, 8 * count);
      SecureFill(buffer, 0, sizeof(buffer));
    }
  }

 private:
  // x * key[i] modulo 65537 with 0 standing for 65536. With lo and hi the halves of the
  // 32-bit product, the residue is lo - hi, plus 1 when lo < hi; lo == hi only when a factor
  // is 0 (65537 is prime), where the product is 1 - (other factor).
  V Mul(V x, int i) const {
    if (key_is_zero_[i]) return Ops::Sub(Ops::Set1(1), x);
    const V lo = Ops::MulLo(x, key_[i]);
    const V hi = Ops::MulHi(x, key_[i]);
    const V hi_not_below_lo = Ops::CmpEq(Ops::SubsU(lo, hi), Ops::Zero());
    const V t = Ops::Sub(Ops::Sub(lo, hi), hi_not_below_lo);
    const V x_is_zero = Ops::CmpEq(x, Ops::Zero());
    return Ops::Add(t, Ops::And(x_is_zero, negated_key_[i]));
  }

  // Four vectors of whole blocks become one vector per word position (and back: the same
  // exchange is its own inverse), each 128-bit part on its own.
  static void Transpose(V& a, V& b, V& c, V& d) {
    const V t0 = Ops::UnpackLo16(a, b);
    const V t1 = Ops::UnpackHi16(a, b);
    const V t2 = Ops::UnpackLo16(c, d);
    const V t3 = Ops::UnpackHi16(c, d);
    const V u0 = Ops::UnpackLo32(t0, t2);
    const V u1 = Ops::UnpackHi32(t0, t2);
    const V u2 = Ops::UnpackLo32(t1, t3);
    const V u3 = Ops::UnpackHi32(t1, t3);
    a = Ops::UnpackLo64(u0, u2);
    b = Ops::UnpackHi64(u0, u2);
    c = Ops::UnpackLo64(u1, u3);
    d = Ops::UnpackHi64(u1, u3);
  }

  // kSets independent sets of kLanes blocks, interleaved so that one set's multiplications
  // run while another's wait.
  template <int kSets>
  void Step(const std::uint8_t* in, std::uint8_t* out) const {
    V x1[kSets], x2[kSets], x3[kSets], x4[kSets];
    for (int s = 0; s < kSets; ++s) {
      const std::uint8_t* p = in + s * 8 * kLanes;
      x1[s] = Ops::SwapBytes(Ops::Load(p));
      x2[s] = Ops::SwapBytes(Ops::Load(p + sizeof(V)));
      x3[s] = Ops::SwapBytes(Ops::Load(p + 2 * sizeof(V)));
      x4[s] = Ops::SwapBytes(Ops::Load(p + 3 * sizeof(V)));
      Transpose(x1[s], x2[s], x3[s], x4[s]);
    }
    for (int j = 0; j < 48; j += 6) {
#pragma GCC unroll 4
      for (int s = 0; s < kSets; ++s) {
        x1[s] = Mul(x1[s], j);
        x2[s] = Ops::Add(x2[s], key_[j + 1]);
        x3[s] = Ops::Add(x3[s], key_[j + 2]);
        x4[s] = Mul(x4[s], j + 3);
        const V t0 = Mul(Ops::Xor(x1[s], x3[s]), j + 4);
        const V t1 = Mul(Ops::Add(t0, Ops::Xor(x2[s], x4[s])), j + 5);
        const V t2 = Ops::Add(t0, t1);
        x1[s] = Ops::Xor(x1[s], t1);
        x4[s] = Ops::Xor(x4[s], t2);
        const V exchanged = Ops::Xor(x2[s], t2);
        x2[s] = Ops::Xor(x3[s], t1);
        x3[s] = exchanged;
      }
    }
    for (int s = 0; s < kSets; ++s) {
      // The output transformation undoes the last exchange.
      V y1 = Mul(x1[s], 48);
      V y2 = Ops::Add(x3[s], key_[49]);
      V y3 = Ops::Add(x2[s], key_[50]);
      V y4 = Mul(x4[s], 51);
      Transpose(y1, y2, y3, y4);
      std::uint8_t* p = out + s * 8 * kLanes;
      Ops::Store(p, Ops::SwapBytes(y1));
      Ops::Store(p + sizeof(V), Ops::SwapBytes(y2));
      Ops::Store(p + 2 * sizeof(V), Ops::SwapBytes(y3));
      Ops::Store(p + 3 * sizeof(V), Ops::SwapBytes(y4));
    }
  }

  V key_[52];
  V negated_key_[52];
  bool key_is_zero_[52];
};

}  // namespace quillan::idea_internal

#endif  // QUILLAN_ALGORITHMS_IDEA_LANES_H_
