// The Base64 codec's separate paths, reachable one by one so that tests hold the vector path
// to the portable one: Base64Encode and Base64Decode pick the vector path when the processor
// has it and finish with the portable code.
#ifndef QUILLAN_CRYPTOLIB_FRAME_BASE64_PATHS_H_
#define QUILLAN_CRYPTOLIB_FRAME_BASE64_PATHS_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace quillan::base64_detail {

// The whole codec without vector instructions.
std::string EncodePortable(const std::uint8_t* data, std::size_t n);
std::string DecodePortable(std::string_view text);

// True when the processor and the operating system support AVX2.
bool CpuHasAvx2();

// Encodes 24-byte blocks from the front of data while at least 28 bytes remain (the loads
// read 4 bytes beyond a block), 32 characters per block into out. Returns the bytes encoded,
// a multiple of 24. Only on a processor with AVX2.
std::size_t EncodeBlocksAvx2(const std::uint8_t* data, std::size_t n, char* out);

// Decodes 32-character blocks from the front of text while each holds alphabet characters
// only (no "=", nothing outside the alphabet), 24 bytes per block into out. Returns the
// characters decoded, a multiple of 32. Only on a processor with AVX2.
std::size_t DecodeCleanBlocksAvx2(const char* text, std::size_t n, std::uint8_t* out);

}  // namespace quillan::base64_detail

#endif  // QUILLAN_CRYPTOLIB_FRAME_BASE64_PATHS_H_
