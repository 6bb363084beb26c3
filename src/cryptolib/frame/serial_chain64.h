// The serial modes of a 64-bit block cipher, CBC encryption and 8-bit CFB encryption, run on
// the cipher's own one-block function instead of the frame's virtual call per block. Each
// block waits for the one before, so the chaining value stays in two registers from block to
// block instead of passing through memory. The bytes are the frame's: a final partial CBC
// block is finished in the output-feedback manner (CV := E(CV); out := in XOR CV), and 8-bit
// CFB takes the first byte of E(register) and shifts the ciphertext byte in at the end.
//
// The block function sees the block as two 32-bit words, w0 from bytes 0..3 and w1 from
// bytes 4..7, each read in the cipher's byte order, and leaves the encrypted block in them
// the same way: encrypt(w0, w1) with both taken by reference. The compiler inlines it into the
// loop. A cipher with a multi-block path keeps it for the parallel modes; this is only for the
// parts that cannot run in parallel.
#ifndef QUILLAN_CRYPTOLIB_FRAME_SERIAL_CHAIN64_H_
#define QUILLAN_CRYPTOLIB_FRAME_SERIAL_CHAIN64_H_

#include <cstddef>
#include <cstdint>

#include "cryptolib/frame/byte_order.h"

namespace quillan {

// How a cipher reads the two words of its 64-bit block.
enum class WordOrder { kBigEndian, kLittleEndian };

namespace serial_chain64_internal {

template <WordOrder kOrder>
[[gnu::always_inline]] inline std::uint32_t LoadWord(const std::uint8_t* p) {
  if constexpr (kOrder == WordOrder::kBigEndian) {
    return LoadBe32(p);
  } else {
    return LoadLe32(p);
  }
}

template <WordOrder kOrder>
[[gnu::always_inline]] inline void StoreWord(std::uint8_t* p, std::uint32_t w) {
  if constexpr (kOrder == WordOrder::kBigEndian) {
    StoreBe32(p, w);
  } else {
    StoreLe32(p, w);
  }
}

}  // namespace serial_chain64_internal

// CBC encryption of size bytes; cv is the cipher's 8-byte chaining value, updated in place.
template <WordOrder kOrder, typename Encrypt>
[[gnu::always_inline]] inline void SerialCbcEncrypt64(std::uint8_t* cv, const std::uint8_t* in,
                                                      std::uint8_t* out, std::size_t size,
                                                      Encrypt&& encrypt) {
  using serial_chain64_internal::LoadWord;
  using serial_chain64_internal::StoreWord;
  std::uint32_t w0 = LoadWord<kOrder>(cv);
  std::uint32_t w1 = LoadWord<kOrder>(cv + 4);
  // The partial block takes the same pass through the loop (encrypting the chaining value
  // alone), so that the block function has one call site and is inlined once.
  const std::size_t rest = size % 8;
  for (std::size_t n = size / 8 + (rest != 0); n > 0; --n, in += 8, out += 8) {
    const bool whole = n > 1 || rest == 0;
    if (whole) {
      w0 ^= LoadWord<kOrder>(in);
      w1 ^= LoadWord<kOrder>(in + 4);
    }
    encrypt(w0, w1);
    if (!whole) break;
    StoreWord<kOrder>(out, w0);
    StoreWord<kOrder>(out + 4, w1);
  }
  StoreWord<kOrder>(cv, w0);
  StoreWord<kOrder>(cv + 4, w1);
  for (std::size_t i = 0; i < rest; ++i) out[i] = in[i] ^ cv[i];
}

// 8-bit CFB encryption of size bytes; cv is the cipher's 8-byte shift register, updated in
// place. The register lives in one 64-bit word read in the cipher's byte order, so shifting
// in a byte is one shift and one OR, and the keystream byte is w0's first byte.
template <WordOrder kOrder, typename Encrypt>
[[gnu::always_inline]] inline void SerialCfb8Encrypt64(std::uint8_t* cv, const std::uint8_t* in,
                                                       std::uint8_t* out, std::size_t size,
                                                       Encrypt&& encrypt) {
  if constexpr (kOrder == WordOrder::kBigEndian) {
    // Its first byte is the top one, and shifting in a byte drops it.
    std::uint64_t reg = LoadBe64(cv);
    for (std::size_t i = 0; i < size; ++i) {
      std::uint32_t w0 = static_cast<std::uint32_t>(reg >> 32);
      std::uint32_t w1 = static_cast<std::uint32_t>(reg);
      encrypt(w0, w1);
      const auto c = static_cast<std::uint8_t>(in[i] ^ (w0 >> 24));
      reg = reg << 8 | c;
      out[i] = c;
    }
    StoreBe64(cv, reg);
  } else {
    // Its first byte is the low one, and shifting in a byte drops it.
    std::uint64_t reg = LoadLe64(cv);
    for (std::size_t i = 0; i < size; ++i) {
      std::uint32_t w0 = static_cast<std::uint32_t>(reg);
      std::uint32_t w1 = static_cast<std::uint32_t>(reg >> 32);
      encrypt(w0, w1);
      const auto c = static_cast<std::uint8_t>(in[i] ^ w0);
      reg = reg >> 8 | std::uint64_t{c} << 56;
      out[i] = c;
    }
    StoreLe64(cv, reg);
  }
}

}  // namespace quillan

#endif  // QUILLAN_CRYPTOLIB_FRAME_SERIAL_CHAIN64_H_
