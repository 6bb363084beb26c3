// Cipher: the base of every cipher class. Fixes the key-size check, key set-up from a
// password through a digest, and the text operations (encrypt, then Base64).
//
// Calling order: construct -> Init or InitFromPassword -> Encrypt/Decrypt, text and stream
// operations, Reset -> Wipe -> destroy (or Init again).
#ifndef QUILLAN_CRYPTOLIB_FRAME_CIPHER_H_
#define QUILLAN_CRYPTOLIB_FRAME_CIPHER_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "cryptolib/frame/byte_stream.h"
#include "cryptolib/frame/errors.h"
#include "cryptolib/frame/hash.h"

namespace quillan {

class Cipher {
 public:
  Cipher() = default;
  Cipher(const Cipher&) = delete;
  Cipher& operator=(const Cipher&) = delete;
  // Concrete cipher classes call their own Wipe in their destructor (a base destructor
  // cannot reach the derived key schedule).
  virtual ~Cipher() = default;

  virtual std::int32_t Id() const = 0;
  virtual std::string_view Algorithm() const = 0;
  // Largest key in bits.
  virtual std::uint32_t MaxKeySize() const = 0;
  // The self-test: runs the class's stored known-answer vectors on a fresh object of the
  // class (never on this one) and is true only if all of them match. Every concrete cipher
  // class overrides it as `bool KnownAnswerTest() const override;` (not as a static member:
  // a static member cannot share its name with this virtual one).
  virtual bool KnownAnswerTest() const { return false; }

  // Checks the size (non-zero, a multiple of 4 bits, not above MaxKeySize; CipherError
  // "Invalid key size" otherwise), wiping first if initialised, and sets the initialised
  // flag. Block ciphers go on to expand the key and set the IV (E_K(0^b) when iv is null).
  virtual void Init(const std::uint8_t* key, std::uint32_t size_bits,
                    const std::uint8_t* iv = nullptr);
  // Overwrites key material and clears the initialised flag.
  virtual void Wipe() { initialized_ = false; }
  virtual void Reset() {}
  // in and out may be the same buffer.
  virtual void Encrypt(const std::uint8_t* in, std::uint8_t* out, std::size_t size);
  virtual void Decrypt(const std::uint8_t* in, std::uint8_t* out, std::size_t size);
  // Encrypts the bytes of text and returns their Base64 form.
  virtual std::string EncryptText(std::string_view text);
  // Base64-decodes text and decrypts the bytes; the result may hold any byte.
  virtual std::string DecryptText(std::string_view text);

  // Keys the cipher with the digest of password made by hash_class, cut to MaxKeySize.
  // Any failure becomes CipherError "Unable to allocate sufficient memory for hash digest".
  void InitFromPassword(std::string_view password, HashFactory hash_class);
  // Encrypt/Decrypt size bytes from source to destination in 8192-byte chunks; returns the
  // bytes read.
  std::uint64_t EncryptStreamData(ByteStream& source, ByteStream& destination,
                                  std::uint64_t size);
  std::uint64_t DecryptStreamData(ByteStream& source, ByteStream& destination,
                                  std::uint64_t size);

  bool Initialized() const { return initialized_; }

 protected:
  bool initialized_ = false;

 private:
  template <bool kEncrypt>
  std::uint64_t ProcessStream(ByteStream& source, ByteStream& destination, std::uint64_t size);
};

// destination[i] ^= source[i] for i < n.
inline void XorBytes(std::uint8_t* destination, const std::uint8_t* source, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) destination[i] ^= source[i];
}

}  // namespace quillan

#endif  // QUILLAN_CRYPTOLIB_FRAME_CIPHER_H_
