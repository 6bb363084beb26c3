// RC6's multi-block paths (the vector-lane ones by instruction set, and the one the class
// picks) held to the one-block transform.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>

#include "algorithms/multi_block_probe.h"
#include "algorithms/rc6.h"
#include "support/random_bytes.h"

namespace quillan {
namespace {

using testing::Bytes;
using testing::RandomBytes;

TEST(Rc6MultiBlock, ClassMatchesOneBlockTransform) {
  testing::ExpectMultiBlockMatchesOneBlock<Rc6>({8, 64, 128, 192, 256, 1024, 2048});
}

// Every path this CPU runs, against the portable path, on the schedules of random keys.
TEST(Rc6MultiBlock, EveryVectorPathMatchesPortable) {
  using rc6_lanes::Isa;
  std::mt19937 rng(11);
  for (Isa isa : {Isa::kAvx2, Isa::kAvx512}) {
    if (!rc6_lanes::Supported(isa)) continue;
    for (std::uint32_t bits : {128u, 192u, 256u, 8u, 2048u}) {
      const Bytes key = RandomBytes(rng, bits / 8);
      Rc6 cipher;
      cipher.Init(key.data(), bits, nullptr);
      const std::uint32_t* subkeys = MultiBlockProbe::Subkeys(cipher);
      for (std::size_t count : testing::kMultiBlockCounts) {
        SCOPED_TRACE("isa " + std::to_string(static_cast<int>(isa)) + ", key bits " +
                     std::to_string(bits) + ", " + std::to_string(count) + " blocks");
        const Bytes data = RandomBytes(rng, 16 * count + 1);
        Bytes expected(data.size()), actual(data.size());
        rc6_lanes::EncryptBlocks(Isa::kPortable, subkeys, data.data() + 1, expected.data(),
                                 count);
        rc6_lanes::EncryptBlocks(isa, subkeys, data.data() + 1, actual.data(), count);
        EXPECT_EQ(actual, expected);
        rc6_lanes::DecryptBlocks(Isa::kPortable, subkeys, data.data() + 1, expected.data(),
                                 count);
        rc6_lanes::DecryptBlocks(isa, subkeys, data.data() + 1, actual.data(), count);
        EXPECT_EQ(actual, expected);
      }
    }
  }
}

TEST(Rc6MultiBlock, CbcEncryptionMatchesOneBlockTransform) {
  testing::ExpectCbcEncryptMatchesOneBlock<Rc6>({8, 128, 256});
}

}  // namespace
}  // namespace quillan
