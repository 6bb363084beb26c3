// Differential checks of a block cipher's multi-block transform (EncryptBlocks/DecryptBlocks)
// against its one-block transform: random keys of the given sizes, block counts from none to
// many, in place and out of place, at misaligned addresses. MultiBlockProbe is the friend
// that the algorithm classes name so that these tests reach their protected transforms.
#ifndef QUILLAN_TESTS_ALGORITHMS_MULTI_BLOCK_PROBE_H_
#define QUILLAN_TESTS_ALGORITHMS_MULTI_BLOCK_PROBE_H_

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <random>
#include <string>

#include "support/random_bytes.h"

namespace quillan {

struct MultiBlockProbe {
  template <typename Cipher>
  static void EncryptBlocks(Cipher& cipher, const std::uint8_t* in, std::uint8_t* out,
                            std::size_t count) {
    cipher.EncryptBlocks(in, out, count);
  }
  template <typename Cipher>
  static void DecryptBlocks(Cipher& cipher, const std::uint8_t* in, std::uint8_t* out,
                            std::size_t count) {
    cipher.DecryptBlocks(in, out, count);
  }
  // The subkey words of a class that keeps them in subkeys_ (for the paths that take them).
  template <typename Cipher>
  static const std::uint32_t* Subkeys(const Cipher& cipher) {
    return cipher.subkeys_;
  }
};

namespace testing {

// Block counts that cover every remainder of the wide paths (up to 16 lanes, two registers
// of each) and a long run.
inline constexpr std::size_t kMultiBlockCounts[] = {0,  1,  2,  3,  4,  5,  7,  8,  9,  15, 16,
                                                    17, 23, 24, 31, 32, 33, 40, 47, 63, 64, 257};

// Holds cipher.EncryptBlocks/DecryptBlocks to EncryptECB/DecryptECB block by block for
// random keys of each size in key_bits.
template <typename Cipher>
void ExpectMultiBlockMatchesOneBlock(std::initializer_list<std::uint32_t> key_bits,
                                     std::uint32_t seed = 1) {
  constexpr std::size_t kBlock = Cipher::kBlockSize;
  std::mt19937 rng(seed);
  for (std::uint32_t bits : key_bits) {
    const Bytes key = RandomBytes(rng, (bits + 7) / 8);
    Cipher cipher;
    cipher.Init(key.data(), bits, nullptr);
    for (std::size_t count : kMultiBlockCounts) {
      for (std::size_t misalign : {0, 1, 3}) {
        SCOPED_TRACE("key bits " + std::to_string(bits) + ", " + std::to_string(count) +
                     " blocks, offset " + std::to_string(misalign));
        const Bytes plain = RandomBytes(rng, count * kBlock);
        Bytes expected(plain.size());
        for (std::size_t i = 0; i < count; ++i) {
          cipher.EncryptECB(plain.data() + i * kBlock, expected.data() + i * kBlock);
        }
        // Out of place, with guard bytes around the output.
        Bytes in_buffer(plain.size() + misalign + 1);
        Bytes out_buffer(plain.size() + 2 * misalign + 2, 0xA5);
        std::copy(plain.begin(), plain.end(), in_buffer.begin() + misalign);
        std::uint8_t* out = out_buffer.data() + misalign + 1;
        MultiBlockProbe::EncryptBlocks(cipher, in_buffer.data() + misalign, out, count);
        EXPECT_EQ(Bytes(out, out + plain.size()), expected);
        EXPECT_EQ(out[-1], 0xA5);
        EXPECT_EQ(out[plain.size()], 0xA5);
        MultiBlockProbe::DecryptBlocks(cipher, out, in_buffer.data() + misalign, count);
        EXPECT_EQ(Bytes(in_buffer.begin() + misalign, in_buffer.begin() + misalign + plain.size()),
                  plain);
        // In place.
        MultiBlockProbe::EncryptBlocks(cipher, in_buffer.data() + misalign,
                                       in_buffer.data() + misalign, count);
        EXPECT_EQ(Bytes(in_buffer.begin() + misalign, in_buffer.begin() + misalign + plain.size()),
                  expected);
        MultiBlockProbe::DecryptBlocks(cipher, in_buffer.data() + misalign,
                                       in_buffer.data() + misalign, count);
        EXPECT_EQ(Bytes(in_buffer.begin() + misalign, in_buffer.begin() + misalign + plain.size()),
                  plain);
      }
    }
  }
}

// Holds cipher.EncryptCBC (for a class that runs it on its own) to CBC built here from
// EncryptECB: lengths with and without a final partial block, in place, split over two calls,
// and the chaining value left behind.
template <typename Cipher>
void ExpectCbcEncryptMatchesOneBlock(std::initializer_list<std::uint32_t> key_bits,
                                     std::uint32_t seed = 2) {
  constexpr std::size_t kBlock = Cipher::kBlockSize;
  std::mt19937 rng(seed);
  for (std::uint32_t bits : key_bits) {
    const Bytes key = RandomBytes(rng, (bits + 7) / 8);
    const Bytes iv = RandomBytes(rng, kBlock);
    Cipher cipher;
    cipher.Init(key.data(), bits, iv.data());
    for (std::size_t size : {0, 1, 7, 8, 9, 15, 16, 17, 31, 32, 33, 100, 1000}) {
      for (std::size_t split : {std::size_t{0}, size / kBlock / 2 * kBlock}) {
        SCOPED_TRACE("key bits " + std::to_string(bits) + ", " + std::to_string(size) +
                     " bytes, split at " + std::to_string(split));
        const Bytes plain = RandomBytes(rng, size);
        Bytes expected(size);
        std::uint8_t cv[kBlock];
        std::memcpy(cv, iv.data(), kBlock);
        std::size_t i = 0;
        for (; i + kBlock <= size; i += kBlock) {
          for (std::size_t j = 0; j < kBlock; ++j) cv[j] ^= plain[i + j];
          cipher.EncryptECB(cv, cv);
          std::memcpy(expected.data() + i, cv, kBlock);
        }
        if (i < size) {
          cipher.EncryptECB(cv, cv);
          for (std::size_t j = 0; i + j < size; ++j) expected[i + j] = plain[i + j] ^ cv[j];
        }
        Bytes actual = plain;
        cipher.Reset();
        cipher.EncryptCBC(actual.data(), actual.data(), split);
        cipher.EncryptCBC(actual.data() + split, actual.data() + split, size - split);
        EXPECT_EQ(actual, expected);
        std::uint8_t left[kBlock];
        cipher.GetChainValue(left);
        EXPECT_EQ(Bytes(left, left + kBlock), Bytes(cv, cv + kBlock));
      }
    }
  }
}

}  // namespace testing
}  // namespace quillan

#endif  // QUILLAN_TESTS_ALGORITHMS_MULTI_BLOCK_PROBE_H_
