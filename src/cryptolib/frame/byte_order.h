// Reading and writing 32- and 64-bit words at any byte address in a fixed byte order, as the
// algorithms read message words and write digests and lengths.
#ifndef QUILLAN_CRYPTOLIB_FRAME_BYTE_ORDER_H_
#define QUILLAN_CRYPTOLIB_FRAME_BYTE_ORDER_H_

#include <bit>
#include <cstdint>
#include <cstring>

namespace quillan {

namespace byte_order_internal {

// Reverses the byte order of a 4- or 8-byte word; any other size takes the 64-bit branch. For
// example, 0x11223344 becomes 0x44332211.
template <typename Word>
constexpr Word ByteSwap(Word w) {
  if constexpr (sizeof(Word) == 4) {
    return __builtin_bswap32(w);
  } else {
    return __builtin_bswap64(w);
  }
}

// The memcpy sets no alignment or aliasing demands on p. The swap happens only when kOrder differs
// from the host order, so on a little-endian host bytes 01 02 03 04 read big-endian give
// 0x01020304.
template <typename Word, std::endian kOrder>
inline Word Load(const std::uint8_t* p) {
  Word w;
  std::memcpy(&w, p, sizeof(w));  // compiles to one unaligned load
  return kOrder == std::endian::native ? w : ByteSwap(w);
}

// Swapping before the copy puts the bytes at p in kOrder whatever the host order is.
template <typename Word, std::endian kOrder>
inline void Store(std::uint8_t* p, Word w) {
  if (kOrder != std::endian::native) w = ByteSwap(w);
  std::memcpy(p, &w, sizeof(w));
}

}  // namespace byte_order_internal

// Each of these eight wrappers fixes the word width and the byte order, and touches exactly 4 or 8
// bytes at p.
inline std::uint32_t LoadLe32(const std::uint8_t* p) {
  return byte_order_internal::Load<std::uint32_t, std::endian::little>(p);
}
inline std::uint32_t LoadBe32(const std::uint8_t* p) {
  return byte_order_internal::Load<std::uint32_t, std::endian::big>(p);
}
inline std::uint64_t LoadLe64(const std::uint8_t* p) {
  return byte_order_internal::Load<std::uint64_t, std::endian::little>(p);
}
inline std::uint64_t LoadBe64(const std::uint8_t* p) {
  return byte_order_internal::Load<std::uint64_t, std::endian::big>(p);
}

inline void StoreLe32(std::uint8_t* p, std::uint32_t w) {
  byte_order_internal::Store<std::uint32_t, std::endian::little>(p, w);
}
inline void StoreBe32(std::uint8_t* p, std::uint32_t w) {
  byte_order_internal::Store<std::uint32_t, std::endian::big>(p, w);
}
inline void StoreLe64(std::uint8_t* p, std::uint64_t w) {
  byte_order_internal::Store<std::uint64_t, std::endian::little>(p, w);
}
inline void StoreBe64(std::uint8_t* p, std::uint64_t w) {
  byte_order_internal::Store<std::uint64_t, std::endian::big>(p, w);
}

}  // namespace quillan

#endif  // QUILLAN_CRYPTOLIB_FRAME_BYTE_ORDER_H_
