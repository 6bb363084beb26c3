// How every crypto command reads its byte-set arguments and builds its text and byte-set
// results. Results are runtime heap blocks obtained through the kept runtime callback
// (request 2024); they belong to the caller.
#ifndef QUILLAN_CRYPTOLIB_RESULT_HELPERS_H_
#define QUILLAN_CRYPTOLIB_RESULT_HELPERS_H_

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace quillan::cryptolib {

struct ArrayData {
  const std::uint8_t* data = nullptr;  // the first element, after all dimension lengths
  std::uint64_t count = 0;             // product of the dimension lengths (1 for none)
  std::uint32_t dimensions = 0;
};

// Reads an array block: 32-bit dimension count d, d 32-bit lengths, then the elements. Null
// reads as no dimension and no elements.
ArrayData ReadBytesArgument(const void* block);
// The bytes of a byte-set argument; empty for null, for no dimension or no elements.
std::string_view BytesArgument(const void* block);

// A new text holding text up to its first zero byte, or null (the empty text) when that is
// empty. Allocation failures are reported by the runtime.
char* MakeTextResult(std::string_view text);
// A new byte set {1, n, bytes}, or null for n = 0.
void* MakeBytesResult(const std::uint8_t* bytes, std::size_t n);
inline void* MakeBytesResult(std::string_view bytes) {
  return MakeBytesResult(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

}  // namespace quillan::cryptolib

#endif  // QUILLAN_CRYPTOLIB_RESULT_HELPERS_H_
