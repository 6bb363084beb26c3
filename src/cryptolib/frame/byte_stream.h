// The byte-stream interface through which the frame's stream operations read and write.
#ifndef QUILLAN_CRYPTOLIB_FRAME_BYTE_STREAM_H_
#define QUILLAN_CRYPTOLIB_FRAME_BYTE_STREAM_H_

#include <cstddef>
#include <cstdint>

namespace quillan {

class ByteStream {
 public:
  virtual ~ByteStream() = default;
  // Reads up to count bytes; returns how many were read (0 at the end or on failure).
  virtual std::size_t Read(std::uint8_t* buffer, std::size_t count) = 0;
  // Writes count bytes; returns how many were written.
  virtual std::size_t Write(const std::uint8_t* buffer, std::size_t count) = 0;
  virtual std::uint64_t Size() = 0;
};

}  // namespace quillan

#endif  // QUILLAN_CRYPTOLIB_FRAME_BYTE_STREAM_H_
