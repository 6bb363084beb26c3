// A keyed cipher that encrypts or decrypts a message handed over in consecutive pieces and
// gives exactly the bytes of the library's whole-message text operation (encodebin and
// decodebin): 8-bit CFB for the block ciphers, the carried-on keystream for RC4. This is what
// lets quillan-cli stream those commands in bounded memory for every algorithm.
#ifndef QUILLAN_CLI_PIECE_CIPHER_H_
#define QUILLAN_CLI_PIECE_CIPHER_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

namespace quillan::cli {

class PieceCipher {
 public:
  virtual ~PieceCipher() = default;

  // The next piece of the message, in place.
  virtual void Encrypt(std::uint8_t* bytes, std::size_t n) = 0;
  virtual void Decrypt(std::uint8_t* bytes, std::size_t n) = 0;
};

// The cipher of algorithm keyed with the password as the library keys it (SHA-1 of the
// password), at the start of a message; null for an unknown algorithm or one whose text
// operation cannot be split into pieces. The key material is wiped when it is destroyed.
std::unique_ptr<PieceCipher> MakePieceCipher(int algorithm, std::string_view password);

}  // namespace quillan::cli

#endif  // QUILLAN_CLI_PIECE_CIPHER_H_
