/*
 * Puts the library's block ciphers and RC4 behind one piece-by-piece interface. MakePieceCipher
 * builds the cipher for an algorithm number and tries it first as a block cipher, then as RC4. It
 * keys whichever matches from the password and hands it to a wrapper that keeps the chaining value
 * or keystream position between calls.
 */
#include "cli/piece_cipher.h"

#include <utility>

#include "algorithms/algorithm_table.h"
#include "algorithms/rc4.h"
#include "algorithms/sha1.h"
#include "cryptolib/frame/block_cipher.h"

namespace quillan::cli {

namespace {

// 8-bit CFB carries its state in the cipher's chaining value from call to call.
class BlockPieceCipher final : public PieceCipher {
 public:
  explicit BlockPieceCipher(std::unique_ptr<BlockCipher> cipher) : cipher_(std::move(cipher)) {}
  ~BlockPieceCipher() override { cipher_->Wipe(); }

  void Encrypt(std::uint8_t* bytes, std::size_t n) override {
    // Source and destination are the same buffer, so each piece is encrypted in place.
    cipher_->EncryptCFB8bit(bytes, bytes, n);
  }
  void Decrypt(std::uint8_t* bytes, std::size_t n) override {
    cipher_->DecryptCFB8bit(bytes, bytes, n);
  }

 private:
  std::unique_ptr<BlockCipher> cipher_;
};

// RC4's own Encrypt starts the keystream positions anew on every call, so the pieces go
// through CryptPiece with the position kept here.
class Rc4PieceCipher final : public PieceCipher {
 public:
  explicit Rc4PieceCipher(std::unique_ptr<Rc4> cipher) : cipher_(std::move(cipher)) {}
  ~Rc4PieceCipher() override { cipher_->Wipe(); }

  void Encrypt(std::uint8_t* bytes, std::size_t n) override {
    cipher_->CryptPiece(position_, bytes, bytes, n);
  }
  void Decrypt(std::uint8_t* bytes, std::size_t n) override {
    // RC4 XORs with the keystream, so decrypting is the same operation as encrypting.
    cipher_->CryptPiece(position_, bytes, bytes, n);
  }

 private:
  std::unique_ptr<Rc4> cipher_;
  Rc4::StreamPosition position_;
};

template <typename Concrete>
std::unique_ptr<Concrete> KeyedAs(std::unique_ptr<Cipher>& cipher, std::string_view password) {
  auto* concrete = dynamic_cast<Concrete*>(cipher.get());
  if (concrete == nullptr) return nullptr;
  // Ownership moves to the typed pointer only after the cast succeeds. On a failed cast, the
  // generic pointer still owns the cipher for the next attempt, or frees it when MakePieceCipher
  // returns.
  cipher.release();
  std::unique_ptr<Concrete> keyed(concrete);
  keyed->InitFromPassword(password, MakeHash<Sha1>);
  return keyed;
}

}  // namespace

std::unique_ptr<PieceCipher> MakePieceCipher(int algorithm, std::string_view password) {
  std::unique_ptr<Cipher> cipher = MakeCipher(algorithm);
  if (cipher == nullptr) return nullptr;
  if (auto block = KeyedAs<BlockCipher>(cipher, password)) {
    return std::make_unique<BlockPieceCipher>(std::move(block));
  }
  if (auto rc4 = KeyedAs<Rc4>(cipher, password)) {
    return std::make_unique<Rc4PieceCipher>(std::move(rc4));
  }
  return nullptr;
}

}  // namespace quillan::cli
