#include "algorithms/mars.h"

#include <bit>
#include <cstddef>
#include <cstring>

#include "algorithms/mars_tables.h"
#include "cryptolib/frame/byte_order.h"
#include "cryptolib/frame/errors.h"
#include "cryptolib/frame/known_answer.h"
#include "cryptolib/frame/secure_wipe.h"
#include "cryptolib/frame/serial_cbc.h"

// The interleaved rounds are scalar work with a table lookup per byte; packing their
// arithmetic into vector registers would only add moves between the register files.
#if !defined(__clang__)
#pragma GCC optimize("no-tree-vectorize")
#endif

namespace quillan {

namespace {

using mars::kSbox;

constexpr const std::uint32_t* kS0 = kSbox;
constexpr const std::uint32_t* kS1 = kSbox + 256;

constexpr int kMaxKeyWords = 39;
constexpr int kStirringPasses = 7;

std::uint32_t Byte(std::uint32_t v, int n) { return (v >> (8 * n)) & 0xFF; }

// The fixing mask of a multiplication key w (its two low bits already set): the bits that
// lie inside a run of ten or more equal bits, neither end of the run included, bits 2..30.
// Bit 31 counts too when it ends a run of zeros (bits 22..31 all clear): the first MARS
// document resets it only for a run of ones, and keys expanded here must stay compatible
// with that.
std::uint32_t FixingMask(std::uint32_t w) {
  std::uint32_t mask = 0;
  int start = 0;
  while (start < 32) {
    const std::uint32_t bit = (w >> start) & 1;
    int end = start;
    while (end < 31 && ((w >> (end + 1)) & 1) == bit) ++end;
    if (end - start + 1 >= 10) {
      for (int l = start + 1; l < end; ++l) {
        if (l >= 2) mask |= 1u << l;
      }
      if (end == 31 && bit == 0) mask |= 1u << 31;
    }
    start = end + 1;
  }
  return mask;
}

// The E-function of the core rounds: from the source word and two subkeys, the three
// outputs that are added to (or XORed into) the other words.
struct EOutput {
  std::uint32_t l, m, r;
};

[[gnu::always_inline]] inline EOutput EFunction(std::uint32_t in, std::uint32_t add_key,
                                                std::uint32_t mul_key) {
  std::uint32_t m = in + add_key;
  std::uint32_t r = std::rotl(in, 13) * mul_key;
  std::uint32_t l = kSbox[m & 511];
  r = std::rotl(r, 5);
  m = std::rotl(m, static_cast<int>(r & 31));
  l ^= r;
  r = std::rotl(r, 5);
  l ^= r;
  l = std::rotl(l, static_cast<int>(r & 31));
  return {l, m, r};
}

// The three known-answer vectors that MARS's ciphertexts are checked against.
constexpr HexBlockVector kVectors[] = {
    {"3251b3dede96c2836b9e063938244c99", 128, "3251b3dede96c2836b9e063938244c99",
     "f94512a9b42d034ec4792204d708a69b"},
    {"791739a58b04581a93a953a82c10411dd158860838874d95", 192,
     "6761c42d3e6142d2a84fbfadb383158f", "cb340326457f586d54bdd2e0571c19bd"},
    {"fba167983e7aef22317ce28c02aae1a3e8e5cc3cedbea82a99dbc39ad65e7227", 256,
     "1344aba4d3c44708a8a72116d4f49384", "ddaca167e36331be2c1c9f5fe38fa4b8"},
};

}  // namespace

void MarsExpandKey(const std::uint8_t* key, std::uint32_t size_bits,
                   std::uint32_t subkeys[Mars::kSubkeyCount]) {
  const int n = static_cast<int>(size_bits / 32);
  std::uint32_t words[kMaxKeyWords];
  for (int i = 0; i < n; ++i) words[i] = LoadLe32(key + 4 * i);

  // t[7 + i] is T[i]; T[-7..-1] are the first seven S-box words.
  std::uint32_t t[7 + 40];
  for (int i = 0; i < 7; ++i) t[i] = kSbox[i];
  for (int i = 0; i < 39; ++i) {
    t[7 + i] = std::rotl(t[i] ^ t[7 + i - 2], 3) ^ words[i % n] ^ static_cast<std::uint32_t>(i);
  }
  t[7 + 39] = static_cast<std::uint32_t>(n);
  std::uint32_t* tt = t + 7;
  for (int pass = 0; pass < kStirringPasses; ++pass) {
    for (int i = 1; i < 40; ++i) tt[i] = std::rotl(tt[i] + kSbox[tt[i - 1] & 511], 9);
    tt[0] = std::rotl(tt[0] + kSbox[tt[39] & 511], 9);
  }
  for (int i = 0; i < 40; ++i) subkeys[7 * i % 40] = tt[i];

  // Multiplication keys: set the two low bits and break up long runs of equal bits.
  const std::uint32_t* b = kSbox + 265;
  for (int i = 5; i <= 35; i += 2) {
    const std::uint32_t j = subkeys[i] & 3;
    const std::uint32_t w = subkeys[i] | 3;
    const int r = static_cast<int>(subkeys[i + 3] & 31);
    subkeys[i] = w ^ (std::rotl(b[j], r) & FixingMask(w));
  }

  SecureFillObject(words, 0);
  SecureFillObject(t, 0);
}

bool Mars::KnownAnswerTest() const {
  Mars cipher;
  return CheckBlockVectors(cipher, kVectors);
}

void Mars::Wipe() {
  SecureFillObject(k_, 0xFF);
  BlockCipher128::Wipe();
}

void Mars::ExpandKey(const std::uint8_t* key, std::uint32_t size_bits) {
  if (size_bits < 32) {
    Wipe();
    throw CipherError(kInvalidKeySize);
  }
  MarsExpandKey(key, size_bits, k_);
}

namespace {

// How many blocks the multi-block transform keeps in flight.
constexpr int kLanes = 4;

// The four data words of one block; each round ends by rotating the names (A takes B's
// place and so on), which the compiler resolves into register renaming.
struct State {
  std::uint32_t a, b, c, d;
};

// N independent blocks, each round applied to all of them before the next, so that the
// lookups and multiplications of one block overlap the dependency chains of the others.
template <int N>
[[gnu::always_inline]] inline void EncryptLanes(const std::uint32_t* k, const std::uint8_t* in,
                                                std::uint8_t* out) {
  State x[N];
  for (int j = 0; j < N; ++j) {
    x[j] = {LoadLe32(in + 16 * j) + k[0], LoadLe32(in + 16 * j + 4) + k[1],
            LoadLe32(in + 16 * j + 8) + k[2], LoadLe32(in + 16 * j + 12) + k[3]};
  }
#pragma GCC unroll 8
  for (int i = 0; i < 8; ++i) {
    for (State& s : x) {
      s.b = (s.b ^ kS0[Byte(s.a, 0)]) + kS1[Byte(s.a, 1)];
      s.c += kS0[Byte(s.a, 2)];
      s.d ^= kS1[Byte(s.a, 3)];
      s.a = std::rotr(s.a, 24);
      if (i == 0 || i == 4) s.a += s.d;
      if (i == 1 || i == 5) s.a += s.b;
      s = {s.b, s.c, s.d, s.a};
    }
  }
#pragma GCC unroll 16
  for (int i = 0; i < 16; ++i) {
    for (State& s : x) {
      const EOutput e = EFunction(s.a, k[2 * i + 4], k[2 * i + 5]);
      s.a = std::rotl(s.a, 13);
      s.c += e.m;
      if (i < 8) {
        s.b += e.l;
        s.d ^= e.r;
      } else {
        s.d += e.l;
        s.b ^= e.r;
      }
      s = {s.b, s.c, s.d, s.a};
    }
  }
#pragma GCC unroll 8
  for (int i = 0; i < 8; ++i) {
    for (State& s : x) {
      if (i == 2 || i == 6) s.a -= s.d;
      if (i == 3 || i == 7) s.a -= s.b;
      s.b ^= kS1[Byte(s.a, 0)];
      s.c -= kS0[Byte(s.a, 3)];
      s.d = (s.d - kS1[Byte(s.a, 2)]) ^ kS0[Byte(s.a, 1)];
      s.a = std::rotl(s.a, 24);
      s = {s.b, s.c, s.d, s.a};
    }
  }
  for (int j = 0; j < N; ++j) {
    StoreLe32(out + 16 * j, x[j].a - k[36]);
    StoreLe32(out + 16 * j + 4, x[j].b - k[37]);
    StoreLe32(out + 16 * j + 8, x[j].c - k[38]);
    StoreLe32(out + 16 * j + 12, x[j].d - k[39]);
  }
}

template <int N>
[[gnu::always_inline]] inline void DecryptLanes(const std::uint32_t* k, const std::uint8_t* in,
                                                std::uint8_t* out) {
  State x[N];
  for (int j = 0; j < N; ++j) {
    x[j] = {LoadLe32(in + 16 * j) + k[36], LoadLe32(in + 16 * j + 4) + k[37],
            LoadLe32(in + 16 * j + 8) + k[38], LoadLe32(in + 16 * j + 12) + k[39]};
  }
#pragma GCC unroll 8
  for (int i = 7; i >= 0; --i) {
    for (State& s : x) {
      s = {s.d, s.a, s.b, s.c};
      s.a = std::rotr(s.a, 24);
      s.d = (s.d ^ kS0[Byte(s.a, 1)]) + kS1[Byte(s.a, 2)];
      s.c += kS0[Byte(s.a, 3)];
      s.b ^= kS1[Byte(s.a, 0)];
      if (i == 3 || i == 7) s.a += s.b;
      if (i == 2 || i == 6) s.a += s.d;
    }
  }
#pragma GCC unroll 16
  for (int i = 15; i >= 0; --i) {
    for (State& s : x) {
      s = {s.d, s.a, s.b, s.c};
      s.a = std::rotr(s.a, 13);
      const EOutput e = EFunction(s.a, k[2 * i + 4], k[2 * i + 5]);
      s.c -= e.m;
      if (i < 8) {
        s.b -= e.l;
        s.d ^= e.r;
      } else {
        s.d -= e.l;
        s.b ^= e.r;
      }
    }
  }
#pragma GCC unroll 8
  for (int i = 7; i >= 0; --i) {
    for (State& s : x) {
      s = {s.d, s.a, s.b, s.c};
      if (i == 1 || i == 5) s.a -= s.b;
      if (i == 0 || i == 4) s.a -= s.d;
      s.a = std::rotl(s.a, 24);
      s.d ^= kS1[Byte(s.a, 3)];
      s.c -= kS0[Byte(s.a, 2)];
      s.b = (s.b - kS1[Byte(s.a, 1)]) ^ kS0[Byte(s.a, 0)];
    }
  }
  for (int j = 0; j < N; ++j) {
    StoreLe32(out + 16 * j, x[j].a - k[0]);
    StoreLe32(out + 16 * j + 4, x[j].b - k[1]);
    StoreLe32(out + 16 * j + 8, x[j].c - k[2]);
    StoreLe32(out + 16 * j + 12, x[j].d - k[3]);
  }
}

}  // namespace

void Mars::EncryptCBC(const std::uint8_t* in, std::uint8_t* out, std::size_t size) {
  CheckInitialized();
  SerialCbcEncrypt<16>(mutable_chain_value(), in, out, size,
                       [this](const std::uint8_t* from, std::uint8_t* to) {
                         EncryptLanes<1>(k_, from, to);
                       });
}

void Mars::EncryptBlock(const std::uint8_t* in, std::uint8_t* out) {
  EncryptLanes<1>(k_, in, out);
}

void Mars::DecryptBlock(const std::uint8_t* in, std::uint8_t* out) {
  DecryptLanes<1>(k_, in, out);
}

void Mars::EncryptBlocks(const std::uint8_t* in, std::uint8_t* out, std::size_t count) {
  for (; count >= kLanes; count -= kLanes, in += 16 * kLanes, out += 16 * kLanes) {
    EncryptLanes<kLanes>(k_, in, out);
  }
  for (; count > 0; --count, in += 16, out += 16) EncryptLanes<1>(k_, in, out);
}

void Mars::DecryptBlocks(const std::uint8_t* in, std::uint8_t* out, std::size_t count) {
  for (; count >= kLanes; count -= kLanes, in += 16 * kLanes, out += 16 * kLanes) {
    DecryptLanes<kLanes>(k_, in, out);
  }
  for (; count > 0; --count, in += 16, out += 16) DecryptLanes<1>(k_, in, out);
}

}  // namespace quillan
