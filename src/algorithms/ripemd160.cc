#include "algorithms/ripemd160.h"

#include <bit>

#include "cryptolib/byte_order.h"
#include "cryptolib/secure_wipe.h"
#include "cryptolib/unroll.h"

namespace quillan {

namespace {

constexpr std::uint32_t kInit[5] = {
    0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476, 0xc3d2e1f0,
};

// Step i of the left and the right line reads message word kWordLeft[i] / kWordRight[i],
// rotates by kShiftLeft[i] / kShiftRight[i] and adds the constant of its round (i / 16).
constexpr std::uint8_t kWordLeft[80] = {
    0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15,
    7, 4, 13, 1, 10, 6, 15, 3, 12, 0, 9, 5, 2, 14, 11, 8,
    3, 10, 14, 4, 9, 15, 8, 1, 2, 7, 0, 6, 13, 11, 5, 12,
    1, 9, 11, 10, 0, 8, 12, 4, 13, 3, 7, 15, 14, 5, 6, 2,
    4, 0, 5, 9, 7, 12, 2, 10, 14, 1, 3, 8, 11, 6, 15, 13,
};
constexpr std::uint8_t kWordRight[80] = {
    5, 14, 7, 0, 9, 2, 11, 4, 13, 6, 15, 8, 1, 10, 3, 12,
    6, 11, 3, 7, 0, 13, 5, 10, 14, 15, 8, 12, 4, 9, 1, 2,
    15, 5, 1, 3, 7, 14, 6, 9, 11, 8, 12, 2, 10, 0, 4, 13,
    8, 6, 4, 1, 3, 11, 15, 0, 5, 12, 2, 13, 9, 7, 10, 14,
    12, 15, 10, 4, 1, 5, 8, 7, 6, 2, 13, 14, 0, 3, 9, 11,
};
constexpr std::uint8_t kShiftLeft[80] = {
    11, 14, 15, 12, 5, 8, 7, 9, 11, 13, 14, 15, 6, 7, 9, 8,
    7, 6, 8, 13, 11, 9, 7, 15, 7, 12, 15, 9, 11, 7, 13, 12,
    11, 13, 6, 7, 14, 9, 13, 15, 14, 8, 13, 6, 5, 12, 7, 5,
    11, 12, 14, 15, 14, 15, 9, 8, 9, 14, 5, 6, 8, 6, 5, 12,
    9, 15, 5, 11, 6, 8, 13, 12, 5, 12, 13, 14, 11, 8, 5, 6,
};
constexpr std::uint8_t kShiftRight[80] = {
    8, 9, 9, 11, 13, 15, 15, 5, 7, 7, 8, 11, 14, 14, 12, 6,
    9, 13, 15, 7, 12, 8, 9, 11, 7, 7, 12, 7, 6, 15, 13, 11,
    9, 7, 15, 11, 8, 6, 6, 14, 12, 13, 5, 14, 13, 13, 7, 5,
    15, 5, 8, 11, 14, 14, 6, 14, 6, 9, 12, 9, 12, 5, 15, 8,
    8, 5, 12, 9, 12, 5, 14, 6, 8, 13, 6, 5, 15, 13, 11, 11,
};
constexpr std::uint32_t kConstantLeft[5] = {
    0x00000000, 0x5a827999, 0x6ed9eba1, 0x8f1bbcdc, 0xa953fd4e,
};
constexpr std::uint32_t kConstantRight[5] = {
    0x50a28be6, 0x5c4dd124, 0x6d703ef3, 0x7a6d76e9, 0x00000000,
};
// The Boolean function of each round of the left and the right line.
constexpr int kFunctionLeft[5] = {1, 2, 3, 4, 5};
constexpr int kFunctionRight[5] = {5, 4, 3, 2, 1};

// The five Boolean functions, numbered 1 to 5.
template <int kNumber>
constexpr std::uint32_t F(std::uint32_t x, std::uint32_t y, std::uint32_t z) {
  if constexpr (kNumber == 1) {
    return x ^ y ^ z;
  } else if constexpr (kNumber == 2) {
    return z ^ (x & (y ^ z));
  } else if constexpr (kNumber == 3) {
    return (x | ~y) ^ z;
  } else if constexpr (kNumber == 4) {
    return y ^ (z & (x ^ y));
  } else {
    return x ^ (y | ~z);
  }
}

// Step kStep of a line works on (a, b, c, d, e) = v[-kStep], ..., v[4 - kStep] (mod 5): the
// new b goes where a was and c is rotated where it stands, so no variable moves.
template <int kFunction, std::size_t kStep>
inline void LineStep(std::uint32_t (&v)[5], std::uint32_t word, int shift,
                     std::uint32_t constant) {
  std::uint32_t& a = v[(5 - kStep % 5) % 5];
  const std::uint32_t b = v[(6 - kStep % 5) % 5];
  std::uint32_t& c = v[(7 - kStep % 5) % 5];
  const std::uint32_t d = v[(8 - kStep % 5) % 5];
  const std::uint32_t e = v[(9 - kStep % 5) % 5];
  a = std::rotl(a + F<kFunction>(b, c, d) + word + constant, shift) + e;
  c = std::rotl(c, 10);
}

constexpr std::uint8_t kDigestA[20] = {
    0x0b, 0xdc, 0x9d, 0x2d, 0x25, 0x6b, 0x3e, 0xe9, 0xda, 0xae, 0x34, 0x7b, 0xe6, 0xf4, 0xdc, 0x83,
    0x5a, 0x46, 0x7f, 0xfe,
};
constexpr std::uint8_t kDigestAlphabet[20] = {
    0xf7, 0x1c, 0x27, 0x10, 0x9c, 0x69, 0x2c, 0x1b, 0x56, 0xbb, 0xdc, 0xeb, 0x5b, 0x9d, 0x28, 0x65,
    0xb3, 0x70, 0x8d, 0xbc,
};

}  // namespace

Ripemd160::Ripemd160() : MdHash(kInit) {}

bool Ripemd160::KnownAnswerTest() const {
  Ripemd160 hash;
  return CheckHashVector(hash, "a", kDigestA) &&
         CheckHashVector(hash, "abcdefghijklmnopqrstuvwxyz", kDigestAlphabet);
}

[[gnu::flatten]] void Ripemd160::CompressBlocks(const std::uint8_t* blocks, std::size_t count) {
  std::uint32_t x[16];
  for (; count > 0; --count, blocks += 64) {
    for (int i = 0; i < 16; ++i) x[i] = LoadLe32(blocks + 4 * i);
    std::uint32_t left[5];
    std::uint32_t right[5];
    for (int i = 0; i < 5; ++i) left[i] = right[i] = state_[i];
    // The two lines run side by side, step by step.
    Unroll<80>([&](auto step) {
      constexpr std::size_t i = step;
      constexpr std::size_t round = i / 16;
      LineStep<kFunctionLeft[round], i>(left, x[kWordLeft[i]], kShiftLeft[i], kConstantLeft[round]);
      LineStep<kFunctionRight[round], i>(right, x[kWordRight[i]], kShiftRight[i],
                                         kConstantRight[round]);
    });
    const std::uint32_t t = state_[1] + left[2] + right[3];
    state_[1] = state_[2] + left[3] + right[4];
    state_[2] = state_[3] + left[4] + right[0];
    state_[3] = state_[4] + left[0] + right[1];
    state_[4] = state_[0] + left[1] + right[2];
    state_[0] = t;
  }
  SecureFillObject(x, 0);
}

}  // namespace quillan
