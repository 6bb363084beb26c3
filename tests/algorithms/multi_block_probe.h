// Differential checks of a block cipher's multi-block transform (EncryptBlocks/DecryptBlocks)
// against its one-block transform: random keys of the given sizes, block counts from none to
// many, in place and out of place, at misaligned addresses. MultiBlockProbe is the friend
// that the algorithm classes name so that these tests reach their protected transforms.
#ifndef QUILLAN_TESTS_ALGORITHMS_MULTI_BLOCK_PROBE_H_
#define QUILLAN_TESTS_ALGORITHMS_MULTI_BLOCK_PROBE_H_

#include <gtest/gtest.h>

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
        std::memcpy(in_buffer.data() + misalign, plain.data(), plain.size());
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

}  // namespace testing
}  // namespace quillan

#endif  // QUILLAN_TESTS_ALGORITHMS_MULTI_BLOCK_PROBE_H_
