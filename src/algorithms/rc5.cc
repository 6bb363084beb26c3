/*
 * Implements RC5 on 32-bit words over 64-bit little-endian blocks. ExpandKey mixes the key words
 * into s_, starting from the fixed table kInitialSubkeys, and every transform reads s_. Block runs
 * go through BestPath. BestPath picks, once per process, the last entry of rc5_paths::kPaths that
 * Available accepts, which may be the AVX2 or AVX-512 function on x86, and falls back to the
 * portable loop. CBC and 8-bit CFB encryption pass EncryptWords to the serial chain helpers, so
 * the chaining value stays in two words.
 */
#include "algorithms/rc5.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <iterator>

#include "cryptolib/frame/byte_order.h"
#include "cryptolib/frame/known_answer.h"
#include "cryptolib/frame/secure_wipe.h"
#include "cryptolib/frame/serial_chain64.h"

namespace quillan {

namespace {

// The subkey table before mixing: P32 + i * Q32.
constexpr std::array<std::uint32_t, Rc5::kSubkeys> kInitialSubkeys = [] {
  constexpr std::uint32_t kP32 = 0xB7E15163;
  constexpr std::uint32_t kQ32 = 0x9E3779B9;
  std::array<std::uint32_t, Rc5::kSubkeys> s{};
  s[0] = kP32;
  // Unsigned addition wraps modulo 2^32, so each entry is P32 + i * Q32 mod 2^32.
  for (int i = 1; i < Rc5::kSubkeys; ++i) s[i] = s[i - 1] + kQ32;
  return s;
}();

// One block as its two little-endian words, in place.
inline void EncryptWords(const std::uint32_t* s, std::uint32_t& a, std::uint32_t& b) {
  // s[0] and s[1] whiten the block. Round r then uses s[2r] and s[2r+1], with a rotation amount
  // set by the low 5 bits of the other word.
  std::uint32_t x = a + s[0];
  std::uint32_t y = b + s[1];
#pragma GCC unroll 12
  for (int r = 1; r <= Rc5::kRounds; ++r) {
    x = std::rotl(x ^ y, static_cast<int>(y & 31)) + s[2 * r];
    y = std::rotl(y ^ x, static_cast<int>(x & 31)) + s[2 * r + 1];
  }
  a = x;
  b = y;
}

void EncryptOne(const std::uint32_t* s, const std::uint8_t* in, std::uint8_t* out) {
  // Bytes 0..3 and 4..7 are read as little-endian words, in the same order as StoreLe32 writes
  // them back.
  std::uint32_t a = LoadLe32(in);
  std::uint32_t b = LoadLe32(in + 4);
  EncryptWords(s, a, b);
  StoreLe32(out, a);
  StoreLe32(out + 4, b);
}

void DecryptOne(const std::uint32_t* s, const std::uint8_t* in, std::uint8_t* out) {
  std::uint32_t a = LoadLe32(in);
  std::uint32_t b = LoadLe32(in + 4);
  for (int r = Rc5::kRounds; r >= 1; --r) {
    // Undoes the forward step in reverse: subtract the subkey, rotate right by the same amount,
    // then XOR. The amount comes from a, which still holds the value the forward step rotated by.
    b = std::rotr(b - s[2 * r + 1], static_cast<int>(a & 31)) ^ a;
    a = std::rotr(a - s[2 * r], static_cast<int>(b & 31)) ^ b;
  }
  // Removes the initial whitening as the words are stored.
  StoreLe32(out, a - s[0]);
  StoreLe32(out + 4, b - s[1]);
}

using BlocksFunction = void (*)(const std::uint32_t* keys, bool encrypt, const std::uint8_t* in,
                                std::uint8_t* out, std::size_t count);

void RunPortable(const std::uint32_t* s, bool encrypt, const std::uint8_t* in,
                 std::uint8_t* out, std::size_t count) {
  // Blocks are taken one at a time at 8-byte offsets, so out may equal in.
  for (std::size_t i = 0; i < count; ++i) {
    if (encrypt) {
      EncryptOne(s, in + 8 * i, out + 8 * i);
    } else {
      DecryptOne(s, in + 8 * i, out + 8 * i);
    }
  }
}

BlocksFunction PathFunction(rc5_paths::Path path) {
  switch (path) {
#if defined(__x86_64__) || defined(__i386__)
    case rc5_paths::Path::kAvx2: return rc5_internal::RunAvx2;
    case rc5_paths::Path::kAvx512: return rc5_internal::RunAvx512;
#endif
    // Any path without a case here, including the vector paths on non-x86 builds, maps to the
    // portable loop.
    default: return RunPortable;
  }
}

// The widest path this processor runs, found once.
BlocksFunction BestPath() {
  // The static local is set up once, on first use. Walking kPaths backward takes the last entry
  // that Available accepts.
  static const BlocksFunction best = [] {
    for (auto it = std::rbegin(rc5_paths::kPaths); it != std::rend(rc5_paths::kPaths); ++it) {
      if (rc5_paths::Available(*it)) return PathFunction(*it);
    }
    return RunPortable;
  }();
  return best;
}

}  // namespace

namespace rc5_paths {

bool Available(Path path) {
  switch (path) {
    case Path::kPortable: return true;
#if defined(__x86_64__) || defined(__i386__)
    // Asks the running processor, not the compiler, whether it has the instruction set.
    case Path::kAvx2: return __builtin_cpu_supports("avx2");
    case Path::kAvx512: return __builtin_cpu_supports("avx512f");
#endif
    default: return false;
  }
}

void RunBlocks(const Rc5& cipher, Path path, bool encrypt, const std::uint8_t* in,
               std::uint8_t* out, std::size_t count) {
  // PathFunction does not consult Available, so callers name only paths that Available accepts.
  PathFunction(path)(cipher.s_, encrypt, in, out, count);
}

}  // namespace rc5_paths

void Rc5::Wipe() {
  SecureFillObject(s_, 0xFF);
  BlockCipher64::Wipe();
}

void Rc5::ExpandKey(const std::uint8_t* key, std::uint32_t size_bits) {
  // Only whole bytes count. For example, 44 bits gives b = 5.
  const std::size_t b = size_bits / 8;
  if (b == 0) {
    // RC5 has no schedule for an empty key.
    Wipe();
    throw CipherError(kInvalidKeySize);
  }
  std::uint8_t bytes[256] = {};
  std::memcpy(bytes, key, b);
  std::uint32_t l[64];
  // The zeroed 256-byte buffer pads the last word. With b = 5, c = 2: l[0] holds bytes 0..3, and
  // l[1] holds byte 4 followed by three zero bytes. b must stay at most 256.
  for (int i = 0; i < 64; ++i) l[i] = LoadLe32(bytes + 4 * i);
  const std::size_t c = (b + 3) / 4;
  std::copy(kInitialSubkeys.begin(), kInitialSubkeys.end(), s_);
  std::uint32_t a = 0;
  std::uint32_t x = 0;
  std::size_t i = 0;
  std::size_t j = 0;
  // Runs 3 × max(c, kSubkeys) steps while i cycles over the subkeys and j over the c key words.
  // Each step feeds the previous results a and x into the next.
  for (std::size_t step = 3 * std::max<std::size_t>(c, kSubkeys); step > 0; --step) {
    a = s_[i] = std::rotl(s_[i] + a + x, 3);
    x = l[j] = std::rotl(l[j] + a + x, static_cast<int>((a + x) & 31));
    i = (i + 1) % kSubkeys;
    j = (j + 1) % c;
  }
  // Wipes every intermediate that depends on the key, including the two running words.
  SecureFillObject(bytes, 0);
  SecureFillObject(l, 0);
  SecureFillObject(a, 0);
  SecureFillObject(x, 0);
}

void Rc5::EncryptBlock(const std::uint8_t* in, std::uint8_t* out) { EncryptOne(s_, in, out); }

void Rc5::DecryptBlock(const std::uint8_t* in, std::uint8_t* out) { DecryptOne(s_, in, out); }

void Rc5::EncryptCBC(const std::uint8_t* in, std::uint8_t* out, std::size_t size) {
  // Checks that a key is set before the chaining value or s_ is read.
  CheckInitialized();
  SerialCbcEncrypt64<WordOrder::kLittleEndian>(
      mutable_chain_value(), in, out, size,
      [this](std::uint32_t& a, std::uint32_t& b) { EncryptWords(s_, a, b); });
}

void Rc5::EncryptCFB8bit(const std::uint8_t* in, std::uint8_t* out, std::size_t size) {
  CheckInitialized();
  SerialCfb8Encrypt64<WordOrder::kLittleEndian>(
      mutable_chain_value(), in, out, size,
      [this](std::uint32_t& a, std::uint32_t& b) { EncryptWords(s_, a, b); });
}

void Rc5::EncryptBlocks(const std::uint8_t* in, std::uint8_t* out, std::size_t count) {
  // Both directions share the one path that BestPath picks.
  BestPath()(s_, true, in, out, count);
}

void Rc5::DecryptBlocks(const std::uint8_t* in, std::uint8_t* out, std::size_t count) {
  BestPath()(s_, false, in, out, count);
}

bool Rc5::KnownAnswerTest() const {
  // Each vector holds a 128-bit key, a plaintext and a ciphertext. The second plaintext is the
  // first ciphertext.
  static constexpr BlockVector kVectors[] = {
      {{0xdc, 0x49, 0xdb, 0x13, 0x75, 0xa5, 0x58, 0x4f, 0x64, 0x85, 0xb4, 0x13, 0xb5, 0xf1, 0x2b,
        0xaf},
       128,
       {0x2f, 0x42, 0xb3, 0xb7, 0x03, 0x69, 0xfc, 0x92},
       {0x65, 0xc1, 0x78, 0xb2, 0x84, 0xd1, 0x97, 0xcc}},
      {{0x52, 0x69, 0xf1, 0x49, 0xd4, 0x1b, 0xa0, 0x15, 0x24, 0x97, 0x57, 0x4d, 0x7f, 0x15, 0x31,
        0x25},
       128,
       {0x65, 0xc1, 0x78, 0xb2, 0x84, 0xd1, 0x97, 0xcc},
       {0xeb, 0x44, 0xe4, 0x15, 0xda, 0x31, 0x98, 0x24}},
  };
  Rc5 cipher;
  return CheckBlockVectors(cipher, kVectors);
}

}  // namespace quillan
