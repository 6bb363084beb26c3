/*
 * Runs one known-answer check on a block cipher or a digest, using the object it is given.
 */
#include "cryptolib/frame/known_answer.h"

#include <cstring>

#include "cryptolib/frame/secure_wipe.h"

namespace quillan {

bool CheckBlockVector(BlockCipher& cipher, const std::uint8_t* key, std::uint32_t key_bits,
                      const std::uint8_t* plain, const std::uint8_t* expected) {
  const std::size_t b = cipher.BlockSize() / 8;
  // Room for one block of up to 128 bits; only b bytes are compared, so a 64-bit cipher checks 8.
  std::uint8_t block[16];
  cipher.Init(key, key_bits, nullptr);
  cipher.EncryptECB(plain, block);
  bool ok = std::memcmp(block, expected, b) == 0;
  // Decrypting in place checks the round trip back to plain.
  cipher.DecryptECB(block, block);
  ok = ok && std::memcmp(block, plain, b) == 0;
  cipher.Wipe();
  return ok;
}

bool CheckHashVector(Hash& hash, std::string_view message, const std::uint8_t* expected) {
  std::uint8_t digest[64];  // the largest digest, SHA-512
  const std::size_t n = static_cast<std::size_t>(hash.HashSize()) / 8;
  // A digest larger than 512 bits fails the check instead of overrunning the buffer.
  if (n > sizeof(digest)) return false;
  hash.Init();
  hash.UpdateText(message);
  hash.Final(digest);
  const bool ok = std::memcmp(digest, expected, n) == 0;
  SecureFill(digest, 0, sizeof(digest));
  return ok;
}

}  // namespace quillan
