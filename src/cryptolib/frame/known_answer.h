// The known-answer helpers of the algorithms' self-tests (KnownAnswerTest): the stored block
// cipher vectors and the loop that runs them, and the digest check, so that each class keeps
// only its own vectors.
#ifndef QUILLAN_CRYPTOLIB_FRAME_KNOWN_ANSWER_H_
#define QUILLAN_CRYPTOLIB_FRAME_KNOWN_ANSWER_H_

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "cryptolib/frame/block_cipher.h"
#include "cryptolib/frame/hash.h"

namespace quillan {

// Key (key_bits bits) encrypts plain to cipher; a 64-bit cipher uses the first 8 bytes of
// plain and cipher.
struct BlockVector {
  std::uint8_t key[32];
  std::uint32_t key_bits;
  std::uint8_t plain[16];
  std::uint8_t cipher[16];
};

// The same in lower-case hex, as the vectors are published for some ciphers.
struct HexBlockVector {
  const char* key;
  std::uint32_t key_bits;
  const char* plain;
  const char* cipher;
};

// Decodes lower-case hex (an even number of digits) into hex.size() / 2 bytes at out.
inline void HexDecodeInto(std::string_view hex, std::uint8_t* out) {
  auto nibble = [](char c) { return c <= '9' ? c - '0' : c - 'a' + 10; };
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    out[i / 2] = static_cast<std::uint8_t>(nibble(hex[i]) << 4 | nibble(hex[i + 1]));
  }
}

// Keys cipher with key (no IV), checks that plain encrypts to expected and expected decrypts
// to plain, and wipes the cipher.
bool CheckBlockVector(BlockCipher& cipher, const std::uint8_t* key, std::uint32_t key_bits,
                      const std::uint8_t* plain, const std::uint8_t* expected);

inline bool CheckBlockVector(BlockCipher& cipher, const BlockVector& v) {
  return CheckBlockVector(cipher, v.key, v.key_bits, v.plain, v.cipher);
}

inline bool CheckBlockVector(BlockCipher& cipher, const HexBlockVector& v) {
  std::uint8_t key[32], plain[16], expected[16];
  HexDecodeInto(v.key, key);
  HexDecodeInto(v.plain, plain);
  HexDecodeInto(v.cipher, expected);
  return CheckBlockVector(cipher, key, v.key_bits, plain, expected);
}

// Runs every vector on cipher (each keys it afresh and wipes it); true only if all pass.
template <typename Vectors>
bool CheckBlockVectors(BlockCipher& cipher, const Vectors& vectors) {
  bool ok = true;
  for (const auto& v : vectors) ok = CheckBlockVector(cipher, v) && ok;
  return ok;
}

// Runs Init, UpdateText (message) and Final on hash and compares the whole digest
// (HashSize() / 8 bytes) with expected.
bool CheckHashVector(Hash& hash, std::string_view message, const std::uint8_t* expected);

}  // namespace quillan

#endif  // QUILLAN_CRYPTOLIB_FRAME_KNOWN_ANSWER_H_
