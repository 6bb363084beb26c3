/*
 * Runs IDEA's key schedule, its one-block transform and the choice among the multi-block paths.
 * ExpandKey fills encrypt_keys_ from the zero-padded 128-bit key, then derives decrypt_keys_ from
 * it. Each transform reads one of these two 52-word tables: TransformWords for single blocks and
 * the serial CBC and CFB loops, and the portable or SIMD runners for EncryptBlocks and
 * DecryptBlocks. BestPath fixes the path once per process, while idea_paths::RunBlocks lets a
 * caller name the path itself.
 */
#include "algorithms/idea.h"

#include <cstring>
#include <iterator>

#include "cryptolib/frame/errors.h"
#include "cryptolib/frame/known_answer.h"
#include "cryptolib/frame/secure_wipe.h"
#include "cryptolib/frame/serial_chain64.h"

namespace quillan {

namespace {

// Multiplication modulo 65537 on 16-bit values where 0 stands for 65536.
inline std::uint32_t Mul(std::uint32_t a, std::uint32_t b) {
  // Zero stands for 65536, which is -1 mod 65537, so the product is -b = 65537 - b. The mask maps
  // a result of 65536 back to 0: a=0, b=1 gives 0, and a=0, b=0 gives 1.
  if (a == 0) return (0x10001 - b) & 0xFFFF;
  if (b == 0) return (0x10001 - a) & 0xFFFF;
  const std::uint32_t p = a * b;
  const std::uint32_t lo = p & 0xFFFF;
  const std::uint32_t hi = p >> 16;
  // Since 65536 is -1 mod 65537, hi * 65536 + lo reduces to lo - hi. When lo < hi the 16-bit wrap
  // adds 65536 (-1), which the +1 cancels. For example, 256 * 256 = 65536 gives lo=0 and hi=1, so
  // the result is (0 - 1 + 1) & 0xFFFF = 0, which stands for 65536.
  return (lo - hi + (lo < hi ? 1 : 0)) & 0xFFFF;
}

// Multiplicative inverse modulo 65537 (0 and 1 are their own), as x^(65537 - 2).
std::uint16_t MulInverse(std::uint16_t x) {
  // Zero stands for -1, which is its own inverse, and 1 is trivially its own.
  if (x <= 1) return x;
  std::uint64_t result = 1;
  std::uint64_t base = x;
  // Square-and-multiply over the bits of the exponent. Every operand stays below 65537, so each
  // product fits easily in 64 bits.
  for (std::uint32_t e = 0x10001 - 2; e != 0; e >>= 1) {
    if (e & 1) result = result * base % 0x10001;
    base = base * base % 0x10001;
  }
  return static_cast<std::uint16_t>(result);
}

// Negation mod 65536: x=0 gives 0x10000, which the cast turns into 0.
std::uint16_t AddInverse(std::uint16_t x) { return static_cast<std::uint16_t>(0x10000 - x); }

// One block as its four big-endian 16-bit words, in place.
inline void TransformWords(const std::uint16_t* k, std::uint32_t& w1, std::uint32_t& w2,
                           std::uint32_t& w3, std::uint32_t& w4) {
  std::uint32_t x1 = w1, x2 = w2, x3 = w3, x4 = w4;
  // Each round consumes six subkeys, so after eight rounds k points at subkey 48, the first of the
  // four output-transformation keys.
  for (int round = 0; round < 8; ++round, k += 6) {
    x1 = Mul(x1, k[0]);
    x2 = (x2 + k[1]) & 0xFFFF;
    x3 = (x3 + k[2]) & 0xFFFF;
    x4 = Mul(x4, k[3]);
    const std::uint32_t t0 = Mul(x1 ^ x3, k[4]);
    const std::uint32_t t1 = Mul((t0 + (x2 ^ x4)) & 0xFFFF, k[5]);
    const std::uint32_t t2 = (t0 + t1) & 0xFFFF;
    x1 ^= t1;
    x4 ^= t2;
    // The middle words leave the round exchanged.
    const std::uint32_t a = x2 ^ t2;
    x2 = x3 ^ t1;
    x3 = a;
  }
  // The output transformation undoes the last exchange.
  w1 = Mul(x1, k[0]);
  w2 = (x3 + k[1]) & 0xFFFF;
  w3 = (x2 + k[2]) & 0xFFFF;
  w4 = Mul(x4, k[3]);
}

// One block as the serial modes hold it: two 32-bit words read big-endian, each the pair of
// 16-bit words in the order IDEA reads them.
inline void EncryptHalfWords(const std::uint16_t* k, std::uint32_t& w0, std::uint32_t& w1) {
  // Because w0 was read big-endian, its high half is IDEA's first word.
  std::uint32_t x1 = w0 >> 16, x2 = w0 & 0xFFFF, x3 = w1 >> 16, x4 = w1 & 0xFFFF;
  TransformWords(k, x1, x2, x3, x4);
  w0 = x1 << 16 | x2;
  w1 = x3 << 16 | x4;
}

inline std::uint32_t LoadBe16(const std::uint8_t* p) { return std::uint32_t{p[0]} << 8 | p[1]; }

inline void StoreBe16(std::uint8_t* p, std::uint32_t w) {
  p[0] = static_cast<std::uint8_t>(w >> 8);
  p[1] = static_cast<std::uint8_t>(w);
}

// All four words are read before any store, so out may equal in.
void Transform(const std::uint16_t* k, const std::uint8_t* in, std::uint8_t* out) {
  std::uint32_t x1 = LoadBe16(in), x2 = LoadBe16(in + 2), x3 = LoadBe16(in + 4),
                x4 = LoadBe16(in + 6);
  TransformWords(k, x1, x2, x3, x4);
  StoreBe16(out, x1);
  StoreBe16(out + 2, x2);
  StoreBe16(out + 4, x3);
  StoreBe16(out + 6, x4);
}

using BlocksFunction = void (*)(const std::uint16_t* keys, const std::uint8_t* in,
                                std::uint8_t* out, std::size_t count);

void RunPortable(const std::uint16_t* keys, const std::uint8_t* in, std::uint8_t* out,
                 std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) Transform(keys, in + 8 * i, out + 8 * i);
}

// On other processors every path becomes the portable loop. On x86 the function returns the named
// path without checking Available.
BlocksFunction PathFunction(idea_paths::Path path) {
  switch (path) {
#if defined(__x86_64__) || defined(__i386__)
    case idea_paths::Path::kSse2: return idea_internal::RunSse2;
    case idea_paths::Path::kAvx2: return idea_internal::RunAvx2;
#endif
    default: return RunPortable;
  }
}

// The widest path this processor runs, found once.
BlocksFunction BestPath() {
  // A function-local static, so the lambda runs once even with concurrent first calls. kPaths
  // lists paths from narrowest to widest, so walking it backwards tries AVX2 first, then SSE2,
  // then portable.
  static const BlocksFunction best = [] {
    for (auto it = std::rbegin(idea_paths::kPaths); it != std::rend(idea_paths::kPaths); ++it) {
      if (idea_paths::Available(*it)) return PathFunction(*it);
    }
    return RunPortable;
  }();
  return best;
}

}  // namespace

namespace idea_paths {

bool Available(Path path) {
  switch (path) {
    case Path::kPortable: return true;
#if defined(__x86_64__) || defined(__i386__)
    // The builtin queries the processor's feature flags at run time.
    case Path::kSse2: return __builtin_cpu_supports("sse2");
    case Path::kAvx2: return __builtin_cpu_supports("avx2");
#endif
    default: return false;
  }
}

void RunBlocks(const Idea& cipher, Path path, bool encrypt, const std::uint8_t* in,
               std::uint8_t* out, std::size_t count) {
  // The path is used as given, and Available is not consulted.
  PathFunction(path)(encrypt ? cipher.encrypt_keys_ : cipher.decrypt_keys_, in, out, count);
}

}  // namespace idea_paths

bool Idea::KnownAnswerTest() const {
  // Each vector is a 16-byte key, its size in bits, a plaintext block and the expected ciphertext
  // block.
  static constexpr BlockVector kVectors[] = {
      {{0x3a, 0x98, 0x4e, 0x20, 0x00, 0x19, 0x5d, 0xb3, 0x2e, 0xe5, 0x01, 0xc8, 0xc4, 0x7c, 0xea,
        0x60},
       128,
       {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08},
       {0x97, 0xbc, 0xd8, 0x20, 0x07, 0x80, 0xda, 0x86}},
      {{0x00, 0x64, 0x00, 0xc8, 0x01, 0x2c, 0x01, 0x90, 0x01, 0xf4, 0x02, 0x58, 0x02, 0xbc, 0x03,
        0x20},
       128,
       {0x05, 0x32, 0x0a, 0x64, 0x14, 0xc8, 0x19, 0xfa},
       {0x65, 0xbe, 0x87, 0xe7, 0xa2, 0x53, 0x8a, 0xed}},
  };
  // The test keys a fresh instance, so this object's key tables are left untouched.
  Idea cipher;
  return CheckBlockVectors(cipher, kVectors);
}

void Idea::Wipe() {
  SecureFillObject(encrypt_keys_, 0);
  SecureFillObject(decrypt_keys_, 0);
  BlockCipher64::Wipe();
}

void Idea::ExpandKey(const std::uint8_t* key, std::uint32_t size_bits) {
  // Only whole bytes count: a 12-bit key gives one key byte.
  const std::size_t length = size_bits / 8;
  if (length == 0) {
    Wipe();
    throw CipherError(kInvalidKeySize);
  }
  // A shorter key is zero-padded: 5 key bytes become those bytes followed by 11 zeros.
  std::uint8_t padded[16] = {};
  std::memcpy(padded, key, length);
  // The 128-bit key, rotated left by 25 bits after every eight subkeys.
  std::uint64_t hi = 0;
  std::uint64_t lo = 0;
  // Bytes 0-7 go into hi and bytes 8-15 into lo, both big-endian, so the top 16 bits of hi form
  // subkey 0.
  for (int i = 0; i < 8; ++i) {
    hi = hi << 8 | padded[i];
    lo = lo << 8 | padded[i + 8];
  }
  for (int i = 0; i < kSubkeys; ++i) {
    if (i > 0 && i % 8 == 0) {
      // This rotates the 128-bit value (hi, lo) left by 25. The new hi is the old hi shifted up,
      // topped up with the upper 25 bits of lo. lo takes the upper 25 bits of the old hi in the
      // same way.
      const std::uint64_t new_hi = hi << 25 | lo >> 39;
      lo = lo << 25 | hi >> 39;
      hi = new_hi;
    }
    const int word = i % 8;
    const std::uint64_t half = word < 4 ? hi : lo;
    // word % 4 picks a 16-bit field counting from the top of the half: word 0 is bits 63..48 of
    // hi, word 7 is bits 15..0 of lo. The last group, i = 48..51, uses only its first four words.
    encrypt_keys_[i] = static_cast<std::uint16_t>(half >> (48 - 16 * (word % 4)));
  }
  // Decryption runs the rounds backwards with inverted keys; the middle pair of additive keys
  // is exchanged in every round but the first and the output transformation.
  const std::uint16_t* e = encrypt_keys_;
  std::uint16_t* d = decrypt_keys_;
  for (int round = 0; round <= 8; ++round) {
    // Decryption round r uses the keys of encryption round 8 - r. For round 0 that means the
    // output keys e[48..51] plus the multiply-add keys e[46] and e[47] of the last encryption
    // round. Round 8 takes e[0..3].
    const int src = 48 - 6 * round;
    const bool outer = round == 0 || round == 8;
    d[6 * round] = MulInverse(e[src]);
    d[6 * round + 1] = AddInverse(e[src + (outer ? 1 : 2)]);
    d[6 * round + 2] = AddInverse(e[src + (outer ? 2 : 1)]);
    d[6 * round + 3] = MulInverse(e[src + 3]);
    // Round 8 is the output transformation, which has only four subkeys.
    if (round < 8) {
      d[6 * round + 4] = e[src - 2];
      d[6 * round + 5] = e[src - 1];
    }
  }
  // The padded key and the two halves held key material, so they are zeroed before returning.
  SecureFillObject(padded, 0);
  SecureFillObject(hi, 0);
  SecureFillObject(lo, 0);
}

void Idea::EncryptBlock(const std::uint8_t* in, std::uint8_t* out) {
  Transform(encrypt_keys_, in, out);
}

void Idea::DecryptBlock(const std::uint8_t* in, std::uint8_t* out) {
  Transform(decrypt_keys_, in, out);
}

// Flattened, so that the one-block function is inlined into the serial loop rather than
// called for every block (the chaining words would pass through memory).
[[gnu::flatten]] void Idea::EncryptCBC(const std::uint8_t* in, std::uint8_t* out,
                                       std::size_t size) {
  CheckInitialized();
  // The lambda runs once per block on the chaining value, held as two big-endian 32-bit words.
  SerialCbcEncrypt64<WordOrder::kBigEndian>(mutable_chain_value(), in, out, size,
                                            [this](std::uint32_t& w0, std::uint32_t& w1) {
                                              EncryptHalfWords(encrypt_keys_, w0, w1);
                                            });
}

[[gnu::flatten]] void Idea::EncryptCFB8bit(const std::uint8_t* in, std::uint8_t* out,
                                           std::size_t size) {
  CheckInitialized();
  SerialCfb8Encrypt64<WordOrder::kBigEndian>(mutable_chain_value(), in, out, size,
                                             [this](std::uint32_t& w0, std::uint32_t& w1) {
                                               EncryptHalfWords(encrypt_keys_, w0, w1);
                                             });
}

void Idea::EncryptBlocks(const std::uint8_t* in, std::uint8_t* out, std::size_t count) {
  // Both directions share the path BestPath chooses; only the key table differs.
  BestPath()(encrypt_keys_, in, out, count);
}

void Idea::DecryptBlocks(const std::uint8_t* in, std::uint8_t* out, std::size_t count) {
  BestPath()(decrypt_keys_, in, out, count);
}

}  // namespace quillan
