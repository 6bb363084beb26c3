#include "cryptolib/frame/sized_block_cipher.h"

#include <algorithm>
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

// The bytes that the modes with independent blocks hand to the algorithm at once: enough
// blocks to keep a wide path busy, few enough for stack buffers.
constexpr std::size_t kChunkBytes = 1024;

// destination[i] = a[i] ^ b[i] for i < n, in words where it can; destination may be a.
inline void XorInto(std::uint8_t* destination, const std::uint8_t* a, const std::uint8_t* b,
                    std::size_t n) {
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    std::uint64_t x;
    std::uint64_t y;
    std::memcpy(&x, a + i, 8);
    std::memcpy(&y, b + i, 8);
    x ^= y;
    std::memcpy(destination + i, &x, 8);
  }
  for (; i < n; ++i) destination[i] = a[i] ^ b[i];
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
  // Decrypting in place overwrites the ciphertext that the next block's XOR needs, so a chunk
  // is copied aside first.
  std::uint8_t saved[kChunkBytes];
  for (std::size_t blocks = size / B; blocks > 0;) {
    const std::size_t n = std::min(blocks, kChunkBytes / B);
    const std::uint8_t* ciphertext = in;
    if (in == out) {
      std::memcpy(saved, in, n * B);
      ciphertext = saved;
    }
    DecryptBlocks(in, out, n);
    XorInto(out, out, cv_, B);
    XorInto(out + B, out + B, ciphertext, (n - 1) * B);
    std::memcpy(cv_, ciphertext + (n - 1) * B, B);
    in += n * B;
    out += n * B;
    blocks -= n;
  }
  if (size % B) FinishPartialBlock(in, out, size % B);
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
  // The register before ciphertext byte i is the last B bytes of CV || C[0..i), all known in
  // advance: a window of kWindow bytes takes its registers from history = CV || C[window]
  // and encrypts them at once. history also keeps the ciphertext when decrypting in place.
  constexpr std::size_t kWindow = kChunkBytes / B;
  std::uint8_t history[B + kWindow];
  std::uint8_t keystream[kWindow * B];
  const std::size_t used = std::min(size, kWindow) * B;
  while (size > 0) {
    const std::size_t n = std::min(size, kWindow);
    std::memcpy(history, cv_, B);
    std::memcpy(history + B, in, n);
    for (std::size_t i = 0; i < n; ++i) std::memcpy(keystream + i * B, history + i, B);
    EncryptBlocks(keystream, keystream, n);
    for (std::size_t i = 0; i < n; ++i) out[i] = history[B + i] ^ keystream[i * B];
    std::memcpy(cv_, history + n, B);
    in += n;
    out += n;
    size -= n;
  }
  SecureFill(keystream, 0, used);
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
  // Block i is C[i] XOR E(C[i-1]) with C[-1] = CV: the chunk's registers are CV and the
  // chunk's ciphertext but its last block, which becomes the CV.
  std::uint8_t keystream[kChunkBytes];
  const std::size_t used = std::min(size / B * B, kChunkBytes);
  for (std::size_t blocks = size / B; blocks > 0;) {
    const std::size_t n = std::min(blocks, kChunkBytes / B);
    std::memcpy(keystream, cv_, B);
    std::memcpy(keystream + B, in, (n - 1) * B);
    std::memcpy(cv_, in + (n - 1) * B, B);
    EncryptBlocks(keystream, keystream, n);
    XorInto(out, in, keystream, n * B);
    in += n * B;
    out += n * B;
    blocks -= n;
  }
  SecureFill(keystream, 0, used);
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
  // Every block, a final partial one too, takes the next counter: the counters of a chunk
  // are known before any is encrypted.
  std::uint8_t keystream[kChunkBytes];
  const std::size_t used = std::min((size + B - 1) / B * B, kChunkBytes);
  while (size > 0) {
    const std::size_t bytes = std::min(size, kChunkBytes);
    const std::size_t n = (bytes + B - 1) / B;
    for (std::size_t i = 0; i < n; ++i) {
      std::memcpy(keystream + i * B, cv_, B);
      IncrementCounter();
    }
    EncryptBlocks(keystream, keystream, n);
    XorInto(out, in, keystream, bytes);
    in += bytes;
    out += bytes;
    size -= bytes;
  }
  SecureFill(keystream, 0, used);
}

template <std::size_t B>
void SizedBlockCipher<B>::DecryptCTR(const std::uint8_t* in, std::uint8_t* out,
                                     std::size_t size) {
  EncryptCTR(in, out, size);
}

template class SizedBlockCipher<8>;
template class SizedBlockCipher<16>;

}  // namespace quillan
