// Little-endian fields of the Windows image formats: a bounds-checked reader over a byte span
// and appenders for the writers. Every header of these formats is little-endian whatever the
// host, so no field is ever copied from memory as a struct.
#ifndef QUILLAN_PLATFORM_IMAGE_LITTLE_ENDIAN_H_
#define QUILLAN_PLATFORM_IMAGE_LITTLE_ENDIAN_H_

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace quillan::platform::image_internal {

// Reads fields in order from a position of a span. A read past the end gives 0 and makes
// ok() false for good, so that a parser can read a whole header and check once.
class LittleEndianReader {
 public:
  explicit LittleEndianReader(std::span<const std::uint8_t> bytes, std::size_t offset = 0)
      : bytes_(bytes), offset_(offset), ok_(offset <= bytes.size()) {}

  std::uint8_t U8() { return static_cast<std::uint8_t>(Take(1)); }
  std::uint16_t U16() { return static_cast<std::uint16_t>(Take(2)); }
  std::uint32_t U32() { return static_cast<std::uint32_t>(Take(4)); }
  std::int16_t I16() { return static_cast<std::int16_t>(U16()); }
  std::int32_t I32() { return static_cast<std::int32_t>(U32()); }

  bool ok() const { return ok_; }
  std::size_t offset() const { return offset_; }

 private:
  std::uint64_t Take(std::size_t count) {
    if (!ok_ || bytes_.size() - offset_ < count) {
      ok_ = false;
      return 0;
    }
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < count; ++i) {
      value |= std::uint64_t{bytes_[offset_ + i]} << (8 * i);
    }
    offset_ += count;
    return value;
  }

  std::span<const std::uint8_t> bytes_;
  std::size_t offset_;
  bool ok_;
};

inline void AppendU8(std::uint8_t value, std::vector<std::uint8_t>* out) {
  out->push_back(value);
}
inline void AppendU16(std::uint16_t value, std::vector<std::uint8_t>* out) {
  out->push_back(value & 0xFF);
  out->push_back(value >> 8);
}
inline void AppendU32(std::uint32_t value, std::vector<std::uint8_t>* out) {
  for (int shift = 0; shift < 32; shift += 8) out->push_back((value >> shift) & 0xFF);
}

}  // namespace quillan::platform::image_internal

#endif  // QUILLAN_PLATFORM_IMAGE_LITTLE_ENDIAN_H_
