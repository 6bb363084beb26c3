#include "algorithms/ripemd128.h"

#include <bit>

#include "cryptolib/byte_order.h"
#include "cryptolib/secure_wipe.h"
#include "cryptolib/unroll.h"

namespace quillan {

namespace {

constexpr std::uint32_t kInit[4] = {
    0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476,
};

// Step i of the left and the right line reads message word kWordLeft[i] / kWordRight[i],
// rotates by kShiftLeft[i] / kShiftRight[i] and adds the constant of its round (i / 16).
constexpr std::uint8_t kWordLeft[64] = {
    0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15,
    7, 4, 13, 1, 10, 6, 15, 3, 12, 0, 9, 5, 2, 14, 11, 8,
    3, 10, 14, 4, 9, 15, 8, 1, 2, 7, 0, 6, 13, 11, 5, 12,
    1, 9, 11, 10, 0, 8, 12, 4, 13, 3, 7, 15, 14, 5, 6, 2,
};
constexpr std::uint8_t kWordRight[64] = {
    5, 14, 7, 0, 9, 2, 11, 4, 13, 6, 15, 8, 1, 10, 3, 12,
    6, 11, 3, 7, 0, 13, 5, 10, 14, 15, 8, 12, 4, 9, 1, 2,
    15, 5, 1, 3, 7, 14, 6, 9, 11, 8, 12, 2, 10, 0, 4, 13,
    8, 6, 4, 1, 3, 11, 15, 0, 5, 12, 2, 13, 9, 7, 10, 14,
};
constexpr std::uint8_t kShiftLeft[64] = {
    11, 14, 15, 12, 5, 8, 7, 9, 11, 13, 14, 15, 6, 7, 9, 8,
    7, 6, 8, 13, 11, 9, 7, 15, 7, 12, 15, 9, 11, 7, 13, 12,
    11, 13, 6, 7, 14, 9, 13, 15, 14, 8, 13, 6, 5, 12, 7, 5,
    11, 12, 14, 15, 14, 15, 9, 8, 9, 14, 5, 6, 8, 6, 5, 12,
};
constexpr std::uint8_t kShiftRight[64] = {
    8, 9, 9, 11, 13, 15, 15, 5, 7, 7, 8, 11, 14, 14, 12, 6,
    9, 13, 15, 7, 12, 8, 9, 11, 7, 7, 12, 7, 6, 15, 13, 11,
    9, 7, 15, 11, 8, 6, 6, 14, 12, 13, 5, 14, 13, 13, 7, 5,
    15, 5, 8, 11, 14, 14, 6, 14, 6, 9, 12, 9, 12, 5, 15, 8,
};
constexpr std::uint32_t kConstantLeft[4] = {
    0x00000000, 0x5a827999, 0x6ed9eba1, 0x8f1bbcdc,
};
constexpr std::uint32_t kConstantRight[4] = {
    0x50a28be6, 0x5c4dd124, 0x6d703ef3, 0x00000000,
};
// The Boolean function of each round of the left and the right line.
constexpr int kFunctionLeft[4] = {1, 2, 3, 4};
constexpr int kFunctionRight[4] = {4, 3, 2, 1};

// The four Boolean functions, numbered 1 to 4.
template <int kNumber>
constexpr std::uint32_t F(std::uint32_t x, std::uint32_t y, std::uint32_t z) {
  if constexpr (kNumber == 1) {
    return x ^ y ^ z;
  } else if constexpr (kNumber == 2) {
    return z ^ (x & (y ^ z));
  } else if constexpr (kNumber == 3) {
    return (x | ~y) ^ z;
  } else {
    return y ^ (z & (x ^ y));
  }
}

// Step kStep of a line works on (a, b, c, d) = v[-kStep], ..., v[3 - kStep] (mod 4): the
// new b goes where a was, so no variable moves.
template <int kFunction, std::size_t kStep>
inline void LineStep(std::uint32_t (&v)[4], std::uint32_t word, int shift,
                     std::uint32_t constant) {
  std::uint32_t& a = v[(4 - kStep % 4) % 4];
  const std::uint32_t b = v[(5 - kStep % 4) % 4];
  const std::uint32_t c = v[(6 - kStep % 4) % 4];
  const std::uint32_t d = v[(7 - kStep % 4) % 4];
  a = std::rotl(a + F<kFunction>(b, c, d) + word + constant, shift);
}

constexpr std::uint8_t kDigestA[16] = {
    0x86, 0xbe, 0x7a, 0xfa, 0x33, 0x9d, 0x0f, 0xc7, 0xcf, 0xc7, 0x85, 0xe7, 0x2f, 0x57, 0x8d, 0x33,
};
constexpr std::uint8_t kDigestAlphabet[16] = {
    0xfd, 0x2a, 0xa6, 0x07, 0xf7, 0x1d, 0xc8, 0xf5, 0x10, 0x71, 0x49, 0x22, 0xb3, 0x71, 0x83, 0x4e,
};

}  // namespace

Ripemd128::Ripemd128() : MdHash(kInit) {}

bool Ripemd128::KnownAnswerTest() const {
  Ripemd128 hash;
  return CheckHashVector(hash, "a", kDigestA) &&
         CheckHashVector(hash, "abcdefghijklmnopqrstuvwxyz", kDigestAlphabet);
}

[[gnu::flatten]] void Ripemd128::CompressBlocks(const std::uint8_t* blocks, std::size_t count) {
  std::uint32_t x[16];
  for (; count > 0; --count, blocks += 64) {
    for (int i = 0; i < 16; ++i) x[i] = LoadLe32(blocks + 4 * i);
    std::uint32_t left[4];
    std::uint32_t right[4];
    for (int i = 0; i < 4; ++i) left[i] = right[i] = state_[i];
    // The two lines run side by side, step by step.
    Unroll<64>([&](auto step) {
      constexpr std::size_t i = step;
      constexpr std::size_t round = i / 16;
      LineStep<kFunctionLeft[round], i>(left, x[kWordLeft[i]], kShiftLeft[i], kConstantLeft[round]);
      LineStep<kFunctionRight[round], i>(right, x[kWordRight[i]], kShiftRight[i],
                                         kConstantRight[round]);
    });
    const std::uint32_t t = state_[1] + left[2] + right[3];
    state_[1] = state_[2] + left[3] + right[0];
    state_[2] = state_[3] + left[0] + right[1];
    state_[3] = state_[0] + left[1] + right[2];
    state_[0] = t;
  }
  SecureFillObject(x, 0);
}

}  // namespace quillan
