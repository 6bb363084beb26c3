#include "cryptolib/result_helpers.h"

#include <cstring>
#include <limits>

#include "cryptolib/crypto_library.h"
#include "runtime/library.h"

namespace quillan::cryptolib {

namespace {

std::uint32_t ReadWord(const std::uint8_t* p) {
  std::uint32_t v;
  std::memcpy(&v, p, sizeof(v));
  return v;
}

// A block of n bytes from the runtime; a failure is the runtime's to report (argument 2 = 0).
// Sizes beyond what the 32-bit request can name are refused rather than truncated.
std::uint8_t* AllocateResult(std::size_t n) {
  const runtime::RuntimeCallback callback = KeptCallback();
  if (callback == nullptr || n > std::numeric_limits<std::uint32_t>::max()) return nullptr;
  return reinterpret_cast<std::uint8_t*>(
      callback(runtime::kRequestAllocate, static_cast<std::intptr_t>(n), 0));
}

}  // namespace

ArrayData ReadBytesArgument(const void* block) {
  ArrayData out;
  if (block == nullptr) return out;
  const auto* p = static_cast<const std::uint8_t*>(block);
  out.dimensions = ReadWord(p);
  out.count = 1;
  for (std::uint32_t i = 0; i < out.dimensions; ++i) {
    // Dimensions whose product overflows describe no block that exists: no elements.
    if (__builtin_mul_overflow(out.count, std::uint64_t{ReadWord(p + 4 + 4 * i)}, &out.count)) {
      out.count = 0;
      break;
    }
  }
  out.data = p + 4 + 4 * static_cast<std::size_t>(out.dimensions);
  return out;
}

std::string_view BytesArgument(const void* block) {
  const ArrayData a = ReadBytesArgument(block);
  if (a.dimensions == 0 || a.count == 0) return {};
  return std::string_view(reinterpret_cast<const char*>(a.data), a.count);
}

char* MakeTextResult(std::string_view text) {
  text = text.substr(0, text.find('\0'));
  if (text.empty()) return nullptr;
  std::uint8_t* block = AllocateResult(text.size() + 1);
  if (block == nullptr) return nullptr;
  std::memcpy(block, text.data(), text.size());
  block[text.size()] = 0;
  return reinterpret_cast<char*>(block);
}

void* MakeBytesResult(const std::uint8_t* bytes, std::size_t n) {
  if (n == 0 || n > std::numeric_limits<std::uint32_t>::max() - 8) return nullptr;
  std::uint8_t* block = AllocateResult(n + 8);
  if (block == nullptr) return nullptr;
  const std::uint32_t header[2] = {1, static_cast<std::uint32_t>(n)};
  std::memcpy(block, header, sizeof(header));
  std::memcpy(block + 8, bytes, n);
  return block;
}

}  // namespace quillan::cryptolib
