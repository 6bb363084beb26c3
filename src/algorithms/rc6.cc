#include "algorithms/rc6.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "cryptolib/frame/byte_order.h"
#include "cryptolib/frame/known_answer.h"
#include "cryptolib/frame/secure_wipe.h"

namespace quillan {

namespace {

constexpr std::uint32_t kP32 = 0xB7E15163;
constexpr std::uint32_t kQ32 = 0x9E3779B9;

// The subkey table before mixing: P32, P32 + Q32, P32 + 2 Q32, ...
constexpr std::array<std::uint32_t, Rc6::kSubkeys> MakeInitialSubkeys() {
  std::array<std::uint32_t, Rc6::kSubkeys> s{};
  s[0] = kP32;
  for (int i = 1; i < Rc6::kSubkeys; ++i) s[i] = s[i - 1] + kQ32;
  return s;
}

constexpr std::array<std::uint32_t, Rc6::kSubkeys> kInitialSubkeys = MakeInitialSubkeys();

constexpr std::size_t kMaxKeyBytes = Rc6::kMaxKeySize / 8;

// Rotation amounts are the low five bits of a word.
std::uint32_t Rol(std::uint32_t w, std::uint32_t n) { return std::rotl(w, static_cast<int>(n & 31)); }
std::uint32_t Ror(std::uint32_t w, std::uint32_t n) { return std::rotr(w, static_cast<int>(n & 31)); }

// The test vectors of the RC6 paper for 128- and 256-bit keys.
constexpr BlockVector kKnownAnswers[] = {
    {{0x01, 0x23, 0x45, 0x67, 0x89, 0xab, 0xcd, 0xef, 0x01, 0x12, 0x23, 0x34, 0x45, 0x56, 0x67,
      0x78},
     128,
     {0x02, 0x13, 0x24, 0x35, 0x46, 0x57, 0x68, 0x79, 0x8a, 0x9b, 0xac, 0xbd, 0xce, 0xdf, 0xe0,
      0xf1},
     {0x52, 0x4e, 0x19, 0x2f, 0x47, 0x15, 0xc6, 0x23, 0x1f, 0x51, 0xf6, 0x36, 0x7e, 0xa4, 0x3f,
      0x18}},
    {{0x01, 0x23, 0x45, 0x67, 0x89, 0xab, 0xcd, 0xef, 0x01, 0x12, 0x23, 0x34, 0x45, 0x56, 0x67,
      0x78, 0x89, 0x9a, 0xab, 0xbc, 0xcd, 0xde, 0xef, 0xf0, 0x10, 0x32, 0x54, 0x76, 0x98, 0xba,
      0xdc, 0xfe},
     256,
     {0x02, 0x13, 0x24, 0x35, 0x46, 0x57, 0x68, 0x79, 0x8a, 0x9b, 0xac, 0xbd, 0xce, 0xdf, 0xe0,
      0xf1},
     {0xc8, 0x24, 0x18, 0x16, 0xf0, 0xd7, 0xe4, 0x89, 0x20, 0xad, 0x16, 0xa1, 0x67, 0x4e, 0x5d,
      0x48}},
};

}  // namespace

Rc6::Rc6() { Wipe(); }

Rc6::~Rc6() {
  if (Initialized()) Wipe();
}

bool Rc6::KnownAnswerTest() const {
  Rc6 cipher;
  return CheckBlockVectors(cipher, kKnownAnswers);
}

void Rc6::Wipe() {
  SecureFillObject(subkeys_, 0xFF);
  BlockCipher128::Wipe();
}

void Rc6::ExpandKey(const std::uint8_t* key, std::uint32_t size_bits) {
  const std::size_t b = std::min<std::size_t>(size_bits / 8, kMaxKeyBytes);
  std::uint8_t buffer[kMaxKeyBytes] = {};
  std::memcpy(buffer, key, b);
  // A key of fewer than 8 bits has no bytes; it mixes like the one-word zero key.
  const std::size_t c = std::max<std::size_t>((b + 3) / 4, 1);
  std::uint32_t l[kMaxKeyBytes / 4];
  for (std::size_t j = 0; j < c; ++j) l[j] = LoadLe32(buffer + 4 * j);

  std::copy(kInitialSubkeys.begin(), kInitialSubkeys.end(), subkeys_);
  std::uint32_t a = 0;
  std::uint32_t bw = 0;
  std::size_t i = 0;
  std::size_t j = 0;
  const std::size_t steps = 3 * std::max<std::size_t>(c, kSubkeys);
  for (std::size_t step = 0; step < steps; ++step) {
    a = subkeys_[i] = Rol(subkeys_[i] + a + bw, 3);
    bw = l[j] = Rol(l[j] + a + bw, a + bw);
    i = (i + 1) % kSubkeys;
    j = (j + 1) % c;
  }
  SecureFillObject(buffer, 0);
  SecureFillObject(l, 0);
}

void Rc6::EncryptBlock(const std::uint8_t* in, std::uint8_t* out) {
  std::uint32_t a = LoadLe32(in);
  std::uint32_t b = LoadLe32(in + 4);
  std::uint32_t c = LoadLe32(in + 8);
  std::uint32_t d = LoadLe32(in + 12);
  b += subkeys_[0];
  d += subkeys_[1];
  for (int r = 1; r <= kRounds; ++r) {
    const std::uint32_t t = std::rotl(b * (2 * b + 1), 5);
    const std::uint32_t u = std::rotl(d * (2 * d + 1), 5);
    a = Rol(a ^ t, u) + subkeys_[2 * r];
    c = Rol(c ^ u, t) + subkeys_[2 * r + 1];
    const std::uint32_t first = a;
    a = b;
    b = c;
    c = d;
    d = first;
  }
  a += subkeys_[2 * kRounds + 2];
  c += subkeys_[2 * kRounds + 3];
  StoreLe32(out, a);
  StoreLe32(out + 4, b);
  StoreLe32(out + 8, c);
  StoreLe32(out + 12, d);
}

void Rc6::DecryptBlock(const std::uint8_t* in, std::uint8_t* out) {
  std::uint32_t a = LoadLe32(in);
  std::uint32_t b = LoadLe32(in + 4);
  std::uint32_t c = LoadLe32(in + 8);
  std::uint32_t d = LoadLe32(in + 12);
  c -= subkeys_[2 * kRounds + 3];
  a -= subkeys_[2 * kRounds + 2];
  for (int r = kRounds; r >= 1; --r) {
    const std::uint32_t last = d;
    d = c;
    c = b;
    b = a;
    a = last;
    const std::uint32_t u = std::rotl(d * (2 * d + 1), 5);
    const std::uint32_t t = std::rotl(b * (2 * b + 1), 5);
    c = Ror(c - subkeys_[2 * r + 1], t) ^ u;
    a = Ror(a - subkeys_[2 * r], u) ^ t;
  }
  d -= subkeys_[1];
  b -= subkeys_[0];
  StoreLe32(out, a);
  StoreLe32(out + 4, b);
  StoreLe32(out + 8, c);
  StoreLe32(out + 12, d);
}

}  // namespace quillan
