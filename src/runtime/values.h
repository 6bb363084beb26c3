// Text values, byte sets and arrays in runtime heap blocks.
//
// Text: pointer to zero-terminated GBK bytes; null is the empty text and every routine that
// makes a text returns null for an empty one. Byte set: pointer to {uint32 1, uint32 n,
// n bytes}; null is the empty byte set. Array: {uint32 d, d uint32 sizes, elements}. Every
// made value is a new heap block owned by the caller, freed with Free (heap.h) or, for an
// array of texts or byte sets, FreeArray.
#ifndef QUILLAN_RUNTIME_VALUES_H_
#define QUILLAN_RUNTIME_VALUES_H_

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "runtime/type_tag.h"

namespace quillan::runtime {

// Texts.
char* NewText(std::string_view bytes);
// The bytes of a text without the terminator ("" for null).
std::string_view TextView(const char* text);

// Byte sets.
inline constexpr std::size_t kBytesHeader = 8;
void* NewBytes(std::span<const std::uint8_t> bytes);
void* NewBytes(std::string_view bytes);
// A byte set of n zero bytes (null for n == 0).
void* NewZeroBytes(std::size_t n);
std::size_t BytesLength(const void* bytes);
const std::uint8_t* BytesData(const void* bytes);
std::uint8_t* MutableBytesData(void* bytes);
std::span<const std::uint8_t> BytesView(const void* bytes);

// Arrays. Elements are stored without gaps, each TagValueSize(element tag) bytes.
void* NewArray(std::span<const std::uint32_t> dimensions, std::size_t element_size);
// A one-dimensional array of n elements, zero-filled.
void* NewArray1(std::size_t n, std::size_t element_size);
std::uint32_t ArrayDimensionCount(const void* array);
// The product of the dimensions; 0 when it would not fit a size_t (no block holds that).
std::size_t ArrayElementCount(const void* array);
// The bytes of the elements; 0 when the count times element_size would not fit a size_t.
std::size_t ArrayByteSize(const void* array, std::size_t element_size);
std::uint8_t* ArrayElements(void* array);
const std::uint8_t* ArrayElements(const void* array);
// Element i of an array of texts (or of byte sets, or any pointers).
const char* ArrayText(const void* array, std::size_t i);
void* ArrayPointer(const void* array, std::size_t i);
void SetArrayPointer(void* array, std::size_t i, const void* p);

// Frees an array block and, for an array of texts or byte sets, every element first.
void FreeArray(void* array, TypeTag element_tag);

}  // namespace quillan::runtime

#endif  // QUILLAN_RUNTIME_VALUES_H_
