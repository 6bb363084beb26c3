#include "algorithms/ripemd160.h"

#include <bit>

#include "algorithms/ripemd_lines.h"
#include "cryptolib/frame/byte_order.h"
#include "cryptolib/frame/known_answer.h"
#include "cryptolib/frame/secure_wipe.h"
#include "cryptolib/frame/unroll.h"

namespace quillan {

namespace {

constexpr std::uint32_t kInit[5] = {
    0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476, 0xc3d2e1f0,
};

using ripemd_internal::F;
using ripemd_internal::kShiftLeft;
using ripemd_internal::kShiftRight;
using ripemd_internal::kWordLeft;
using ripemd_internal::kWordRight;

// The constant each round of the left and the right line adds.
constexpr std::uint32_t kConstantLeft[5] = {
    0x00000000, 0x5a827999, 0x6ed9eba1, 0x8f1bbcdc, 0xa953fd4e,
};
constexpr std::uint32_t kConstantRight[5] = {
    0x50a28be6, 0x5c4dd124, 0x6d703ef3, 0x7a6d76e9, 0x00000000,
};
// The Boolean function of each round of the left and the right line.
constexpr int kFunctionLeft[5] = {1, 2, 3, 4, 5};
constexpr int kFunctionRight[5] = {5, 4, 3, 2, 1};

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
