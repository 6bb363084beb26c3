/*
 * Implements the little-endian reader and writer declared beside it. Every ByteReader read goes
 * through Bytes, which checks the bytes left and clears the shared ok_ flag on a shortfall, so the
 * wider reads, counted blocks and texts built on it all fail together and then give zero or empty
 * values. ByteWriter only appends to its vector, except PatchU32, which rewrites four bytes
 * already written.
 */
#include "ui/resource/byte_io.h"

namespace quillan::ui {

std::uint8_t ByteReader::U8() {
  const auto bytes = Bytes(1);
  return bytes.empty() ? 0 : bytes[0];
}

std::uint16_t ByteReader::U16() {
  const auto bytes = Bytes(2);
  // A successful two-byte read is never empty, so an empty span means Bytes failed and both
  // indexes are in range otherwise; bytes 0x34 0x12 give 0x1234.
  if (bytes.empty()) return 0;
  return static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8));
}

std::uint32_t ByteReader::U32() {
  const auto bytes = Bytes(4);
  if (bytes.empty()) return 0;
  // Each byte is widened to 32 bits before its shift, so the top byte lands in bits 24 to 31
  // without passing through a signed int.
  return static_cast<std::uint32_t>(bytes[0]) | (static_cast<std::uint32_t>(bytes[1]) << 8) |
         (static_cast<std::uint32_t>(bytes[2]) << 16) |
         (static_cast<std::uint32_t>(bytes[3]) << 24);
}

std::span<const std::uint8_t> ByteReader::Bytes(std::size_t n) {
  // Comparing n with the bytes left, rather than position_ + n with the size, cannot overflow even
  // for a count of 0xFFFFFFFF; position_ never passes the size, so the subtraction stays
  // non-negative.
  if (!ok_ || n > bytes_.size() - position_) {
    ok_ = false;
    return {};
  }
  const auto bytes = bytes_.subspan(position_, n);
  position_ += n;
  return bytes;
}

std::span<const std::uint8_t> ByteReader::CountedBytes() {
  // When the length read fails U32 gives 0 and the reader is already failed, so Bytes returns an
  // empty span as well.
  const std::uint32_t length = U32();
  return Bytes(length);
}

std::vector<std::uint8_t> ByteReader::CountedBlock() {
  const auto bytes = CountedBytes();
  return {bytes.begin(), bytes.end()};
}

std::string ByteReader::CountedText() {
  const auto bytes = CountedBytes();
  return std::string(bytes.begin(), bytes.end());
}

std::string ByteReader::ZeroTerminatedText() {
  if (!ok_) return {};
  // The scan starts at the current position and moves nothing until a zero is found; the zero is
  // left out of the text and position_ then steps past it.
  for (std::size_t end = position_; end < bytes_.size(); ++end) {
    if (bytes_[end] == 0) {
      std::string text(bytes_.begin() + position_, bytes_.begin() + end);
      position_ = end + 1;
      return text;
    }
  }
  ok_ = false;
  return {};
}

std::span<const std::uint8_t> ByteReader::Rest() { return Bytes(remaining()); }

bool ByteReader::CanHold(std::uint64_t count, std::size_t element_size) {
  // Dividing the bytes left by element_size, instead of multiplying count by it, cannot overflow:
  // with 10 bytes left and elements of 4 bytes, a count of at most 2 fits.
  const bool fits = ok_ && count <= remaining() / element_size;
  if (!fits) ok_ = false;
  return fits;
}

void ByteWriter::U16(std::uint16_t value) {
  bytes_.push_back(static_cast<std::uint8_t>(value));
  bytes_.push_back(static_cast<std::uint8_t>(value >> 8));
}

void ByteWriter::U32(std::uint32_t value) {
  // Low byte first: 0x11223344 is written as 44 33 22 11.
  for (int shift = 0; shift < 32; shift += 8) {
    bytes_.push_back(static_cast<std::uint8_t>(value >> shift));
  }
}

void ByteWriter::Bytes(std::span<const std::uint8_t> bytes) {
  bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
}

void ByteWriter::Text(std::string_view text) { Bytes(AsBytes(text)); }

void ByteWriter::CountedBytes(std::span<const std::uint8_t> bytes) {
  U32(static_cast<std::uint32_t>(bytes.size()));
  Bytes(bytes);
}

void ByteWriter::CountedText(std::string_view text) { CountedBytes(AsBytes(text)); }

void ByteWriter::ZeroTerminatedText(std::string_view text) {
  // With no zero byte find gives npos, and substr(0, npos) keeps the whole text.
  Text(text.substr(0, text.find('\0')));
  U8(0);
}

void ByteWriter::PatchU32(std::size_t position, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) {
    // position must leave four bytes already written in the vector, since operator[] does not grow
    // it.
    bytes_[position++] = static_cast<std::uint8_t>(value >> shift);
  }
}

}  // namespace quillan::ui
