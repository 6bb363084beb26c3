// Every CRC-32 path that runs on this processor held to zlib's crc32: random data of lengths
// around the fold widths (16, 64 and 256 bytes) and long ones, at every alignment, whole and
// carried on over random pieces; register values that start with all ones and zeros; and the
// fold constants, which the folding paths compute from the polynomial, against the defining
// remainders found bit by bit.
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "algorithms/crc32.h"
#include "algorithms/crc32_paths.h"
#include "support/random_bytes.h"

namespace quillan {
namespace {

using crc32_paths::Path;
using namespace quillan::testing;

std::uint32_t Zlib(std::uint32_t crc, const std::uint8_t* data, std::size_t size) {
  return static_cast<std::uint32_t>(crc32(crc, data, static_cast<uInt>(size)));
}

class Crc32PathTest : public ::testing::TestWithParam<Path> {
 protected:
  void SetUp() override {
    if (!crc32_paths::Available(GetParam())) GTEST_SKIP() << "not on this processor";
  }
};

TEST_P(Crc32PathTest, AgreesWithZlibAtEveryLengthAndAlignment) {
  std::mt19937 rng(11);
  std::vector<std::size_t> sizes;
  for (std::size_t size = 0; size <= 1100; ++size) sizes.push_back(size);
  for (const std::size_t size : {4095, 4096, 4097, 65536 + 255, 1 << 20}) sizes.push_back(size);
  for (const std::size_t size : sizes) {
    const std::size_t offset = rng() % 64;
    const Bytes buffer = RandomBytes(rng, offset + size);
    const std::uint8_t* data = buffer.data() + offset;
    const std::uint32_t start = size % 3 == 0 ? 0 : static_cast<std::uint32_t>(rng());
    ASSERT_EQ(crc32_paths::Update(GetParam(), start, data, size), Zlib(start, data, size))
        << size << " bytes at offset " << offset << " from " << start;
  }
}

TEST_P(Crc32PathTest, AgreesWithZlibInPieces) {
  std::mt19937 rng(12);
  for (int round = 0; round < 200; ++round) {
    const std::size_t size = rng() % 20000;
    const Bytes data = RandomBytes(rng, size);
    std::uint32_t crc = 0;
    for (std::size_t done = 0; done < size;) {
      // Pieces both shorter and longer than the folding paths' widths.
      const std::size_t piece = std::min<std::size_t>(size - done, rng() % (round % 2 ? 70 : 3000));
      crc = crc32_paths::Update(GetParam(), crc, data.data() + done, piece);
      done += piece;
    }
    ASSERT_EQ(crc, Zlib(0, data.data(), size)) << size << " bytes in pieces";
  }
}

// Data of all ones and all zeros, from registers of all ones and zeros: the cases where a
// dropped carry-less product or a lane taken in the wrong order would still cancel out on
// random data least often.
TEST_P(Crc32PathTest, UniformData) {
  for (const std::uint8_t fill : {0x00, 0xFF, 0x80, 0x01}) {
    for (const std::size_t size : {64, 256, 320, 1000, 4096}) {
      const std::vector<std::uint8_t> data(size, fill);
      for (const std::uint32_t start : {0u, 0xFFFFFFFFu}) {
        EXPECT_EQ(crc32_paths::Update(GetParam(), start, data.data(), size),
                  Zlib(start, data.data(), size))
            << size << " bytes of " << int{fill};
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Paths, Crc32PathTest, ::testing::ValuesIn(crc32_paths::kPaths),
                         [](const ::testing::TestParamInfo<Path>& info) {
                           switch (info.param) {
                             case Path::kPortable:
                               return std::string("Portable");
                             case Path::kPclmul:
                               return std::string("Pclmul");
                             case Path::kAvx512Vpclmul:
                               return std::string("Avx512Vpclmul");
                           }
                           return std::string("Unknown");
                         });

// x^power mod P, reflected and shifted left by one, from the CRC register itself: a register
// holding the reflected 1 (x^0, the top bit) that takes power zero bits holds x^power mod P,
// reflected.
TEST(Crc32Constants, FoldConstantsAreTheReflectedRemainders) {
  for (const std::size_t power : {64, 96, 160, 480, 544, 2016, 2080}) {
    std::uint32_t reg = 0x80000000u;
    for (std::size_t bit = 0; bit < power; ++bit) {
      reg = (reg >> 1) ^ ((reg & 1) != 0 ? 0xEDB88320u : 0);
    }
    EXPECT_EQ(crc32_internal::FoldConstant(power), std::uint64_t{reg} << 1) << power;
  }
}

TEST(Crc32, TheRunTimeChoiceAgreesWithZlib) {
  std::mt19937 rng(13);
  const Bytes data = RandomBytes(rng, 100000);
  EXPECT_EQ(Crc32Update(0, data.data(), data.size()), Zlib(0, data.data(), data.size()));
}

}  // namespace
}  // namespace quillan
