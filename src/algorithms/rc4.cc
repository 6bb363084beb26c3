#include "algorithms/rc4.h"

#include <cstring>

#include "cryptolib/frame/secure_wipe.h"

namespace quillan {

namespace {

constexpr std::uint8_t kKey[5] = {0x61, 0x8a, 0x63, 0xd2, 0xfb};
constexpr std::uint8_t kPlain[5] = {0xdc, 0xee, 0x4c, 0xf9, 0x2c};
constexpr std::uint8_t kCipher[5] = {0xf1, 0x38, 0x29, 0xc9, 0xde};

}  // namespace

Rc4::Rc4() { Wipe(); }

Rc4::~Rc4() {
  if (initialized_) Wipe();
}

bool Rc4::KnownAnswerTest() const {
  Rc4 cipher;
  std::uint8_t buffer[5];
  cipher.Init(kKey, 40);
  cipher.Encrypt(kPlain, buffer, 5);
  bool ok = std::memcmp(buffer, kCipher, 5) == 0;
  cipher.Reset();
  cipher.Decrypt(buffer, buffer, 5);
  ok = ok && std::memcmp(buffer, kPlain, 5) == 0;
  cipher.Wipe();
  return ok;
}

void Rc4::Init(const std::uint8_t* key, std::uint32_t size_bits, const std::uint8_t* iv) {
  if (initialized_) Wipe();
  // A key of 4 bits passes the frame's check but holds no whole byte to key with.
  if (size_bits < 8) throw CipherError(kInvalidKeySize);
  Cipher::Init(key, size_bits, iv);
  const std::size_t length = size_bits / 8;
  for (int n = 0; n < 256; ++n) s_[n] = static_cast<std::uint8_t>(n);
  std::uint8_t j = 0;
  for (std::size_t n = 0; n < 256; ++n) {
    j = static_cast<std::uint8_t>(j + s_[n] + key[n % length]);
    const std::uint8_t t = s_[n];
    s_[n] = s_[j];
    s_[j] = t;
  }
  std::memcpy(keyed_s_, s_, sizeof(s_));
}

void Rc4::Wipe() {
  SecureFillObject(s_, 0xFF);
  SecureFillObject(keyed_s_, 0xFF);
  Cipher::Wipe();
}

void Rc4::Reset() { std::memcpy(s_, keyed_s_, sizeof(s_)); }

void Rc4::Encrypt(const std::uint8_t* in, std::uint8_t* out, std::size_t size) {
  Crypt(in, out, size);
}

void Rc4::Decrypt(const std::uint8_t* in, std::uint8_t* out, std::size_t size) {
  Crypt(in, out, size);
}

void Rc4::Crypt(const std::uint8_t* in, std::uint8_t* out, std::size_t size) {
  if (!initialized_) throw CipherError(kCipherNotInitialized);
  std::uint8_t i = 0;
  std::uint8_t j = 0;
  for (std::size_t k = 0; k < size; ++k) {
    ++i;
    const std::uint8_t t = s_[i];
    j = static_cast<std::uint8_t>(j + t);
    const std::uint8_t u = s_[j];
    s_[i] = u;
    s_[j] = t;
    out[k] = in[k] ^ s_[static_cast<std::uint8_t>(t + u)];
  }
}

}  // namespace quillan
