// RC4: the byte-oriented stream cipher, keyed with 1 to 256 bytes. Encrypt and Decrypt are
// the same XOR with the keystream. Each call starts the stream positions i and j at 0 again
// while the permutation carries on from the call before, so a message must be processed in
// one call to get the plain RC4 keystream; Reset returns the permutation to its keyed state.
// CryptPiece carries the positions over for a message that arrives in pieces.
#ifndef QUILLAN_ALGORITHMS_RC4_H_
#define QUILLAN_ALGORITHMS_RC4_H_

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "cryptolib/frame/cipher.h"

namespace quillan {

class Rc4 final : public Cipher {
 public:
  Rc4();
  ~Rc4() override;

  std::int32_t Id() const override { return 19; }
  std::string_view Algorithm() const override { return "RC4"; }
  std::uint32_t MaxKeySize() const override { return 2048; }
  bool KnownAnswerTest() const override;

  // The frame's size check, then the key set-up over the whole key bytes (size_bits / 8 of
  // them; a key of fewer than 8 bits is refused as "Invalid key size"). iv is ignored.
  void Init(const std::uint8_t* key, std::uint32_t size_bits,
            const std::uint8_t* iv = nullptr) override;
  // Fills both permutations with 0xFF and clears the flag.
  void Wipe() override;
  // The permutation as it stood right after key set-up.
  void Reset() override;
  // Raise CipherError "Cipher not initialized" before Init and after Wipe.
  void Encrypt(const std::uint8_t* in, std::uint8_t* out, std::size_t size) override;
  void Decrypt(const std::uint8_t* in, std::uint8_t* out, std::size_t size) override;

  // Where a message stands in the keystream: the positions i and j after its last byte.
  struct StreamPosition {
    std::uint32_t i = 0;
    std::uint32_t j = 0;
  };
  // XORs the keystream from position on (encryption and decryption alike) and advances
  // position. The pieces of a message, fed in order from a fresh StreamPosition right after
  // Init or Reset, give the bytes that one Encrypt call gives for the whole message. Raises
  // CipherError "Cipher not initialized" before Init and after Wipe.
  void CryptPiece(StreamPosition& position, const std::uint8_t* in, std::uint8_t* out,
                  std::size_t size);

 private:

  // The permutation, one byte value per 32-bit word: whole-word loads and stores keep the
  // processor free of byte merges on the hot path.
  std::uint32_t s_[256];
  std::uint32_t keyed_s_[256];
};

}  // namespace quillan

#endif  // QUILLAN_ALGORITHMS_RC4_H_
