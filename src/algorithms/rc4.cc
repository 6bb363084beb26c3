#include "algorithms/rc4.h"

#include <cstring>

#include "cryptolib/frame/byte_order.h"
#include "cryptolib/frame/secure_wipe.h"
#include "cryptolib/frame/unroll.h"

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
  for (std::uint32_t n = 0; n < 256; ++n) s_[n] = n;
  std::uint32_t j = 0;
  for (std::size_t n = 0; n < 256; ++n) {
    j = (j + s_[n] + key[n % length]) & 0xFF;
    const std::uint32_t t = s_[n];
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
  StreamPosition fresh;
  CryptPiece(fresh, in, out, size);
}

void Rc4::Decrypt(const std::uint8_t* in, std::uint8_t* out, std::size_t size) {
  StreamPosition fresh;
  CryptPiece(fresh, in, out, size);
}

void Rc4::CryptPiece(StreamPosition& position, const std::uint8_t* in, std::uint8_t* out,
                     std::size_t size) {
  if (!initialized_) throw CipherError(kCipherNotInitialized);
  std::uint32_t* const s = s_;
  // i is the position of the step about to run, one past the message's last.
  std::size_t i = (position.i + 1) & 0xFF;
  std::size_t j = position.j & 0xFF;
  // t is S[i] of the step about to run, read ahead: each step reads the next S[i + 1] right
  // after writing S[j] (so that it sees that write when j = i + 1) and before writing S[i]
  // (which it never is). The next step then starts without waiting for its own load.
  std::size_t t = s[i];
  auto step = [&](std::size_t i, std::size_t next_i) -> std::uint64_t {
    j = (j + t) & 0xFF;
    const std::size_t u = s[j];
    s[j] = static_cast<std::uint32_t>(t);
    const std::size_t next_t = s[next_i];
    s[i] = static_cast<std::uint32_t>(u);
    const std::uint64_t key_byte = s[(t + u) & 0xFF];
    t = next_t;
    return key_byte;
  };
  std::size_t k = 0;
  // Single steps until i is a multiple of 8; then eight steps at a time at i, ..., i + 7 never
  // wrap, so their positions are fixed offsets, and their key bytes XOR the data as one word.
  for (; k < size && i % 8 != 0; ++k, i = (i + 1) & 0xFF) {
    out[k] = static_cast<std::uint8_t>(in[k] ^ step(i, (i + 1) & 0xFF));
  }
  for (; size - k >= 8; k += 8, i = (i + 8) & 0xFF) {
    std::uint64_t keystream = 0;
    Unroll<8>([&](auto n) {
      constexpr std::size_t kNext = n + 1;
      const std::size_t next_i = kNext < 8 ? i + kNext : (i + kNext) & 0xFF;
      keystream |= step(i + n, next_i) << (8 * n);
    });
    StoreLe64(out + k, LoadLe64(in + k) ^ keystream);
  }
  for (; k < size; ++k, i = (i + 1) & 0xFF) {
    out[k] = static_cast<std::uint8_t>(in[k] ^ step(i, (i + 1) & 0xFF));
  }
  position.i = static_cast<std::uint32_t>((i - 1) & 0xFF);
  position.j = static_cast<std::uint32_t>(j);
}

}  // namespace quillan
