/*
 * Implements the DES and triple DES block transforms for the Des and TripleDes classes.
 * ScheduleKey turns each 8-byte key into 32 subkey words, Rounds runs sixteen Feistel rounds with
 * them, and CryptLanes or CryptWords wrap those rounds in the initial and final permutations.
 * Single blocks and the serial CBC and CFB-8 modes call these directly. Multi-block calls go
 * through a function pointer that BestPath picks once, either the four-way portable code here or
 * the AVX-512 code, and both take the subkey tables in encryption order plus a pass count of 1 or
 * 3. ExpandKey fills the subkey arrays and Wipe zero-fills them.
 */
#include "algorithms/des.h"

#include <bit>
#include <cstddef>
#include <cstring>
#include <iterator>

#include "algorithms/des_tables.h"
#include "cryptolib/frame/byte_order.h"
#include "cryptolib/frame/errors.h"
#include "cryptolib/frame/known_answer.h"
#include "cryptolib/frame/secure_wipe.h"
#include "cryptolib/frame/serial_chain64.h"

// The interleaved rounds are scalar work with a table lookup per byte; packing their
// arithmetic into vector registers would only add moves between the register files.
#if !defined(__clang__)
#pragma GCC optimize("no-tree-vectorize")
#endif

namespace quillan {

namespace {

// Exchanges the bits of b selected by mask with the bits of a selected by mask << shift.
inline void SwapBits(std::uint32_t& a, std::uint32_t& b, int shift, std::uint32_t mask) {
  // t holds, at the mask positions, b's bits XOR a's shifted bits, so XORing t into both exchanges
  // them. For example, with mask 1, shift 1, a = 0b10 and b = 0, t = 1 and the result is b = 1, a
  // = 0.
  const std::uint32_t t = ((a >> shift) ^ b) & mask;
  b ^= t;
  a ^= t << shift;
}

// IP and its inverse as sequences of bit-group exchanges between the halves (equal to the
// standard's bit tables, far cheaper than 64 single-bit moves).
inline void InitialPermutation(std::uint32_t& l, std::uint32_t& r) {
  SwapBits(l, r, 4, 0x0F0F0F0F);
  SwapBits(l, r, 16, 0x0000FFFF);
  SwapBits(r, l, 2, 0x33333333);
  SwapBits(r, l, 8, 0x00FF00FF);
  SwapBits(l, r, 1, 0x55555555);
}

// Applies the same five exchanges in reverse order; because each SwapBits is its own inverse, this
// exactly undoes InitialPermutation.
inline void FinalPermutation(std::uint32_t& l, std::uint32_t& r) {
  SwapBits(l, r, 1, 0x55555555);
  SwapBits(r, l, 8, 0x00FF00FF);
  SwapBits(r, l, 2, 0x33333333);
  SwapBits(l, r, 16, 0x0000FFFF);
  SwapBits(l, r, 4, 0x0F0F0F0F);
}

// The cipher function f. The expansion E takes its 6-bit groups 0, 2, 4, 6 from R rotated
// right by 3 and groups 1, 3, 5, 7 from R rotated right by 7, one group per byte; the two
// subkey words of a round hold the matching key bits in the same places.
inline std::uint32_t F(std::uint32_t r, std::uint32_t ka, std::uint32_t kb) {
  const auto& sp = kDesSpBytes;
  // Combines expansion and key mixing: every byte of a and b is then a full index into the
  // combined S-box and P tables of kDesSpBytes, so the eight lookups XOR straight into f's output.
  const std::uint32_t a = std::rotr(r, 3) ^ ka;
  const std::uint32_t b = std::rotr(r, 7) ^ kb;
  // The table order follows the byte placement that ScheduleKey uses. Bytes of a from high to low
  // feed tables 0, 2, 4, 6, and bytes of b feed tables 7, 1, 3, 5.
  return sp[0][a >> 24] ^ sp[2][(a >> 16) & 0xFF] ^ sp[4][(a >> 8) & 0xFF] ^ sp[6][a & 0xFF] ^
         sp[7][b >> 24] ^ sp[1][(b >> 16) & 0xFF] ^ sp[3][(b >> 8) & 0xFF] ^ sp[5][b & 0xFF];
}

// Sixteen rounds on the permuted halves of N independent blocks, interleaved so that the
// table loads of one block overlap the dependency chain of the others; leaves each pair
// exchanged (R16, L16), which is both the input of the final permutation and the permuted
// input of a following DES stage.
template <bool kDecrypt, int N>
[[gnu::always_inline]] inline void Rounds(std::uint32_t (&left)[N], std::uint32_t (&right)[N],
                                          const std::uint32_t* k) {
  std::uint32_t l[N];
  std::uint32_t r[N];
  for (int b = 0; b < N; ++b) {
    l[b] = left[b];
    r[b] = right[b];
  }
  // Each iteration runs two rounds, alternating which half is updated, so no per-round swap is
  // needed; i and j are the subkey word offsets. Decryption walks the table backwards: at round 0,
  // i = 30 and j = 28; at round 14, i = 2 and j = 0.
  for (int round = 0; round < 16; round += 2) {
    const int i = kDecrypt ? 30 - 2 * round : 2 * round;
    const int j = kDecrypt ? i - 2 : i + 2;
    for (int b = 0; b < N; ++b) l[b] ^= F(r[b], k[i], k[i + 1]);
    for (int b = 0; b < N; ++b) r[b] ^= F(l[b], k[j], k[j + 1]);
  }
  // Storing r into left and l into right gives the exchanged pair (R16, L16). A following pass
  // reads that same layout, so the three EDE passes need no permutation between them.
  for (int b = 0; b < N; ++b) {
    left[b] = r[b];
    right[b] = l[b];
  }
}

// N blocks at in through the initial permutation, stages (the rounds of one or three DES
// passes) and the final permutation.
template <int N, typename Stages>
[[gnu::always_inline]] inline void CryptLanes(const std::uint8_t* in, std::uint8_t* out,
                                              Stages&& stages) {
  std::uint32_t l[N];
  std::uint32_t r[N];
  for (int b = 0; b < N; ++b) {
    // With the big-endian load, block byte 0 becomes the most significant byte of the left half,
    // matching the standard's bit numbering that the permutation code assumes.
    l[b] = LoadBe32(in + 8 * b);
    r[b] = LoadBe32(in + 8 * b + 4);
    InitialPermutation(l[b], r[b]);
  }
  // stages runs on all N blocks together, so Rounds can interleave their table lookups.
  stages(l, r);
  for (int b = 0; b < N; ++b) {
    FinalPermutation(l[b], r[b]);
    StoreBe32(out + 8 * b, l[b]);
    StoreBe32(out + 8 * b + 4, r[b]);
  }
}

// One block through stages as the serial modes hold it: its two big-endian words.
template <typename Stages>
[[gnu::always_inline]] inline void CryptWords(std::uint32_t& w0, std::uint32_t& w1,
                                              Stages&& stages) {
  // Single-element arrays let a stages callable written for arrays of halves run on one block held
  // in two words.
  std::uint32_t l[1] = {w0};
  std::uint32_t r[1] = {w1};
  InitialPermutation(l[0], r[0]);
  stages(l, r);
  FinalPermutation(l[0], r[0]);
  w0 = l[0];
  w1 = r[0];
}

// Four blocks at a time, the rest one by one. Stages is a generic callable taking the two
// arrays of halves of any width.
template <typename Stages>
inline void CryptBlocks(const std::uint8_t* in, std::uint8_t* out, std::size_t count,
                        Stages&& stages) {
  constexpr int kWidth = 4;
  // Takes groups of four, then the remainder one at a time. For example, count = 10 runs two
  // groups of four, then two single blocks.
  for (; count >= kWidth; count -= kWidth, in += 8 * kWidth, out += 8 * kWidth) {
    CryptLanes<kWidth>(in, out, stages);
  }
  for (; count > 0; --count, in += 8, out += 8) CryptLanes<1>(in, out, stages);
}

// The arguments of des_internal::RunAvx512: the subkey tables of passes DES passes in
// encryption order.
using BlocksFunction = void (*)(const std::uint32_t* const* keys, int passes, bool encrypt,
                                const std::uint8_t* in, std::uint8_t* out, std::size_t count);

// With three passes, keys are k1, k2, k3: encryption runs E(k1), D(k2), E(k3), and decryption
// reverses both the order and each direction.
void RunPortable(const std::uint32_t* const* keys, int passes, bool encrypt,
                 const std::uint8_t* in, std::uint8_t* out, std::size_t count) {
  if (passes == 1) {
    if (encrypt) {
      CryptBlocks(in, out, count, [keys](auto& l, auto& r) { Rounds<false>(l, r, keys[0]); });
    } else {
      CryptBlocks(in, out, count, [keys](auto& l, auto& r) { Rounds<true>(l, r, keys[0]); });
    }
  } else if (encrypt) {
    CryptBlocks(in, out, count, [keys](auto& l, auto& r) {
      Rounds<false>(l, r, keys[0]);
      Rounds<true>(l, r, keys[1]);
      Rounds<false>(l, r, keys[2]);
    });
  } else {
    CryptBlocks(in, out, count, [keys](auto& l, auto& r) {
      Rounds<true>(l, r, keys[2]);
      Rounds<false>(l, r, keys[1]);
      Rounds<true>(l, r, keys[0]);
    });
  }
}

// On non-x86 builds the kAvx512 case is not compiled in, so that path maps to RunPortable through
// the default case.
BlocksFunction PathFunction(des_paths::Path path) {
  switch (path) {
#if defined(__x86_64__) || defined(__i386__)
    case des_paths::Path::kAvx512: return des_internal::RunAvx512;
#endif
    default: return RunPortable;
  }
}

// The widest path this processor runs, found once.
BlocksFunction BestPath() {
  // The function-local static runs the lambda once, even when first calls come at the same time.
  // kPaths lists the narrowest path first, so walking it backwards tries AVX-512 before the
  // portable path.
  static const BlocksFunction best = [] {
    for (auto it = std::rbegin(des_paths::kPaths); it != std::rend(des_paths::kPaths); ++it) {
      if (des_paths::Available(*it)) return PathFunction(*it);
    }
    return RunPortable;
  }();
  return best;
}

}  // namespace

namespace des_paths {

bool Available(Path path) {
  switch (path) {
    case Path::kPortable: return true;
#if defined(__x86_64__) || defined(__i386__)
    // __builtin_cpu_supports tests the running processor, not the compile target. The AVX-512 code
    // uses F, BW and VBMI instructions, so all three are needed.
    case Path::kAvx512:
      return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
             __builtin_cpu_supports("avx512vbmi");
#endif
    default: return false;
  }
}

// Runs the named path without checking Available, so callers check it first; the AVX-512
// instructions do not run on processors that lack them.
void RunBlocks(const Des& cipher, Path path, bool encrypt, const std::uint8_t* in,
               std::uint8_t* out, std::size_t count) {
  const std::uint32_t* const keys[] = {cipher.subkeys_};
  PathFunction(path)(keys, 1, encrypt, in, out, count);
}

void RunBlocks(const TripleDes& cipher, Path path, bool encrypt, const std::uint8_t* in,
               std::uint8_t* out, std::size_t count) {
  const std::uint32_t* const keys[] = {cipher.k1_, cipher.k2_, cipher.k3_};
  PathFunction(path)(keys, 3, encrypt, in, out, count);
}

}  // namespace des_paths

// Reads the key as a big-endian 64-bit integer, so the standard's bit n (counted from 1 at the
// most significant bit) is (k >> (64 - n)) & 1. PC-1 then fills the 28-bit registers c and d.
void CustomDes::ScheduleKey(const std::uint8_t* key, std::uint32_t* subkeys) {
  std::uint64_t k = 0;
  for (int i = 0; i < 8; ++i) k = k << 8 | key[i];
  std::uint32_t c = 0;
  std::uint32_t d = 0;
  for (int i = 0; i < 28; ++i) {
    c = c << 1 | static_cast<std::uint32_t>((k >> (64 - kDesPc1[i])) & 1);
    d = d << 1 | static_cast<std::uint32_t>((k >> (64 - kDesPc1[i + 28])) & 1);
  }
  // Rotates both 28-bit registers left by kDesShifts[round], which is 1 or 2. With s = 2, the 26
  // low bits move up and bits 27..26 wrap to the bottom, and the mask drops the bits above 28.
  for (int round = 0; round < 16; ++round) {
    const int s = kDesShifts[round];
    c = ((c << s) | (c >> (28 - s))) & 0x0FFFFFFF;
    d = ((d << s) | (d >> (28 - s))) & 0x0FFFFFFF;
    const std::uint64_t cd = static_cast<std::uint64_t>(c) << 28 | d;
    std::uint32_t group[8] = {};
    // PC-2 numbers the 56 bits of cd from 1 at the top, hence 56 - n. It gathers 48 bits into
    // eight 6-bit groups, where group g takes selections 6g through 6g+5, most significant first.
    for (int bit = 0; bit < 48; ++bit) {
      const auto value = static_cast<std::uint32_t>((cd >> (56 - kDesPc2[bit])) & 1);
      group[bit / 6] = group[bit / 6] << 1 | value;
    }
    // Packs the groups in the byte order F reads them: the first word holds groups 0, 2, 4, 6 and
    // the second holds 7, 1, 3, 5.
    subkeys[2 * round] = group[0] << 24 | group[2] << 16 | group[4] << 8 | group[6];
    subkeys[2 * round + 1] = group[7] << 24 | group[1] << 16 | group[3] << 8 | group[5];
    // Clears the key-derived temporaries so no copy of the schedule or the key outlives the call.
    SecureFillObject(group, 0);
  }
  SecureFillObject(k, 0);
  SecureFillObject(c, 0);
  SecureFillObject(d, 0);
}

void CustomDes::EncryptWithTable(const std::uint32_t* subkeys, const std::uint8_t* in,
                                 std::uint8_t* out) {
  CryptLanes<1>(in, out, [subkeys](auto& l, auto& r) { Rounds<false>(l, r, subkeys); });
}

void CustomDes::DecryptWithTable(const std::uint32_t* subkeys, const std::uint8_t* in,
                                 std::uint8_t* out) {
  CryptLanes<1>(in, out, [subkeys](auto& l, auto& r) { Rounds<true>(l, r, subkeys); });
}

void CustomDes::EncryptEde(const std::uint32_t* k1, const std::uint32_t* k2,
                           const std::uint32_t* k3, const std::uint8_t* in, std::uint8_t* out) {
  // One initial permutation, three passes back to back, then one final permutation; each Rounds
  // leaves the exchanged pair that the next pass expects.
  CryptLanes<1>(in, out, [=](auto& l, auto& r) {
    Rounds<false>(l, r, k1);
    Rounds<true>(l, r, k2);
    Rounds<false>(l, r, k3);
  });
}

void CustomDes::DecryptEde(const std::uint32_t* k1, const std::uint32_t* k2,
                           const std::uint32_t* k3, const std::uint8_t* in, std::uint8_t* out) {
  CryptLanes<1>(in, out, [=](auto& l, auto& r) {
    // Inverts EncryptEde by running the keys in reverse order with each direction flipped.
    Rounds<true>(l, r, k3);
    Rounds<false>(l, r, k2);
    Rounds<true>(l, r, k1);
  });
}

void CustomDes::RefuseEmptyKey(std::uint32_t size_bits) {
  // Below 8 bits, size_bits / 8 is zero and no key byte would be copied. Wipe dispatches to the
  // subclass before the exception leaves.
  if (size_bits < 8) {
    Wipe();
    throw CipherError(kInvalidKeySize);
  }
}

bool Des::KnownAnswerTest() const {
  static constexpr BlockVector kVectors[] = {
      {{0x01, 0x70, 0xf1, 0x75, 0x46, 0x8f, 0xb5, 0xe6},
       64,
       {0x07, 0x56, 0xd8, 0xe0, 0x77, 0x47, 0x61, 0xd2},
       {0x0c, 0xd3, 0xda, 0x02, 0x00, 0x21, 0xdc, 0x09}},
      {{0x02, 0x58, 0x16, 0x16, 0x46, 0x29, 0xb0, 0x07},
       64,
       {0x48, 0x0d, 0x39, 0x00, 0x6e, 0xe7, 0x62, 0xf2},
       {0xa1, 0xf9, 0x91, 0x55, 0x41, 0x02, 0x0b, 0x56}},
  };
  Des cipher;
  return CheckBlockVectors(cipher, kVectors);
}

void Des::Wipe() {
  // Clears this class's subkeys first, then the state held by the base.
  SecureFillObject(subkeys_, 0);
  CustomDes::Wipe();
}

void Des::ExpandKey(const std::uint8_t* key, std::uint32_t size_bits) {
  RefuseEmptyKey(size_bits);
  // The key is zero-padded to eight bytes. A 40-bit key copies bytes 0..4 and leaves 5..7 zero,
  // and size_bits / 8 drops any partial byte.
  std::uint8_t padded[8] = {};
  std::memcpy(padded, key, size_bits / 8);
  ScheduleKey(padded, subkeys_);
  SecureFillObject(padded, 0);
}

void Des::EncryptBlock(const std::uint8_t* in, std::uint8_t* out) {
  EncryptWithTable(subkeys_, in, out);
}

void Des::DecryptBlock(const std::uint8_t* in, std::uint8_t* out) {
  DecryptWithTable(subkeys_, in, out);
}

void Des::EncryptCBC(const std::uint8_t* in, std::uint8_t* out, std::size_t size) {
  CheckInitialized();
  // In CBC each block depends on the previous ciphertext, so blocks go one at a time. The callback
  // encrypts the chain value, passed as two big-endian words, in place.
  SerialCbcEncrypt64<WordOrder::kBigEndian>(
      mutable_chain_value(), in, out, size, [this](std::uint32_t& w0, std::uint32_t& w1) {
        CryptWords(w0, w1, [this](auto& l, auto& r) { Rounds<false>(l, r, subkeys_); });
      });
}

void Des::EncryptCFB8bit(const std::uint8_t* in, std::uint8_t* out, std::size_t size) {
  CheckInitialized();
  // CFB-8 likewise encrypts the chain value once per output byte, through the same in-place word
  // callback.
  SerialCfb8Encrypt64<WordOrder::kBigEndian>(
      mutable_chain_value(), in, out, size, [this](std::uint32_t& w0, std::uint32_t& w1) {
        CryptWords(w0, w1, [this](auto& l, auto& r) { Rounds<false>(l, r, subkeys_); });
      });
}

void Des::EncryptBlocks(const std::uint8_t* in, std::uint8_t* out, std::size_t count) {
  const std::uint32_t* const keys[] = {subkeys_};
  // Passes a one-entry key table with one pass. BestPath picks the function on first use and every
  // later call reuses it.
  BestPath()(keys, 1, true, in, out, count);
}

void Des::DecryptBlocks(const std::uint8_t* in, std::uint8_t* out, std::size_t count) {
  const std::uint32_t* const keys[] = {subkeys_};
  BestPath()(keys, 1, false, in, out, count);
}

bool TripleDes::KnownAnswerTest() const {
  static constexpr std::uint8_t kKey[24] = {
      0x01, 0x23, 0x45, 0x67, 0x89, 0xab, 0xcd, 0xef, 0xfe, 0xdc, 0xba, 0x98,
      0x76, 0x54, 0x32, 0x10, 0x89, 0xab, 0xcd, 0xef, 0x01, 0x23, 0x45, 0x67};
  static constexpr std::uint8_t kPlain[8] = {0x01, 0x23, 0x45, 0x67, 0x89, 0xab, 0xcd, 0xe7};
  static constexpr std::uint8_t kCipher[8] = {0xde, 0x0b, 0x7c, 0x06, 0xae, 0x5e, 0x0e, 0xd5};
  TripleDes cipher;
  return CheckBlockVector(cipher, kKey, 192, kPlain, kCipher);
}

void TripleDes::Wipe() {
  SecureFillObject(k1_, 0);
  SecureFillObject(k2_, 0);
  SecureFillObject(k3_, 0);
  CustomDes::Wipe();
}

void TripleDes::ExpandKey(const std::uint8_t* key, std::uint32_t size_bits) {
  RefuseEmptyKey(size_bits);
  // Holds up to 24 bytes. A 128-bit key fills bytes 0..15 for K1 and K2 and leaves 16..23 zero.
  std::uint8_t padded[24] = {};
  std::memcpy(padded, key, size_bits / 8);
  ScheduleKey(padded, k1_);
  ScheduleKey(padded + 8, k2_);
  // Keys over 128 bits schedule K3 from bytes 16..23; keys of 128 bits or fewer copy K1's subkeys
  // into K3, which gives two-key triple DES.
  if (size_bits > 128) {
    ScheduleKey(padded + 16, k3_);
  } else {
    std::memcpy(k3_, k1_, sizeof(k3_));
  }
  SecureFillObject(padded, 0);
}

void TripleDes::EncryptBlock(const std::uint8_t* in, std::uint8_t* out) {
  EncryptEde(k1_, k2_, k3_, in, out);
}

void TripleDes::DecryptBlock(const std::uint8_t* in, std::uint8_t* out) {
  DecryptEde(k1_, k2_, k3_, in, out);
}

void TripleDes::EncryptCBC(const std::uint8_t* in, std::uint8_t* out, std::size_t size) {
  CheckInitialized();
  // Serial like the DES version, but each chained block runs all three passes between a single
  // initial and final permutation.
  SerialCbcEncrypt64<WordOrder::kBigEndian>(
      mutable_chain_value(), in, out, size,
      [this](std::uint32_t& w0, std::uint32_t& w1) {
        CryptWords(w0, w1, [this](auto& l, auto& r) {
          Rounds<false>(l, r, k1_);
          Rounds<true>(l, r, k2_);
          Rounds<false>(l, r, k3_);
        });
      });
}

void TripleDes::EncryptCFB8bit(const std::uint8_t* in, std::uint8_t* out, std::size_t size) {
  CheckInitialized();
  SerialCfb8Encrypt64<WordOrder::kBigEndian>(
      mutable_chain_value(), in, out, size,
      [this](std::uint32_t& w0, std::uint32_t& w1) {
        CryptWords(w0, w1, [this](auto& l, auto& r) {
          Rounds<false>(l, r, k1_);
          Rounds<true>(l, r, k2_);
          Rounds<false>(l, r, k3_);
        });
      });
}

void TripleDes::EncryptBlocks(const std::uint8_t* in, std::uint8_t* out, std::size_t count) {
  // Keys always go in encryption order; the path function reverses the order and directions itself
  // when decrypting.
  const std::uint32_t* const keys[] = {k1_, k2_, k3_};
  BestPath()(keys, 3, true, in, out, count);
}

void TripleDes::DecryptBlocks(const std::uint8_t* in, std::uint8_t* out, std::size_t count) {
  const std::uint32_t* const keys[] = {k1_, k2_, k3_};
  BestPath()(keys, 3, false, in, out, count);
}

}  // namespace quillan
