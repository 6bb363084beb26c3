/*
 * Streams standard input through fixed-size buffers to make Base64 text (optionally enciphered
 * first), hex digests, or the bytes of decoded Base64. EncodeStream reads whole pieces with
 * ReadFull so that each piece before the last is a multiple of 3 bytes, while HashStream feeds
 * whatever ReadSome returns into a running CRC-32 or registry digest. DecodeStream reads pieces of
 * text, decodes only whole groups of four characters and carries the rest to the front of the next
 * piece. EncodeStream's buffer and, with a cipher, each decoded piece are wiped after use.
 */
#include "cli/stream_commands.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

#include "algorithms/algorithm_table.h"
#include "algorithms/crc32.h"
#include "cli/base64_stream_decoder.h"
#include "cryptolib/frame/base64.h"
#include "cryptolib/frame/secure_wipe.h"

namespace quillan::cli {

namespace {

// Small enough to stay in the second-level cache between the read and the digest.
constexpr std::size_t kHashPiece = 128 << 10;
// Room for a 512-bit digest, 64 bytes; Final writes into a buffer of this size.
constexpr std::size_t kMaxDigestBytes = 64;

// Views a char buffer as the byte pointer the cipher, CRC and Base64 calls take.
std::uint8_t* Bytes(char* p) { return reinterpret_cast<std::uint8_t*>(p); }

// A buffer that may hold plaintext, wiped before it is released.
class WipedBuffer {
 public:
  // The vector starts zeroed, and the destructor wipes its full size, including bytes past the
  // last read.
  explicit WipedBuffer(std::size_t size) : bytes_(size) {}
  ~WipedBuffer() { SecureFill(bytes_.data(), 0, bytes_.size()); }
  char* data() { return bytes_.data(); }

 private:
  std::vector<char> bytes_;
};

// High nibble first, lowercase: the byte 0x3A becomes "3a".
std::string LowerHex(const std::uint8_t* bytes, std::size_t n) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out(2 * n, '\0');
  for (std::size_t i = 0; i < n; ++i) {
    out[2 * i] = kDigits[bytes[i] >> 4];
    out[2 * i + 1] = kDigits[bytes[i] & 0x0F];
  }
  return out;
}

}  // namespace

// Loops because one ReadSome may return fewer bytes than asked; returns false only on a read
// error, with got holding the bytes read before it, and a true result with got below capacity
// means the input ended.
bool ReadFull(Io& io, char* buffer, std::size_t capacity, std::size_t& got) {
  got = 0;
  while (got < capacity) {
    std::size_t n = 0;
    if (!io.ReadSome(buffer + got, capacity - got, n)) return false;
    if (n == 0) break;
    got += n;
  }
  return true;
}

// The cipher enciphers each piece in place, in input order, before it is encoded; an empty input
// writes only the line break.
StreamResult EncodeStream(Io& io, PieceCipher* cipher) {
  WipedBuffer buffer(kEncodePiece);
  for (;;) {
    std::size_t n = 0;
    if (!ReadFull(io, buffer.data(), kEncodePiece, n)) return StreamResult::kReadFailed;
    if (n == 0) break;
    if (cipher != nullptr) cipher->Encrypt(Bytes(buffer.data()), n);
    if (!io.WriteOutput(quillan::Base64Encode(Bytes(buffer.data()), n))) {
      return StreamResult::kWriteFailed;
    }
    // A short piece means the input ended, so no further read is made; a 10-byte input is one
    // piece of 10, encoded, then the loop stops.
    if (n < kEncodePiece) break;
  }
  return io.WriteOutput("\n") ? StreamResult::kDone : StreamResult::kWriteFailed;
}

// Piece sizes do not matter to a running hash, so plain ReadSome is enough here.
StreamResult HashStream(Io& io, int type, std::string& hex) {
  hex.clear();
  auto buffer = std::make_unique<char[]>(kHashPiece);
  std::uint64_t total = 0;
  if (type == kCrc32DigestType) {
    std::uint32_t crc = 0;
    for (;;) {
      std::size_t n = 0;
      if (!io.ReadSome(buffer.get(), kHashPiece, n)) return StreamResult::kReadFailed;
      if (n == 0) break;
      crc = Crc32Update(crc, Bytes(buffer.get()), n);
      total += n;
    }
    // An empty input leaves hex empty; otherwise eight zero-padded lowercase digits.
    if (total > 0) {
      char text[16];
      std::snprintf(text, sizeof(text), "%08lx", static_cast<unsigned long>(crc));
      hex = text;
    }
    return StreamResult::kDone;
  }
  std::unique_ptr<Hash> hash = MakeDigest(type);
  // A type that is neither CRC-32 nor in the registry ends with kDone and an empty hex.
  if (hash == nullptr) return StreamResult::kDone;
  hash->Init();
  for (;;) {
    std::size_t n = 0;
    if (!io.ReadSome(buffer.get(), kHashPiece, n)) return StreamResult::kReadFailed;
    if (n == 0) break;
    hash->Update(Bytes(buffer.get()), n);
    total += n;
  }
  std::uint8_t digest[kMaxDigestBytes];
  hash->Final(digest);
  // HashSize is in bits: a 160-bit digest gives 20 bytes and 40 hex digits.
  if (total > 0) hex = LowerHex(digest, static_cast<std::size_t>(hash->HashSize()) / 8);
  SecureFill(digest, 0, sizeof(digest));
  return StreamResult::kDone;
}

StreamResult DecodeStream(ReplayableInput& input, Io& io, PieceCipher* cipher) {
  constexpr std::size_t kPrefix = Base64StreamDecoder::kPrefix;
  // The made-up group, up to three characters left over from the piece before, a new piece.
  std::vector<char> buffer(kPrefix + 3 + kDecodePiece);
  Base64StreamDecoder decoder;
  std::size_t left_over = 0;
  for (;;) {
    char* fill = buffer.data() + kPrefix + left_over;
    std::size_t got = 0;
    // At most 3 characters are carried over, so the read always fits after them in the kPrefix + 3
    // + kDecodePiece buffer.
    while (got < kDecodePiece) {
      std::size_t n = 0;
      if (!input.Read(fill + got, kDecodePiece - got, n)) return StreamResult::kReadFailed;
      if (n == 0) break;
      got += n;
    }
    const std::size_t held = left_over + got;
    // Rounded down to whole groups: 3 carried over plus 10 read is 13 held, 12 decoded, 1 carried
    // on.
    const std::size_t whole_groups = held / 4 * 4;
    if (whole_groups > 0) {
      std::string bytes = decoder.Decode(buffer.data(), whole_groups);
      if (cipher != nullptr) {
        cipher->Decrypt(Bytes(bytes.data()), bytes.size());
      }
      const bool written = io.WriteOutput(bytes);
      // The decrypted copy is wiped whether or not the write worked, before any failure return.
      if (cipher != nullptr) SecureFill(bytes.data(), 0, bytes.size());
      if (!written) return StreamResult::kWriteFailed;
    }
    left_over = held - whole_groups;
    // The source and destination may overlap, so memmove; the carried characters land right after
    // the prefix, where the next read appends.
    std::memmove(buffer.data() + kPrefix, buffer.data() + kPrefix + whole_groups, left_over);
    // A short read means the input ended; characters still carried over at that point are not
    // handed to the decoder.
    if (got < kDecodePiece) break;
  }
  return StreamResult::kDone;
}

}  // namespace quillan::cli
