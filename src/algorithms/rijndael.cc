/*
 * Implements Rijndael with 128-bit blocks and 10, 12 or 14 rounds for keys of up to 16, 24 or 32
 * bytes, either by table lookups on big-endian words or with the AES instructions at one of three
 * widths. ExpandKey always builds the encryption and decryption schedules both as words for the
 * tables and as bytes for the instructions, so the path can change after keying. The available
 * paths are probed once from CPUID and XCR0. UsePath stores a path together with its multi-block
 * and CBC-decryption function pointers; a null pointer sends the call to the frame's generic loop,
 * which comes back through EncryptBlock or DecryptBlock.
 */
#include "algorithms/rijndael.h"

#include <algorithm>
#include <cstring>

#include "algorithms/rijndael_tables.h"
#include "cryptolib/frame/byte_order.h"
#include "cryptolib/frame/known_answer.h"
#include "cryptolib/frame/secure_wipe.h"

#if defined(__x86_64__) || defined(__i386__)
// Defined only on x86, where CPUID and the AES intrinsics exist; elsewhere only the tables are
// built in.
#define QUILLAN_RIJNDAEL_AES_INSTRUCTIONS 1
#include <cpuid.h>
#include <immintrin.h>
#endif

namespace quillan {

namespace {

using rijndael::kInvSbox;
using rijndael::kSbox;
using rijndael::kTd;
using rijndael::kTe;

// Byte 0 is the most significant: Byte(0x11223344, 1) is 0x22.
std::uint8_t Byte(std::uint32_t w, int index_from_top) {
  return static_cast<std::uint8_t>(w >> (24 - 8 * index_from_top));
}

// The S-box applied to each byte of a key-expansion word.
std::uint32_t SubWord(std::uint32_t w) {
  return std::uint32_t{kSbox[Byte(w, 0)]} << 24 | std::uint32_t{kSbox[Byte(w, 1)]} << 16 |
         std::uint32_t{kSbox[Byte(w, 2)]} << 8 | kSbox[Byte(w, 3)];
}

// Rotates the bytes one place toward the top: 0x11223344 becomes 0x22334411.
std::uint32_t RotWord(std::uint32_t w) { return w << 8 | w >> 24; }

// InvMixColumns of one column: kTd includes the inverse S-box, which the S-box applied first
// cancels.
std::uint32_t InvMixColumn(std::uint32_t w) {
  return kTd[0][kSbox[Byte(w, 0)]] ^ kTd[1][kSbox[Byte(w, 1)]] ^ kTd[2][kSbox[Byte(w, 2)]] ^
         kTd[3][kSbox[Byte(w, 3)]];
}

// One test vector per key length (the Rijndael submission's table tests).
constexpr BlockVector kKnownAnswers[] = {
    {{0x00, 0x01, 0x02, 0x03, 0x05, 0x06, 0x07, 0x08, 0x0a, 0x0b, 0x0c, 0x0d, 0x0f, 0x10, 0x11,
      0x12},
     128,
     {0x50, 0x68, 0x12, 0xa4, 0x5f, 0x08, 0xc8, 0x89, 0xb9, 0x7f, 0x59, 0x80, 0x03, 0x8b, 0x83,
      0x59},
     {0xd8, 0xf5, 0x32, 0x53, 0x82, 0x89, 0xef, 0x7d, 0x06, 0xb5, 0x06, 0xa4, 0xfd, 0x5b, 0xe9,
      0xc9}},
    {{0xa0, 0xa1, 0xa2, 0xa3, 0xa5, 0xa6, 0xa7, 0xa8, 0xaa, 0xab, 0xac, 0xad, 0xaf, 0xb0, 0xb1,
      0xb2, 0xb4, 0xb5, 0xb6, 0xb7, 0xb9, 0xba, 0xbb, 0xbc},
     192,
     {0x4f, 0x1c, 0x76, 0x9d, 0x1e, 0x5b, 0x05, 0x52, 0xc7, 0xec, 0xa8, 0x4d, 0xea, 0x26, 0xa5,
      0x49},
     {0xf3, 0x84, 0x72, 0x10, 0xd5, 0x39, 0x1e, 0x23, 0x60, 0x60, 0x8e, 0x5a, 0xcb, 0x56, 0x05,
      0x81}},
    {{0x00, 0x01, 0x02, 0x03, 0x05, 0x06, 0x07, 0x08, 0x0a, 0x0b, 0x0c, 0x0d, 0x0f, 0x10, 0x11,
      0x12, 0x14, 0x15, 0x16, 0x17, 0x19, 0x1a, 0x1b, 0x1c, 0x1e, 0x1f, 0x20, 0x21, 0x23, 0x24,
      0x25, 0x26},
     256,
     {0x5e, 0x25, 0xca, 0x78, 0xf0, 0xde, 0x55, 0x80, 0x25, 0x24, 0xd3, 0x8d, 0xa3, 0xfe, 0x44,
      0x56},
     {0xe8, 0xb7, 0x2b, 0x4e, 0x8b, 0xe2, 0x43, 0x43, 0x8c, 0x9f, 0xff, 0x1f, 0x0e, 0x20, 0x58,
      0x72}},
};

}  // namespace

namespace rijndael {

#ifdef QUILLAN_RIJNDAEL_AES_INSTRUCTIONS

namespace {

struct CpuAes {
  bool aes = false;
  bool vaes256 = false;
  bool vaes512 = false;
};

// The wide registers count only where the operating system saves them (XCR0).
CpuAes FindCpuAes() {
  CpuAes found;
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
  // If CPUID leaf 1 is missing, every flag stays false.
  if (__get_cpuid(1, &eax, &ebx, &ecx, &edx) == 0) return found;
  found.aes = (ecx & bit_AES) != 0;
  // xgetbv may only run when OSXSAVE is set. Without AVX the wide paths are out anyway, so only
  // the AES-NI flag is reported.
  if (!found.aes || (ecx & bit_OSXSAVE) == 0 || (ecx & bit_AVX) == 0) return found;
  unsigned xcr0_low = 0, xcr0_high = 0;
  // XCR0 tells which register states the operating system saves; each wide path needs all bits of
  // its mask set.
  __asm__("xgetbv" : "=a"(xcr0_low), "=d"(xcr0_high) : "c"(0));
  const bool ymm_saved = (xcr0_low & 0x6) == 0x6;
  const bool zmm_saved = (xcr0_low & 0xe6) == 0xe6;
  // VAES, AVX2 and AVX-512F are reported in leaf 7, subleaf 0.
  if (__get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx) == 0) return found;
  const bool vaes = (ecx & bit_VAES) != 0;
  found.vaes256 = vaes && ymm_saved && (ebx & bit_AVX2) != 0;
  // vaes512 requires vaes256, which requires aes, so the three flags form a chain.
  found.vaes512 = found.vaes256 && zmm_saved && (ebx & bit_AVX512F) != 0;
  return found;
}

}  // namespace

bool AesPathAvailable(AesPath path) {
  // The probe runs once per process, on the first call.
  static const CpuAes cpu = FindCpuAes();
  switch (path) {
    case AesPath::kTables: return true;
    case AesPath::kAesNi: return cpu.aes;
    case AesPath::kVaes256: return cpu.vaes256;
    case AesPath::kVaes512: return cpu.vaes512;
  }
  // This line is reached only for a value outside the enumeration.
  return false;
}

BlocksFunction EncryptBlocksOf(AesPath path) {
  switch (path) {
    // A null function means the frame's per-block loop is used.
    case AesPath::kTables: return nullptr;
    case AesPath::kAesNi: return EncryptBlocksAesNi;
    case AesPath::kVaes256: return EncryptBlocksVaes256;
    case AesPath::kVaes512: return EncryptBlocksVaes512;
  }
  return nullptr;
}

BlocksFunction DecryptBlocksOf(AesPath path) {
  switch (path) {
    case AesPath::kTables: return nullptr;
    case AesPath::kAesNi: return DecryptBlocksAesNi;
    case AesPath::kVaes256: return DecryptBlocksVaes256;
    case AesPath::kVaes512: return DecryptBlocksVaes512;
  }
  return nullptr;
}

ChainFunction DecryptCbcOf(AesPath path) {
  switch (path) {
    case AesPath::kTables: return nullptr;
    case AesPath::kAesNi: return DecryptCbcAesNi;
    case AesPath::kVaes256: return DecryptCbcVaes256;
    case AesPath::kVaes512: return DecryptCbcVaes512;
  }
  return nullptr;
}

#else

// Without the instructions only the tables exist, and every getter returns null, so each call
// falls back to the frame.
bool AesPathAvailable(AesPath path) { return path == AesPath::kTables; }
ChainFunction DecryptCbcOf(AesPath) { return nullptr; }
BlocksFunction EncryptBlocksOf(AesPath) { return nullptr; }
BlocksFunction DecryptBlocksOf(AesPath) { return nullptr; }

#endif

AesPath BestAesPath() {
  // Widest first. kTables is always available, so the result is always accepted by UsePath.
  for (const AesPath path : {AesPath::kVaes512, AesPath::kVaes256, AesPath::kAesNi}) {
    if (AesPathAvailable(path)) return path;
  }
  return AesPath::kTables;
}

}  // namespace rijndael

// path_ starts at kTables so it holds a valid path before UsePath runs; Wipe then zeroes the key
// arrays and rounds_.
Rijndael::Rijndael() : path_(rijndael::AesPath::kTables) {
  UsePath(rijndael::BestAesPath());
  Wipe();
}

Rijndael::~Rijndael() {
  if (Initialized()) Wipe();
}

bool Rijndael::KnownAnswerTest() const {
  Rijndael cipher;
  cipher.UsePath(path_);  // checks the rounds that this object runs
  return CheckBlockVectors(cipher, kKnownAnswers);
}

// Only AES-NI is checked because FindCpuAes sets each wider flag only when aes is set.
bool Rijndael::HardwareAvailable() { return rijndael::AesPathAvailable(rijndael::AesPath::kAesNi); }

bool Rijndael::UseHardware(bool enable) {
  // Enabling picks the widest available path, not necessarily plain AES-NI; the return value is
  // what UsesHardware reports after the switch.
  UsePath(enable ? rijndael::BestAesPath() : rijndael::AesPath::kTables);
  return UsesHardware();
}

bool Rijndael::UsePath(rijndael::AesPath path) {
  // An unavailable path leaves the current path and its pointers unchanged.
  if (!rijndael::AesPathAvailable(path)) return false;
  path_ = path;
  // The three pointers are set together with path_, so block, multi-block and CBC calls all use
  // the same implementation.
  encrypt_blocks_ = rijndael::EncryptBlocksOf(path);
  decrypt_blocks_ = rijndael::DecryptBlocksOf(path);
  decrypt_cbc_ = rijndael::DecryptCbcOf(path);
  return true;
}

void Rijndael::Wipe() {
  SecureFillObject(encrypt_keys_, 0);
  SecureFillObject(decrypt_keys_, 0);
  SecureFillObject(encrypt_key_bytes_, 0);
  SecureFillObject(decrypt_key_bytes_, 0);
  // rounds_ stays 0 until the next ExpandKey; the frame's Wipe follows.
  rounds_ = 0;
  BlockCipher128::Wipe();
}

void Rijndael::ExpandKey(const std::uint8_t* key, std::uint32_t size_bits) {
  // The key is rounded up to 16, 24 or 32 bytes with zeros.
  std::uint8_t padded[32] = {};
  // Key bytes beyond 32 are ignored, and the length picks nk. For example, 20 bytes gives nk = 6,
  // 12 rounds and 52 schedule words, with bytes 20..23 zero; any length up to 16 bytes gives nk =
  // 4.
  const std::size_t key_bytes = std::min<std::size_t>(size_bits / 8, sizeof(padded));
  std::memcpy(padded, key, key_bytes);
  const int nk = key_bytes <= 16 ? 4 : key_bytes <= 24 ? 6 : 8;
  rounds_ = nk + 6;
  const int words = 4 * (rounds_ + 1);

  std::uint32_t* w = encrypt_keys_;
  for (int i = 0; i < nk; ++i) w[i] = LoadBe32(padded + 4 * i);
  std::uint32_t rcon = 0x01;
  for (int i = nk; i < words; ++i) {
    std::uint32_t t = w[i - 1];
    // Every nk-th word takes RotWord, SubWord and the round constant; with 32-byte keys, the word
    // halfway between also takes SubWord.
    if (i % nk == 0) {
      t = SubWord(RotWord(t)) ^ (rcon << 24);
      // rcon doubles, and when its top bit was set the xor clears bit 8 again, so it stays one
      // byte.
      rcon = (rcon << 1) ^ ((rcon & 0x80) ? 0x11b : 0);
    } else if (nk > 6 && i % nk == 4) {
      t = SubWord(t);
    }
    w[i] = w[i - nk] ^ t;
  }
  SecureFillObject(padded, 0);

  // Decryption keys: round r of decryption uses encryption round rounds_ - r.
  for (int r = 0; r <= rounds_; ++r) {
    for (int c = 0; c < 4; ++c) {
      const std::uint32_t k = encrypt_keys_[4 * (rounds_ - r) + c];
      // The first and last decryption round keys are plain whitening keys. The middle ones get
      // InvMixColumns so that DecryptBlock can add them after its combined kTd lookups.
      decrypt_keys_[4 * r + c] = (r == 0 || r == rounds_) ? k : InvMixColumn(k);
    }
  }
  // The decryption keys are already in the form that the instructions' decryption rounds
  // take (the equivalent inverse cipher's).
  for (int i = 0; i < words; ++i) {
    // Big-endian stores lay each word out in the block's own byte order, which is how the
    // instructions load their round keys.
    StoreBe32(encrypt_key_bytes_ + 4 * i, encrypt_keys_[i]);
    StoreBe32(decrypt_key_bytes_ + 4 * i, decrypt_keys_[i]);
  }
}

#ifdef QUILLAN_RIJNDAEL_AES_INSTRUCTIONS

__attribute__((target("aes,sse2"))) void Rijndael::EncryptBlockHardware(
    const std::uint8_t* in, std::uint8_t* out) const {
  const auto* keys = reinterpret_cast<const __m128i*>(encrypt_key_bytes_);
  __m128i state = _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in)), keys[0]);
  // After the first key addition come rounds_ - 1 full rounds, then the last round without
  // MixColumns: 9 plus 1 for a 16-byte key.
  for (int r = 1; r < rounds_; ++r) state = _mm_aesenc_si128(state, keys[r]);
  state = _mm_aesenclast_si128(state, keys[rounds_]);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), state);
}

__attribute__((target("aes,sse2"))) void Rijndael::DecryptBlockHardware(
    const std::uint8_t* in, std::uint8_t* out) const {
  const auto* keys = reinterpret_cast<const __m128i*>(decrypt_key_bytes_);
  __m128i state = _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in)), keys[0]);
  // Same structure, on the reversed schedule whose middle keys went through InvMixColumns.
  for (int r = 1; r < rounds_; ++r) state = _mm_aesdec_si128(state, keys[r]);
  state = _mm_aesdeclast_si128(state, keys[rounds_]);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), state);
}

#else

// Never called: the path stays kTables without the instructions.
void Rijndael::EncryptBlockHardware(const std::uint8_t*, std::uint8_t*) const {}
void Rijndael::DecryptBlockHardware(const std::uint8_t*, std::uint8_t*) const {}

#endif

void Rijndael::EncryptBlocks(const std::uint8_t* in, std::uint8_t* out, std::size_t count) {
  // The tables path has no multi-block function, so the frame loops over EncryptBlock.
  if (encrypt_blocks_ == nullptr) {
    BlockCipher128::EncryptBlocks(in, out, count);
    return;
  }
  encrypt_blocks_(encrypt_key_bytes_, rounds_, in, out, count);
}

void Rijndael::DecryptBlocks(const std::uint8_t* in, std::uint8_t* out, std::size_t count) {
  if (decrypt_blocks_ == nullptr) {
    BlockCipher128::DecryptBlocks(in, out, count);
    return;
  }
  decrypt_blocks_(decrypt_key_bytes_, rounds_, in, out, count);
}

void Rijndael::EncryptCBC(const std::uint8_t* in, std::uint8_t* out, std::size_t size) {
#ifdef QUILLAN_RIJNDAEL_AES_INSTRUCTIONS
  if (path_ != rijndael::AesPath::kTables) {
    CheckInitialized();
    // Example: size 40 gives two whole blocks (32 bytes) here and 8 bytes for the frame.
    const std::size_t whole = size / kBlockSize * kBlockSize;
    // Every hardware path uses the one-block AES-NI routine here, because in CBC encryption each
    // block needs the previous block's ciphertext.
    rijndael::EncryptCbcAesNi(encrypt_key_bytes_, rounds_, mutable_chain_value(), in, out,
                              size / kBlockSize);
    // The frame finishes a partial block from the chaining value just left.
    if (whole < size) BlockCipher128::EncryptCBC(in + whole, out + whole, size - whole);
    return;
  }
#endif
  BlockCipher128::EncryptCBC(in, out, size);
}

void Rijndael::DecryptCBC(const std::uint8_t* in, std::uint8_t* out, std::size_t size) {
  if (decrypt_cbc_ == nullptr) {
    BlockCipher128::DecryptCBC(in, out, size);
    return;
  }
  CheckInitialized();
  const std::size_t whole = size / kBlockSize * kBlockSize;
  // Unlike encryption, CBC decryption runs at the path's own width, because every ciphertext block
  // is already known.
  decrypt_cbc_(decrypt_key_bytes_, rounds_, mutable_chain_value(), in, out, size / kBlockSize);
  if (whole < size) BlockCipher128::DecryptCBC(in + whole, out + whole, size - whole);
}

void Rijndael::EncryptCFB8bit(const std::uint8_t* in, std::uint8_t* out, std::size_t size) {
#ifdef QUILLAN_RIJNDAEL_AES_INSTRUCTIONS
  if (path_ != rijndael::AesPath::kTables) {
    CheckInitialized();
    // The whole size goes to the AES-NI routine; nothing is left over for the frame.
    rijndael::EncryptCfb8AesNi(encrypt_key_bytes_, rounds_, mutable_chain_value(), in, out, size);
    return;
  }
#endif
  BlockCipher128::EncryptCFB8bit(in, out, size);
}

void Rijndael::EncryptBlock(const std::uint8_t* in, std::uint8_t* out) {
  // Hardware paths use the single-block instruction form; the tables below run only on kTables.
  if (path_ != rijndael::AesPath::kTables) {
    EncryptBlockHardware(in, out);
    return;
  }
  const std::uint32_t* rk = encrypt_keys_;
  // The state is four big-endian column words, each xored with the first round key.
  std::uint32_t s0 = LoadBe32(in) ^ rk[0];
  std::uint32_t s1 = LoadBe32(in + 4) ^ rk[1];
  std::uint32_t s2 = LoadBe32(in + 8) ^ rk[2];
  std::uint32_t s3 = LoadBe32(in + 12) ^ rk[3];
  // Each kTe lookup combines SubBytes and MixColumns for one byte; the four lookups of a column
  // are xored together with the round key.
  for (int r = 1; r < rounds_; ++r) {
    rk += 4;
    // Column c takes row k from column c + k (ShiftRows).
    const std::uint32_t t0 = kTe[0][Byte(s0, 0)] ^ kTe[1][Byte(s1, 1)] ^ kTe[2][Byte(s2, 2)] ^
                             kTe[3][Byte(s3, 3)] ^ rk[0];
    const std::uint32_t t1 = kTe[0][Byte(s1, 0)] ^ kTe[1][Byte(s2, 1)] ^ kTe[2][Byte(s3, 2)] ^
                             kTe[3][Byte(s0, 3)] ^ rk[1];
    const std::uint32_t t2 = kTe[0][Byte(s2, 0)] ^ kTe[1][Byte(s3, 1)] ^ kTe[2][Byte(s0, 2)] ^
                             kTe[3][Byte(s1, 3)] ^ rk[2];
    const std::uint32_t t3 = kTe[0][Byte(s3, 0)] ^ kTe[1][Byte(s0, 1)] ^ kTe[2][Byte(s1, 2)] ^
                             kTe[3][Byte(s2, 3)] ^ rk[3];
    s0 = t0;
    s1 = t1;
    s2 = t2;
    s3 = t3;
  }
  rk += 4;
  // The last round has no MixColumns.
  auto last = [](std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    return std::uint32_t{kSbox[Byte(a, 0)]} << 24 | std::uint32_t{kSbox[Byte(b, 1)]} << 16 |
           std::uint32_t{kSbox[Byte(c, 2)]} << 8 | kSbox[Byte(d, 3)];
  };
  // Output column c again takes row k from column c + k.
  StoreBe32(out, last(s0, s1, s2, s3) ^ rk[0]);
  StoreBe32(out + 4, last(s1, s2, s3, s0) ^ rk[1]);
  StoreBe32(out + 8, last(s2, s3, s0, s1) ^ rk[2]);
  StoreBe32(out + 12, last(s3, s0, s1, s2) ^ rk[3]);
}

void Rijndael::DecryptBlock(const std::uint8_t* in, std::uint8_t* out) {
  if (path_ != rijndael::AesPath::kTables) {
    DecryptBlockHardware(in, out);
    return;
  }
  // The reversed decryption schedule lets decryption keep the same round shape, with kTd and
  // kInvSbox in place of kTe and kSbox.
  const std::uint32_t* rk = decrypt_keys_;
  std::uint32_t s0 = LoadBe32(in) ^ rk[0];
  std::uint32_t s1 = LoadBe32(in + 4) ^ rk[1];
  std::uint32_t s2 = LoadBe32(in + 8) ^ rk[2];
  std::uint32_t s3 = LoadBe32(in + 12) ^ rk[3];
  for (int r = 1; r < rounds_; ++r) {
    rk += 4;
    // Column c takes row k from column c - k (InvShiftRows).
    const std::uint32_t t0 = kTd[0][Byte(s0, 0)] ^ kTd[1][Byte(s3, 1)] ^ kTd[2][Byte(s2, 2)] ^
                             kTd[3][Byte(s1, 3)] ^ rk[0];
    const std::uint32_t t1 = kTd[0][Byte(s1, 0)] ^ kTd[1][Byte(s0, 1)] ^ kTd[2][Byte(s3, 2)] ^
                             kTd[3][Byte(s2, 3)] ^ rk[1];
    const std::uint32_t t2 = kTd[0][Byte(s2, 0)] ^ kTd[1][Byte(s1, 1)] ^ kTd[2][Byte(s0, 2)] ^
                             kTd[3][Byte(s3, 3)] ^ rk[2];
    const std::uint32_t t3 = kTd[0][Byte(s3, 0)] ^ kTd[1][Byte(s2, 1)] ^ kTd[2][Byte(s1, 2)] ^
                             kTd[3][Byte(s0, 3)] ^ rk[3];
    s0 = t0;
    s1 = t1;
    s2 = t2;
    s3 = t3;
  }
  rk += 4;
  auto last = [](std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    return std::uint32_t{kInvSbox[Byte(a, 0)]} << 24 | std::uint32_t{kInvSbox[Byte(b, 1)]} << 16 |
           std::uint32_t{kInvSbox[Byte(c, 2)]} << 8 | kInvSbox[Byte(d, 3)];
  };
  // Output column c takes row k from column c - k, matching the InvShiftRows order of the rounds.
  StoreBe32(out, last(s0, s3, s2, s1) ^ rk[0]);
  StoreBe32(out + 4, last(s1, s0, s3, s2) ^ rk[1]);
  StoreBe32(out + 8, last(s2, s1, s0, s3) ^ rk[2]);
  StoreBe32(out + 12, last(s3, s2, s1, s0) ^ rk[3]);
}

}  // namespace quillan
