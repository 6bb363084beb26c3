// hashbin and hashfile.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <new>
#include <string>

#include "algorithms/algorithm_table.h"
#include "algorithms/crc32.h"
#include "cryptolib/crypto_api.h"
#include "cryptolib/file_stream.h"
#include "cryptolib/frame/secure_wipe.h"
#include "platform/os/file_io.h"

namespace quillan::cryptolib {

namespace {

constexpr std::size_t kCrcBlock = 65521;
// This is the buffer bound for any digest: a 512-bit hash fills all 64 bytes.
constexpr std::size_t kMaxDigestBytes = 64;

bool IsDigestType(int type) { return FindDigest(type) != nullptr; }

// Each byte becomes two lowercase digits, high nibble first: 0xA7 becomes "a7".
std::string LowerHex(const std::uint8_t* bytes, std::size_t n) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out(2 * n, '\0');
  for (std::size_t i = 0; i < n; ++i) {
    out[2 * i] = kDigits[bytes[i] >> 4];
    out[2 * i + 1] = kDigits[bytes[i] & 0x0F];
  }
  return out;
}

std::string CrcHex(std::uint32_t crc, int min_digits) {
  char text[16];
  // The value is zero-padded to min_digits but never cut: 0x1234 with 6 gives "001234", and
  // 0x12345678 gives all eight digits, which the 16 chars hold.
  std::snprintf(text, sizeof(text), "%0*x", min_digits, crc);
  return text;
}

// Init, the caller's updates, Final, and the digest as hex.
template <typename Feed>
std::string DigestHex(int type, Feed feed) {
  std::unique_ptr<Hash> hash = MakeDigest(type);
  if (hash == nullptr) return "";
  std::uint8_t digest[kMaxDigestBytes];
  // HashSize is in bits: 256 gives 32 bytes, which is 64 hex characters.
  const std::size_t n = static_cast<std::size_t>(hash->HashSize()) / 8;
  hash->Init();
  // A failed feed returns before Final, so digest was never written.
  if (!feed(*hash)) return "";
  hash->Final(digest);
  std::string hex = LowerHex(digest, n);
  SecureFill(digest, 0, sizeof(digest));
  return hex;
}

// The file's CRC-32, read in 65521-byte blocks; a read error leaves what was reached (the
// register's initial value 0 when nothing could be read) and its errno in *error.
std::uint32_t FileCrc32(const std::string& path, int* error) {
  FileByteStream file(os::OpenForReading(path));
  if (!file.is_open()) {
    *error = errno;
    return 0;
  }
  auto buffer = std::make_unique<std::uint8_t[]>(kCrcBlock);
  std::uint32_t crc = 0;
  for (;;) {
    errno = 0;
    // errno is cleared so that a short read at end of file, which leaves errno 0, is told apart
    // from a read error.
    const std::size_t n = file.Read(buffer.get(), kCrcBlock);
    crc = Crc32Update(crc, buffer.get(), n);
    // The short block is folded in before stopping. A file of exactly two blocks ends with a third
    // read of 0 bytes.
    if (n < kCrcBlock) {
      if (errno != 0) *error = errno;
      break;
    }
  }
  return crc;
}

}  // namespace

std::string HashBin(std::string_view data, int type) noexcept {
  if (data.empty() || !IsDigestType(type)) return "";
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(data.data());
  try {
    if (type == kCrc32DigestType) {
      return CrcHex(Crc32Update(0, bytes, data.size()), 8);
    }
    return DigestHex(type, [&](Hash& hash) {
      hash.Update(bytes, data.size());
      return true;
    });
  } catch (...) {
    return "";
  }
}

std::string HashFile(const std::string& path, int type, int* error) noexcept {
  // failure stays 0 for a type that FindDigest does not know, so that case yields an empty digest
  // with no error.
  int failure = 0;
  std::string digest;
  try {
    FileByteStream file(os::OpenForReading(path));
    if (!file.is_open()) {
      failure = errno;
    } else if (os::IsDirectory(file.fd())) {
      // A directory opens for reading here, but holds no content to digest.
      failure = EISDIR;
    } else if (IsDigestType(type) && type == kCrc32DigestType) {
      // FileCrc32 opens the path a second time. A CRC of 0, as from an empty file, leaves digest
      // empty, and padding is to six digits rather than HashBin's eight.
      const std::uint32_t crc = FileCrc32(path, &failure);
      if (crc != 0) digest = CrcHex(crc, 6);
    } else if (IsDigestType(type)) {
      errno = 0;
      digest = DigestHex(type, [&](Hash& hash) {
        hash.UpdateFromStream(file, file.Size());
        return !file.failed();
      });
      // EIO is reported when the failed read set no errno.
      if (file.failed()) failure = errno != 0 ? errno : EIO;
    }
  } catch (const std::bad_alloc&) {
    digest.clear();
    failure = ENOMEM;
  } catch (...) {
    digest.clear();
    failure = EIO;
  }
  if (error != nullptr) *error = failure;
  return digest;
}

}  // namespace quillan::cryptolib
