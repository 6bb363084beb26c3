#include "algorithms/ripemd128.h"

#include <bit>

#include "algorithms/ripemd_lines.h"
#include "cryptolib/frame/byte_order.h"
#include "cryptolib/frame/known_answer.h"
#include "cryptolib/frame/secure_wipe.h"
#include "cryptolib/frame/unroll.h"

namespace quillan {

namespace {

constexpr std::uint32_t kInit[4] = {
    0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476,
};

using ripemd_internal::F;
using ripemd_internal::kShiftLeft;
using ripemd_internal::kShiftRight;
using ripemd_internal::kWordLeft;
using ripemd_internal::kWordRight;

// The constant each round of the left and the right line adds.
constexpr std::uint32_t kConstantLeft[4] = {
    0x00000000, 0x5a827999, 0x6ed9eba1, 0x8f1bbcdc,
};
constexpr std::uint32_t kConstantRight[4] = {
    0x50a28be6, 0x5c4dd124, 0x6d703ef3, 0x00000000,
};
// The Boolean function of each round of the left and the right line.
constexpr int kFunctionLeft[4] = {1, 2, 3, 4};
constexpr int kFunctionRight[4] = {4, 3, 2, 1};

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
