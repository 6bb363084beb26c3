// Serpent's multi-block paths (the vector-lane ones by instruction set, and the one the class
// picks) held to the one-block transform.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>

#include "algorithms/multi_block_probe.h"
#include "algorithms/serpent.h"
#include "support/random_bytes.h"

namespace quillan {
namespace {

using testing::Bytes;
using testing::RandomBytes;

// The class's own multi-block path against its one-block transform, across these key sizes in
// bits, including the non-standard 8, 136 and 248.
TEST(SerpentMultiBlock, ClassMatchesOneBlockTransform) {
  testing::ExpectMultiBlockMatchesOneBlock<Serpent>({8, 64, 128, 136, 192, 248, 256});
}

// Every path this CPU runs, against the portable path, on random schedules.
TEST(SerpentMultiBlock, EveryVectorPathMatchesPortable) {
  using serpent_lanes::Isa;
  // A fixed seed makes keys and data repeat from run to run, so a failure can be reproduced.
  std::mt19937 rng(7);
  for (Isa isa : {Isa::kAvx2, Isa::kAvx512}) {
    // Paths this processor lacks are skipped, so on a machine with neither AVX2 nor AVX-512 this
    // test checks nothing.
    if (!serpent_lanes::Supported(isa)) continue;
    for (std::uint32_t bits : {128u, 192u, 256u, 8u, 100u}) {
      // Key bytes round up: 100 bits take (100 + 7) / 8 = 13 bytes.
      const Bytes key = RandomBytes(rng, (bits + 7) / 8);
      Serpent::Subkeys subkeys;
      SerpentSubkeys(key.data(), bits, subkeys);
      for (std::size_t count : testing::kMultiBlockCounts) {
        SCOPED_TRACE("isa " + std::to_string(static_cast<int>(isa)) + ", key bits " +
                     std::to_string(bits) + ", " + std::to_string(count) + " blocks");
        // The buffer holds one byte more than the blocks need, and input is read from data + 1, so
        // each path sees a misaligned source. Both output buffers start zeroed, and their trailing
        // byte must stay equal.
        const Bytes data = RandomBytes(rng, 16 * count + 1);
        Bytes expected(data.size()), actual(data.size());
        serpent_lanes::EncryptBlocks(Isa::kPortable, subkeys, data.data() + 1, expected.data(),
                                     count);
        serpent_lanes::EncryptBlocks(isa, subkeys, data.data() + 1, actual.data(), count);
        EXPECT_EQ(actual, expected);
        // Decryption runs on the same random input, not on the ciphertext, since only agreement
        // between the two paths is checked.
        serpent_lanes::DecryptBlocks(Isa::kPortable, subkeys, data.data() + 1, expected.data(),
                                     count);
        serpent_lanes::DecryptBlocks(isa, subkeys, data.data() + 1, actual.data(), count);
        EXPECT_EQ(actual, expected);
      }
    }
  }
}

TEST(SerpentMultiBlock, CbcEncryptionMatchesOneBlockTransform) {
  testing::ExpectCbcEncryptMatchesOneBlock<Serpent>({8, 128, 256});
}

}  // namespace
}  // namespace quillan
