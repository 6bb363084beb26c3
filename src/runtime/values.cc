/*
 * Builds and reads the runtime's heap values: texts as zero-terminated byte copies, byte sets as a
 * block holding the word 1 and a 32-bit length before the bytes, and arrays as a 32-bit dimension
 * count, one 32-bit size per dimension, then zeroed elements. Empty texts and byte sets are null
 * pointers, and the length and view readers treat null as empty. Header words are moved with
 * memcpy, so blocks need no alignment. Arrays of texts or byte sets hold their element blocks,
 * which FreeArray frees along with the array.
 */
#include "runtime/values.h"

#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>

#include "platform/os/memory.h"
#include "runtime/heap.h"

namespace quillan::runtime {

namespace {

std::uint32_t Load32(const void* p) {
  std::uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

void Store32(void* p, std::uint32_t v) { std::memcpy(p, &v, 4); }

// a * b, or nothing when the product does not fit a size_t.
std::optional<std::size_t> CheckedProduct(std::size_t a, std::size_t b) {
  std::size_t product;
  // __builtin_mul_overflow reports whether the exact product exceeds size_t rather than letting it
  // wrap.
  if (__builtin_mul_overflow(a, b, &product)) return std::nullopt;
  return product;
}

}  // namespace

char* NewText(std::string_view bytes) {
  if (bytes.empty()) return nullptr;
  // One extra byte holds the terminator; TextView measures up to the first zero, so a zero inside
  // the bytes shortens the text when read back.
  auto* p = static_cast<char*>(Allocate(bytes.size() + 1));
  std::memcpy(p, bytes.data(), bytes.size());
  p[bytes.size()] = '\0';
  return p;
}

std::string_view TextView(const char* text) {
  return text == nullptr ? std::string_view() : std::string_view(text, os::TextLength(text));
}

void* NewBytes(std::span<const std::uint8_t> bytes) {
  if (bytes.empty()) return nullptr;
  auto* p = static_cast<std::uint8_t*>(Allocate(kBytesHeader + bytes.size()));
  Store32(p, 1);
  Store32(p + 4, static_cast<std::uint32_t>(bytes.size()));
  std::memcpy(p + kBytesHeader, bytes.data(), bytes.size());
  return p;
}

void* NewBytes(std::string_view bytes) {
  return NewBytes(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

void* NewZeroBytes(std::size_t n) {
  if (n == 0) return nullptr;
  auto* p = static_cast<std::uint8_t*>(Allocate(kBytesHeader + n));
  Store32(p, 1);
  Store32(p + 4, static_cast<std::uint32_t>(n));
  // Same layout as NewBytes, with the bytes cleared instead of copied; n of 0 gives null.
  std::memset(p + kBytesHeader, 0, n);
  return p;
}

std::size_t BytesLength(const void* bytes) {
  return bytes == nullptr ? 0 : Load32(static_cast<const std::uint8_t*>(bytes) + 4);
}

const std::uint8_t* BytesData(const void* bytes) {
  return bytes == nullptr ? nullptr : static_cast<const std::uint8_t*>(bytes) + kBytesHeader;
}

std::uint8_t* MutableBytesData(void* bytes) {
  return bytes == nullptr ? nullptr : static_cast<std::uint8_t*>(bytes) + kBytesHeader;
}

std::span<const std::uint8_t> BytesView(const void* bytes) {
  if (bytes == nullptr) return {};
  return {BytesData(bytes), BytesLength(bytes)};
}

void* NewArray(std::span<const std::uint32_t> dimensions, std::size_t element_size) {
  std::optional<std::size_t> count = 1;
  for (std::uint32_t d : dimensions) {
    if (count) count = CheckedProduct(*count, d);
  }
  // For dimensions {3, 4} and 8-byte elements: count 12, header 12, elements 96, total 108.
  const std::size_t header = 4 + 4 * dimensions.size();
  const std::optional<std::size_t> elements =
      count ? CheckedProduct(*count, element_size) : std::nullopt;
  // A size beyond what memory can name is a request that cannot be had: the allocation
  // failure reports it.
  const std::size_t total = elements && *elements <= SIZE_MAX - header
                                ? header + *elements
                                : std::numeric_limits<std::size_t>::max();
  auto* p = static_cast<std::uint8_t*>(Allocate(total));
  Store32(p, static_cast<std::uint32_t>(dimensions.size()));
  for (std::size_t i = 0; i < dimensions.size(); ++i) Store32(p + 4 + 4 * i, dimensions[i]);
  std::memset(p + header, 0, *elements);
  return p;
}

void* NewArray1(std::size_t n, std::size_t element_size) {
  // A dimension is a 32-bit count; a longer array cannot be described, let alone had.
  if (n > std::numeric_limits<std::uint32_t>::max()) {
    Allocate(std::numeric_limits<std::size_t>::max());
  }
  const std::uint32_t dims[1] = {static_cast<std::uint32_t>(n)};
  return NewArray(dims, element_size);
}

std::uint32_t ArrayDimensionCount(const void* array) {
  return array == nullptr ? 0 : Load32(array);
}

std::size_t ArrayElementCount(const void* array) {
  if (array == nullptr) return 0;
  std::uint32_t d = Load32(array);
  std::size_t count = 1;
  for (std::uint32_t i = 0; i < d; ++i) {
    const std::optional<std::size_t> product =
        CheckedProduct(count, Load32(static_cast<const std::uint8_t*>(array) + 4 + 4 * i));
    // No block holds that many elements: the dimensions are not an array's.
    if (!product) return 0;
    count = *product;
  }
  // A zero dimension gives 0 elements; an array with no dimensions gives 1.
  return count;
}

std::size_t ArrayByteSize(const void* array, std::size_t element_size) {
  // A byte size that does not fit size_t reads as 0, like an empty array.
  return CheckedProduct(ArrayElementCount(array), element_size).value_or(0);
}

const std::uint8_t* ArrayElements(const void* array) {
  auto* p = static_cast<const std::uint8_t*>(array);
  // Elements begin 4 + 4 × dimension count bytes in: 12 for two dimensions.
  return p + 4 + 4 * std::size_t{Load32(p)};
}

std::uint8_t* ArrayElements(void* array) {
  auto* p = static_cast<std::uint8_t*>(array);
  return p + 4 + 4 * std::size_t{Load32(p)};
}

void* ArrayPointer(const void* array, std::size_t i) {
  void* p;
  // Pointers are copied bytewise, so the element slot need not be aligned.
  std::memcpy(&p, ArrayElements(array) + i * sizeof(void*), sizeof(void*));
  return p;
}

const char* ArrayText(const void* array, std::size_t i) {
  return static_cast<const char*>(ArrayPointer(array, i));
}

void SetArrayPointer(void* array, std::size_t i, const void* p) {
  std::memcpy(ArrayElements(array) + i * sizeof(void*), &p, sizeof(void*));
}

void FreeArray(void* array, TypeTag element_tag) {
  if (array == nullptr) return;
  // Stripping the array flag lets the caller pass either the array's tag or its element tag.
  element_tag = ElementTag(element_tag);
  // Only text and byte-set elements own blocks; elements of other types are stored in place and
  // freed with the array.
  if (element_tag == kTagText || element_tag == kTagBytes) {
    std::size_t n = ArrayElementCount(array);
    for (std::size_t i = 0; i < n; ++i) Free(ArrayPointer(array, i));
  }
  Free(array);
}

}  // namespace quillan::runtime
