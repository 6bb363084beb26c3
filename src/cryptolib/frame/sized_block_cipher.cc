#include "cryptolib/frame/sized_block_cipher.h"

#include <bit>
#include <cstring>

#include "cryptolib/frame/secure_wipe.h"

namespace quillan {

namespace {

// Moves the bytes of a chaining value one place towards the front and puts c last: the
// 8-bit CFB feedback, once per byte. Whole 64-bit words (read in memory order) keep it to a
// few instructions instead of a library call per byte.
template <std::size_t B>
inline void ShiftIn(std::uint8_t (&cv)[B], std::uint8_t c) {
  static_assert(B % 8 == 0);
  std::uint64_t words[B / 8];
  std::memcpy(words, cv, B);
  if constexpr (std::endian::native == std::endian::little) {
    for (std::size_t w = 0; w + 1 < B / 8; ++w) words[w] = (words[w] >> 8) | (words[w + 1] << 56);
    words[B / 8 - 1] = (words[B / 8 - 1] >> 8) | (std::uint64_t{c} << 56);
  } else {
    for (std::size_t w = 0; w + 1 < B / 8; ++w) words[w] = (words[w] << 8) | (words[w + 1] >> 56);
    words[B / 8 - 1] = (words[B / 8 - 1] << 8) | c;
  }
  std::memcpy(cv, words, B);
}

}  // namespace

template <std::size_t B>
SizedBlockCipher<B>::SizedBlockCipher() {
  std::memset(iv_, 0xFF, B);
  std::memset(cv_, 0xFF, B);
}

template <std::size_t B>
SizedBlockCipher<B>::~SizedBlockCipher() {
  SecureFill(iv_, 0xFF, B);
  SecureFill(cv_, 0xFF, B);
}

template <std::size_t B>
void SizedBlockCipher<B>::Init(const std::uint8_t* key, std::uint32_t size_bits,
                               const std::uint8_t* iv) {
  Cipher::Init(key, size_bits, iv);
  // A key the schedule refuses must not leave the object flagged as keyed.
  try {
    ExpandKey(key, size_bits);
  } catch (...) {
    Wipe();
    throw;
  }
  if (iv == nullptr) {
    std::memset(iv_, 0, B);
    EncryptBlock(iv_, iv_);
  } else {
    std::memcpy(iv_, iv, B);
  }
  Reset();
}

template <std::size_t B>
void SizedBlockCipher<B>::Wipe() {
  SecureFill(iv_, 0xFF, B);
  SecureFill(cv_, 0xFF, B);
  BlockCipher::Wipe();
}

template <std::size_t B>
void SizedBlockCipher<B>::Reset() {
  CheckInitialized();
  std::memcpy(cv_, iv_, B);
}

template <std::size_t B>
void SizedBlockCipher<B>::SetInitVector(const std::uint8_t* block) {
  CheckInitialized();
  std::memmove(iv_, block, B);
  Reset();
}

template <std::size_t B>
void SizedBlockCipher<B>::GetChainValue(std::uint8_t* block) const {
  CheckInitialized();
  std::memmove(block, cv_, B);
}

template <std::size_t B>
void SizedBlockCipher<B>::IncrementCounter() {
  for (std::size_t i = B; i-- > 0;) {
    if (++cv_[i] != 0) break;
  }
}

template <std::size_t B>
void SizedBlockCipher<B>::FinishPartialBlock(const std::uint8_t* in, std::uint8_t* out,
                                             std::size_t r) {
  EncryptBlock(cv_, cv_);
  for (std::size_t i = 0; i < r; ++i) out[i] = in[i] ^ cv_[i];
}

template <std::size_t B>
void SizedBlockCipher<B>::EncryptCBC(const std::uint8_t* in, std::uint8_t* out,
                                     std::size_t size) {
  CheckInitialized();
  std::uint8_t block[B];
  for (std::size_t n = size / B; n > 0; --n, in += B, out += B) {
    for (std::size_t i = 0; i < B; ++i) block[i] = in[i] ^ cv_[i];
    EncryptBlock(block, cv_);
    std::memcpy(out, cv_, B);
  }
  if (size % B) FinishPartialBlock(in, out, size % B);
}

template <std::size_t B>
void SizedBlockCipher<B>::DecryptCBC(const std::uint8_t* in, std::uint8_t* out,
                                     std::size_t size) {
  CheckInitialized();
  std::uint8_t saved[B];
  std::uint8_t plain[B];
  for (std::size_t n = size / B; n > 0; --n, in += B, out += B) {
    std::memcpy(saved, in, B);
    DecryptBlock(saved, plain);
    for (std::size_t i = 0; i < B; ++i) out[i] = plain[i] ^ cv_[i];
    std::memcpy(cv_, saved, B);
  }
  if (size % B) FinishPartialBlock(in, out, size % B);
  SecureFill(plain, 0, B);
}

template <std::size_t B>
void SizedBlockCipher<B>::EncryptCFB8bit(const std::uint8_t* in, std::uint8_t* out,
                                         std::size_t size) {
  CheckInitialized();
  std::uint8_t keystream[B];
  for (std::size_t i = 0; i < size; ++i) {
    EncryptBlock(cv_, keystream);
    const std::uint8_t c = in[i] ^ keystream[0];
    ShiftIn(cv_, c);
    out[i] = c;
  }
  SecureFill(keystream, 0, B);
}

template <std::size_t B>
void SizedBlockCipher<B>::DecryptCFB8bit(const std::uint8_t* in, std::uint8_t* out,
                                         std::size_t size) {
  CheckInitialized();
  std::uint8_t keystream[B];
  for (std::size_t i = 0; i < size; ++i) {
    const std::uint8_t c = in[i];
    EncryptBlock(cv_, keystream);
    ShiftIn(cv_, c);
    out[i] = c ^ keystream[0];
  }
  SecureFill(keystream, 0, B);
}

template <std::size_t B>
void SizedBlockCipher<B>::EncryptCFBblock(const std::uint8_t* in, std::uint8_t* out,
                                          std::size_t size) {
  CheckInitialized();
  for (std::size_t n = size / B; n > 0; --n, in += B, out += B) {
    EncryptBlock(cv_, cv_);
    for (std::size_t i = 0; i < B; ++i) cv_[i] ^= in[i];
    std::memcpy(out, cv_, B);
  }
  if (size % B) FinishPartialBlock(in, out, size % B);
}

template <std::size_t B>
void SizedBlockCipher<B>::DecryptCFBblock(const std::uint8_t* in, std::uint8_t* out,
                                          std::size_t size) {
  CheckInitialized();
  std::uint8_t saved[B];
  for (std::size_t n = size / B; n > 0; --n, in += B, out += B) {
    std::memcpy(saved, in, B);
    EncryptBlock(cv_, cv_);
    for (std::size_t i = 0; i < B; ++i) out[i] = saved[i] ^ cv_[i];
    std::memcpy(cv_, saved, B);
  }
  if (size % B) FinishPartialBlock(in, out, size % B);
}

template <std::size_t B>
void SizedBlockCipher<B>::EncryptOFB(const std::uint8_t* in, std::uint8_t* out,
                                     std::size_t size) {
  CheckInitialized();
  for (std::size_t n = size / B; n > 0; --n, in += B, out += B) {
    EncryptBlock(cv_, cv_);
    for (std::size_t i = 0; i < B; ++i) out[i] = in[i] ^ cv_[i];
  }
  if (size % B) FinishPartialBlock(in, out, size % B);
}

template <std::size_t B>
void SizedBlockCipher<B>::DecryptOFB(const std::uint8_t* in, std::uint8_t* out,
                                     std::size_t size) {
  EncryptOFB(in, out, size);
}

template <std::size_t B>
void SizedBlockCipher<B>::EncryptCTR(const std::uint8_t* in, std::uint8_t* out,
                                     std::size_t size) {
  CheckInitialized();
  std::uint8_t keystream[B];
  while (size > 0) {
    EncryptBlock(cv_, keystream);
    IncrementCounter();
    const std::size_t n = size < B ? size : B;
    for (std::size_t i = 0; i < n; ++i) out[i] = in[i] ^ keystream[i];
    in += n;
    out += n;
    size -= n;
  }
  SecureFill(keystream, 0, B);
}

template <std::size_t B>
void SizedBlockCipher<B>::DecryptCTR(const std::uint8_t* in, std::uint8_t* out,
                                     std::size_t size) {
  EncryptCTR(in, out, size);
}

template class SizedBlockCipher<8>;
template class SizedBlockCipher<16>;

}  // namespace quillan
