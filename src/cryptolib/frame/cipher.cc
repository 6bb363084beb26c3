#include "cryptolib/frame/cipher.h"

#include <memory>
#include <vector>

#include "cryptolib/frame/base64.h"
#include "cryptolib/frame/secure_wipe.h"

namespace quillan {

namespace {

constexpr std::size_t kStreamChunk = 8192;

}  // namespace

void Cipher::Init(const std::uint8_t* /*key*/, std::uint32_t size_bits,
                  const std::uint8_t* /*iv*/) {
  if (initialized_) Wipe();
  // The test is for a multiple of 4 bits, not 8: that is what stored keys were checked with.
  if (size_bits == 0 || (size_bits & 3) != 0 || size_bits > MaxKeySize()) {
    throw CipherError(kInvalidKeySize);
  }
  initialized_ = true;
}

void Cipher::Encrypt(const std::uint8_t*, std::uint8_t*, std::size_t) {}

void Cipher::Decrypt(const std::uint8_t*, std::uint8_t*, std::size_t) {}

std::string Cipher::EncryptText(std::string_view text) {
  std::string out(text.size(), '\0');
  Encrypt(reinterpret_cast<const std::uint8_t*>(text.data()),
          reinterpret_cast<std::uint8_t*>(out.data()), text.size());
  std::string encoded = Base64Encode(out);
  SecureFill(out.data(), 0, out.size());
  return encoded;
}

std::string Cipher::DecryptText(std::string_view text) {
  std::string buffer = Base64Decode(text);
  auto* bytes = reinterpret_cast<std::uint8_t*>(buffer.data());
  Decrypt(bytes, bytes, buffer.size());
  return buffer;
}

void Cipher::InitFromPassword(std::string_view password, HashFactory hash_class) {
  if (initialized_) Wipe();
  std::vector<std::uint8_t> digest;
  try {
    std::unique_ptr<Hash> hash = hash_class();
    const std::int32_t hash_bits = hash->HashSize();
    // A class without a digest size (the base says -1) keys nothing. Refusing it here keeps
    // a negative size from becoming a huge allocation, or a huge unsigned key size that the
    // comparison below would cut to MaxKeySize and read past the buffer.
    if (hash_bits <= 0) throw CipherError(kInvalidKeySize);
    digest.assign(static_cast<std::size_t>(hash_bits) / 8, 0);
    hash->Init();
    hash->UpdateText(password);
    hash->Final(digest.data());
    hash.reset();
    const std::uint32_t key_bits = MaxKeySize() >= static_cast<std::uint32_t>(hash_bits)
                                       ? static_cast<std::uint32_t>(hash_bits)
                                       : MaxKeySize();
    Init(digest.data(), key_bits, nullptr);
  } catch (...) {
    SecureFill(digest.data(), 0xFF, digest.size());
    throw CipherError(kHashAllocationFailed);
  }
  SecureFill(digest.data(), 0xFF, digest.size());
}

template <bool kEncrypt>
std::uint64_t Cipher::ProcessStream(ByteStream& source, ByteStream& destination,
                                    std::uint64_t size) {
  // One buffer for the whole call, so memory use does not grow with the stream.
  auto buffer = std::make_unique<std::uint8_t[]>(kStreamChunk);
  std::uint64_t total = 0;
  auto process = [&](std::size_t count) {
    const std::size_t n = source.Read(buffer.get(), count);
    if (kEncrypt) {
      Encrypt(buffer.get(), buffer.get(), n);
    } else {
      Decrypt(buffer.get(), buffer.get(), n);
    }
    destination.Write(buffer.get(), n);
    total += n;
  };
  for (std::uint64_t i = 0; i < size / kStreamChunk; ++i) process(kStreamChunk);
  if (size % kStreamChunk > 0) process(static_cast<std::size_t>(size % kStreamChunk));
  SecureFill(buffer.get(), 0, kStreamChunk);
  return total;
}

std::uint64_t Cipher::EncryptStreamData(ByteStream& source, ByteStream& destination,
                                        std::uint64_t size) {
  return ProcessStream<true>(source, destination, size);
}

std::uint64_t Cipher::DecryptStreamData(ByteStream& source, ByteStream& destination,
                                        std::uint64_t size) {
  return ProcessStream<false>(source, destination, size);
}

}  // namespace quillan
