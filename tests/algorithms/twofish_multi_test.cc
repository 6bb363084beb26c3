// Twofish's multi-block transform and each of its paths (portable, AVX-512 gathers, AVX-512
// byte permutes) held to the one-block transform.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>

#include "algorithms/multi_block_probe.h"
#include "algorithms/twofish.h"
#include "algorithms/twofish_paths.h"
#include "support/random_bytes.h"

namespace quillan {
namespace {

using testing::Bytes;
using testing::RandomBytes;

TEST(TwofishMultiBlock, MatchesOneBlockTransform) {
  testing::ExpectMultiBlockMatchesOneBlock<Twofish>({8, 64, 128, 160, 192, 224, 256});
}

TEST(TwofishMultiBlock, CbcEncryptionMatchesOneBlockTransform) {
  testing::ExpectCbcEncryptMatchesOneBlock<Twofish>({8, 128, 192, 256});
}

// Every path on random keys of every whole-byte size, with counts around the vector path's
// steps of 16 and 32 blocks: out of place at misaligned addresses with a guard byte behind the
// output, in place, and back.
TEST(TwofishPaths, MatchOneBlockTransform) {
  constexpr std::size_t kCounts[] = {0,  1,  2,  3,  4,  5,  13, 15, 16, 17,
                                     31, 32, 33, 47, 48, 49, 63, 64, 65, 100};
  std::mt19937 rng(43);
  Twofish cipher;
  for (const twofish_paths::Path path : twofish_paths::kPaths) {
    if (!twofish_paths::Available(path)) {
      std::printf("path %d: not on this processor\n", static_cast<int>(path));
      continue;
    }
    for (std::uint32_t bits = 8; bits <= 256; bits += 8) {
      const Bytes key = RandomBytes(rng, bits / 8);
      cipher.Init(key.data(), bits, nullptr);
      for (const std::size_t count : kCounts) {
        const std::size_t size = 16 * count;
        const std::size_t offset = rng() % 16;
        const Bytes plain = RandomBytes(rng, size);
        Bytes expected(size);
        for (std::size_t i = 0; i < size; i += 16) {
          cipher.EncryptECB(plain.data() + i, expected.data() + i);
        }
        SCOPED_TRACE("path " + std::to_string(static_cast<int>(path)) + ", key bits " +
                     std::to_string(bits) + ", count " + std::to_string(count) + ", offset " +
                     std::to_string(offset));
        Bytes in_buffer(size + 16), out_buffer(size + 18, 0xA5);
        std::copy(plain.begin(), plain.end(), in_buffer.begin() + offset);
        std::uint8_t* out = out_buffer.data() + offset + 1;
        twofish_paths::RunBlocks(cipher, path, true, in_buffer.data() + offset, out, count);
        ASSERT_TRUE(std::equal(expected.begin(), expected.end(), out));
        ASSERT_EQ(0xA5, out[size]) << "wrote past the end";
        twofish_paths::RunBlocks(cipher, path, false, out, out, count);
        ASSERT_TRUE(std::equal(plain.begin(), plain.end(), out));
        ASSERT_EQ(0xA5, out[size]) << "wrote past the end";
        twofish_paths::RunBlocks(cipher, path, true, in_buffer.data() + offset,
                                 in_buffer.data() + offset, count);
        ASSERT_TRUE(std::equal(expected.begin(), expected.end(), in_buffer.begin() + offset));
      }
    }
  }
}

}  // namespace
}  // namespace quillan
