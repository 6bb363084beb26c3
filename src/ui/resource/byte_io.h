// Bounded little-endian reading and writing of the form resource and component data
// formats. The reader never reads past its end and checks every count against the bytes
// left before the caller allocates anything for it.
#ifndef QUILLAN_UI_RESOURCE_BYTE_IO_H_
#define QUILLAN_UI_RESOURCE_BYTE_IO_H_

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quillan::ui {

// Reads fields in order. The first read that does not fit marks the reader failed; every
// later read then fails too and gives zero or empty values, so that a decoder can read a
// run of fields and test ok() once.
class ByteReader {
 public:
  explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  bool ok() const { return ok_; }
  std::size_t position() const { return position_; }
  std::size_t remaining() const { return ok_ ? bytes_.size() - position_ : 0; }
  bool AtEnd() const { return ok_ && position_ == bytes_.size(); }

  // Marks the reader failed, for a value that fits but is not allowed.
  void Fail() { ok_ = false; }

  std::uint8_t U8();
  std::uint16_t U16();
  std::uint32_t U32();
  std::int32_t I32() { return static_cast<std::int32_t>(U32()); }

  // The next n bytes, or an empty span (and failure) when fewer are left.
  std::span<const std::uint8_t> Bytes(std::size_t n);
  // A 32-bit byte length, then that many bytes.
  std::span<const std::uint8_t> CountedBytes();
  std::vector<std::uint8_t> CountedBlock();
  std::string CountedText();
  // Bytes up to a zero byte, which is consumed; fails when no zero byte is left.
  std::string ZeroTerminatedText();
  // Everything not read yet.
  std::span<const std::uint8_t> Rest();

  // True when count elements of element_size (> 0) bytes each fit into the bytes left, so
  // that a caller may reserve room for them; fails the reader otherwise.
  bool CanHold(std::uint64_t count, std::size_t element_size);

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t position_ = 0;
  bool ok_ = true;
};

// Appends fields in order to a growing byte vector.
class ByteWriter {
 public:
  void U8(std::uint8_t value) { bytes_.push_back(value); }
  void U16(std::uint16_t value);
  void U32(std::uint32_t value);
  void I32(std::int32_t value) { U32(static_cast<std::uint32_t>(value)); }
  void Bytes(std::span<const std::uint8_t> bytes);
  void Text(std::string_view text);
  // A 32-bit length, then the bytes.
  void CountedBytes(std::span<const std::uint8_t> bytes);
  void CountedText(std::string_view text);
  // The text up to its first zero byte (the format cannot hold one inside), then a zero.
  void ZeroTerminatedText(std::string_view text);
  // Overwrites the 32-bit value at position, for a length known only after its contents.
  void PatchU32(std::size_t position, std::uint32_t value);

  std::size_t size() const { return bytes_.size(); }
  std::vector<std::uint8_t> Take() { return std::move(bytes_); }

 private:
  std::vector<std::uint8_t> bytes_;
};

// The bytes of a text, for the span-taking functions.
inline std::span<const std::uint8_t> AsBytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

}  // namespace quillan::ui

#endif  // QUILLAN_UI_RESOURCE_BYTE_IO_H_
