#include "algorithms/haval.h"

#include <bit>

#include "cryptolib/frame/byte_order.h"
#include "cryptolib/frame/known_answer.h"
#include "cryptolib/frame/secure_wipe.h"
#include "cryptolib/frame/unroll.h"

namespace quillan {

namespace {

// The initial chaining values E0..E7: the first eight 32-bit words of pi's fraction.
constexpr std::uint32_t kInit[8] = {
    0x243f6a88, 0x85a308d3, 0x13198a2e, 0x03707344, 0xa4093822, 0x299f31d0, 0x082efa98, 0xec4e6c89,
};

// The message word that step j of pass p reads.
constexpr std::uint8_t kOrder[5][32] = {
    {
        0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15,
        16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31,
    },
    {
        5, 14, 26, 18, 11, 28, 7, 16, 0, 23, 20, 22, 1, 10, 4, 8,
        30, 3, 21, 9, 17, 24, 29, 6, 19, 12, 15, 13, 2, 25, 31, 27,
    },
    {
        19, 9, 4, 20, 28, 17, 8, 22, 29, 14, 25, 12, 24, 30, 16, 26,
        31, 15, 7, 3, 1, 0, 18, 27, 13, 6, 21, 10, 23, 11, 5, 2,
    },
    {
        24, 4, 0, 14, 2, 7, 28, 23, 26, 6, 30, 20, 18, 25, 19, 3,
        22, 11, 31, 21, 8, 27, 12, 9, 1, 29, 5, 15, 17, 10, 16, 13,
    },
    {
        27, 3, 21, 26, 17, 11, 20, 29, 19, 0, 12, 7, 13, 8, 31, 10,
        5, 9, 14, 30, 18, 6, 28, 24, 2, 23, 16, 22, 4, 1, 25, 15,
    },
};

// The constant that step j of passes 2 to 5 adds: the next 128 words of pi's fraction, in
// step order whatever word the step reads. Pass 1 adds none.
constexpr std::uint32_t kConstant[4][32] = {
    {
        0x452821e6, 0x38d01377, 0xbe5466cf, 0x34e90c6c, 0xc0ac29b7, 0xc97c50dd,
        0x3f84d5b5, 0xb5470917, 0x9216d5d9, 0x8979fb1b, 0xd1310ba6, 0x98dfb5ac,
        0x2ffd72db, 0xd01adfb7, 0xb8e1afed, 0x6a267e96, 0xba7c9045, 0xf12c7f99,
        0x24a19947, 0xb3916cf7, 0x0801f2e2, 0x858efc16, 0x636920d8, 0x71574e69,
        0xa458fea3, 0xf4933d7e, 0x0d95748f, 0x728eb658, 0x718bcd58, 0x82154aee,
        0x7b54a41d, 0xc25a59b5,
    },
    {
        0x9c30d539, 0x2af26013, 0xc5d1b023, 0x286085f0, 0xca417918, 0xb8db38ef,
        0x8e79dcb0, 0x603a180e, 0x6c9e0e8b, 0xb01e8a3e, 0xd71577c1, 0xbd314b27,
        0x78af2fda, 0x55605c60, 0xe65525f3, 0xaa55ab94, 0x57489862, 0x63e81440,
        0x55ca396a, 0x2aab10b6, 0xb4cc5c34, 0x1141e8ce, 0xa15486af, 0x7c72e993,
        0xb3ee1411, 0x636fbc2a, 0x2ba9c55d, 0x741831f6, 0xce5c3e16, 0x9b87931e,
        0xafd6ba33, 0x6c24cf5c,
    },
    {
        0x7a325381, 0x28958677, 0x3b8f4898, 0x6b4bb9af, 0xc4bfe81b, 0x66282193,
        0x61d809cc, 0xfb21a991, 0x487cac60, 0x5dec8032, 0xef845d5d, 0xe98575b1,
        0xdc262302, 0xeb651b88, 0x23893e81, 0xd396acc5, 0x0f6d6ff3, 0x83f44239,
        0x2e0b4482, 0xa4842004, 0x69c8f04a, 0x9e1f9b5e, 0x21c66842, 0xf6e96c9a,
        0x670c9c61, 0xabd388f0, 0x6a51a0d2, 0xd8542f68, 0x960fa728, 0xab5133a3,
        0x6eef0b6c, 0x137a3be4,
    },
    {
        0xba3bf050, 0x7efb2a98, 0xa1f1651d, 0x39af0176, 0x66ca593e, 0x82430e88,
        0x8cee8619, 0x456f9fb4, 0x7d84a5c3, 0x3b8b5ebe, 0xe06f75d8, 0x85c12073,
        0x401a449f, 0x56c16aa6, 0x4ed3aa62, 0x363f7706, 0x1bfedf72, 0x429b023d,
        0x37d0d724, 0xd00a1248, 0xdb0fead3, 0x49f1c09b, 0x075372c9, 0x80991b7b,
        0x25d479d8, 0xf6e8def7, 0xe3fe501a, 0xb6794c3b, 0x976ce0bd, 0x04c006ba,
        0xc1a94fb6, 0x409f60c4,
    },
};

// The state words T[a] that pass p binds to the Boolean function's parameters x6..x0.
constexpr std::uint8_t kPhi[5][7] = {
    {3, 4, 1, 0, 5, 2, 6},
    {6, 2, 1, 0, 3, 4, 5},
    {2, 6, 0, 4, 3, 1, 5},
    {1, 5, 3, 2, 0, 4, 6},
    {2, 5, 0, 6, 4, 3, 1},
};

// The Boolean function of pass kPass (1 to 5), with parameters x6..x0: the paper's sums of
// products, factored to fewer operations (equal on every input).
template <int kPass>
constexpr std::uint32_t F(std::uint32_t x6, std::uint32_t x5, std::uint32_t x4, std::uint32_t x3,
                          std::uint32_t x2, std::uint32_t x1, std::uint32_t x0) {
  if constexpr (kPass == 1) {
    return (x1 & (x0 ^ x4)) ^ (x2 & x5) ^ (x3 & x6) ^ x0;
  } else if constexpr (kPass == 2) {
    return (x2 & ((x1 & ~x3) ^ (x4 & x5) ^ x6 ^ x0)) ^ (x4 & (x1 ^ x5)) ^ (x3 & x5) ^ x0;
  } else if constexpr (kPass == 3) {
    return (x3 & ((x1 & x2) ^ x6 ^ x0)) ^ (x1 & x4) ^ (x2 & x5) ^ x0;
  } else if constexpr (kPass == 4) {
    return (x4 & ((x5 & ~x2) ^ (x3 & ~x6) ^ x1 ^ x6 ^ x0)) ^ (x3 & ((x1 & x2) ^ x5 ^ x6)) ^
           (x2 & x6) ^ x0;
  } else {
    return (x0 & ((x1 & x2 & x3) ^ ~x5)) ^ (x1 & x4) ^ (x2 & x5) ^ (x3 & x6);
  }
}

// The bytes of the last block after the pad: version 1, 5 passes and the low bits of the
// output length (0x29), then the output length in bits / 4 (0x40).
constexpr std::uint8_t kTrailer[2] = {0x29, 0x40};
constexpr std::size_t kTrailerStart = 118;

constexpr std::uint8_t kDigestLowercase[32] = {
    0x1a, 0x1d, 0xc8, 0x09, 0x9b, 0xda, 0xa7, 0xf3, 0x5b, 0x4d, 0xa4, 0xe8, 0x05, 0xf1, 0xa2, 0x8f,
    0xee, 0x90, 0x9d, 0x8d, 0xee, 0x92, 0x01, 0x98, 0x18, 0x5c, 0xbc, 0xae, 0xd8, 0xa1, 0x0a, 0x8d,
};
constexpr std::uint8_t kDigestAlphanumeric[32] = {
    0xc5, 0x64, 0x7f, 0xc6, 0xc1, 0x87, 0x7f, 0xff, 0x96, 0x74, 0x2f, 0x27, 0xe9, 0x26, 0x6b, 0x68,
    0x74, 0x89, 0x4f, 0x41, 0xa0, 0x8f, 0x59, 0x13, 0x03, 0x3d, 0x9d, 0x53, 0x2a, 0xed, 0xdb, 0x39,
};

}  // namespace

Haval::~Haval() {
  if (initialized_) Wipe();
}

bool Haval::KnownAnswerTest() const {
  Haval hash;
  return CheckHashVector(hash, "abcdefghijklmnopqrstuvwxyz", kDigestLowercase) &&
         CheckHashVector(hash, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
                         kDigestAlphanumeric);
}

void Haval::Init() {
  Wipe();
  for (int i = 0; i < 8; ++i) state_[i] = kInit[i];
  initialized_ = true;
}

[[gnu::flatten]] void Haval::CompressBlocks(const std::uint8_t* blocks, std::size_t count) {
  std::uint32_t w[32];
  for (; count > 0; --count, blocks += 128) {
    for (int i = 0; i < 32; ++i) w[i] = LoadLe32(blocks + 4 * i);
    std::uint32_t v[8];
    for (int i = 0; i < 8; ++i) v[i] = state_[i];
    // Step i (of all 160) works on T0..T7 = v[-i], ..., v[7 - i] (mod 8): the new T0 goes
    // where T7 was, so no variable moves.
    Unroll<160>([&](auto step) {
      constexpr std::size_t i = step;
      constexpr std::size_t pass = i / 32;
      constexpr std::size_t j = i % 32;
      constexpr auto& phi = kPhi[pass];
      const auto t = [&](std::size_t k) -> std::uint32_t& { return v[(k + 8 - i % 8) % 8]; };
      const std::uint32_t p = F<pass + 1>(t(phi[0]), t(phi[1]), t(phi[2]), t(phi[3]), t(phi[4]),
                                          t(phi[5]), t(phi[6]));
      std::uint32_t r = std::rotr(p, 7) + std::rotr(t(7), 11) + w[kOrder[pass][j]];
      if constexpr (pass > 0) r += kConstant[pass - 1][j];
      t(7) = r;
    });
    for (int i = 0; i < 8; ++i) state_[i] += v[i];
  }
  SecureFillObject(w, 0);
}

void Haval::Final(std::uint8_t* digest) {
  PadLastBlock(0x80, kTrailerStart);
  buffer()[kTrailerStart] = kTrailer[0];
  buffer()[kTrailerStart + 1] = kTrailer[1];
  StoreLe64(buffer() + 120, bit_count_low());
  CompressLastBlock();
  for (int i = 0; i < 8; ++i) StoreLe32(digest + 4 * i, state_[i]);
  Wipe();
}

void Haval::Wipe() {
  SecureFillObject(state_, 0);
  BlockHash::Wipe();
}

}  // namespace quillan
